// The browser build fetches through the browser (browser/HttpClient.cpp) and has no libcurl.
#ifndef __EMSCRIPTEN__
#include "engine/platform/CurlLibrary.h"

#include <string>

#include "engine/platform/BackgroundLoad.h"
#include "engine/platform/RuntimeLibrary.h"

namespace engine {

namespace {

// The library by its ABI name, as the linker would have recorded it.
constexpr const char* kSoname = "libcurl.so.4";

CurlLibrary Open(std::string* error) {
    CurlLibrary c;
    RuntimeLibrary lib(kSoname);
    lib.Find("curl_global_init", c.global_init)
        .Find("curl_url", c.url)
        .Find("curl_url_set", c.url_set)
        .Find("curl_url_get", c.url_get)
        .Find("curl_url_strerror", c.url_strerror)
        .Find("curl_url_cleanup", c.url_cleanup)
        .Find("curl_free", c.free)
        .Find("curl_multi_init", c.multi_init)
        .Find("curl_multi_cleanup", c.multi_cleanup)
        .Find("curl_multi_add_handle", c.multi_add_handle)
        .Find("curl_multi_remove_handle", c.multi_remove_handle)
        .Find("curl_multi_perform", c.multi_perform)
        .Find("curl_multi_info_read", c.multi_info_read)
        .Find("curl_multi_strerror", c.multi_strerror)
        .Find("curl_easy_init", c.easy_init)
        .Find("curl_easy_setopt", c.easy_setopt)
        .Find("curl_easy_getinfo", c.easy_getinfo)
        .Find("curl_easy_strerror", c.easy_strerror)
        .Find("curl_easy_cleanup", c.easy_cleanup)
        .Find("curl_slist_append", c.slist_append)
        .Find("curl_slist_free_all", c.slist_free_all);
    *error = lib.error();
    if (!lib.ok()) return {};
    // Process-wide, once, before any handle: here, so that no other thread uses curl meanwhile.
    if (const CURLcode code = c.global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK)
        *error = "curl_global_init failed (" + std::to_string(static_cast<int>(code)) + ")";
    return c;
}

// Never destroyed: a transfer may still be cleaned up while statics are destroyed at exit.
BackgroundLoad<CurlLibrary>& Load() {
    static auto* load = new BackgroundLoad<CurlLibrary>(&Open, "HTTP");
    return *load;
}

}  // namespace

void CurlLibrary::LoadInBackground() {
    Load().Start();
}

void CurlLibrary::FinishLoading() {
    Load().Finish();
}

const CurlLibrary* CurlLibrary::Get() {
    return Load().Get();
}

}  // namespace engine

#endif  // __EMSCRIPTEN__
