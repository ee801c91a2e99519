// The browser build fetches through the browser (browser/HttpClient.cpp) and has no libcurl.
#ifndef __EMSCRIPTEN__
#include "engine/platform/CurlLibrary.h"

#include <dlfcn.h>

#include <future>
#include <mutex>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

// The library by its ABI name, as the linker would have recorded it.
constexpr const char* kSoname = "libcurl.so.4";

struct Loaded {
    CurlLibrary library;
    std::string error;  // empty when every function was found
};

template <typename Fn>
bool Find(void* handle, const char* name, Fn& slot, std::string& error) {
    slot = reinterpret_cast<Fn>(dlsym(handle, name));
    if (!slot && error.empty()) error = std::string(kSoname) + " has no " + name;
    return slot != nullptr;
}

Loaded Load() {
    Loaded l;
    // Kept for the process's life: curl's threads and handles outlive any one client.
    void* handle = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        l.error = why ? why : std::string("cannot open ") + kSoname;
        return l;
    }
    CurlLibrary& c = l.library;
    std::string& e = l.error;
    Find(handle, "curl_global_init", c.global_init, e);
    Find(handle, "curl_url", c.url, e);
    Find(handle, "curl_url_set", c.url_set, e);
    Find(handle, "curl_url_get", c.url_get, e);
    Find(handle, "curl_url_strerror", c.url_strerror, e);
    Find(handle, "curl_url_cleanup", c.url_cleanup, e);
    Find(handle, "curl_free", c.free, e);
    Find(handle, "curl_multi_init", c.multi_init, e);
    Find(handle, "curl_multi_cleanup", c.multi_cleanup, e);
    Find(handle, "curl_multi_add_handle", c.multi_add_handle, e);
    Find(handle, "curl_multi_remove_handle", c.multi_remove_handle, e);
    Find(handle, "curl_multi_perform", c.multi_perform, e);
    Find(handle, "curl_multi_info_read", c.multi_info_read, e);
    Find(handle, "curl_multi_strerror", c.multi_strerror, e);
    Find(handle, "curl_easy_init", c.easy_init, e);
    Find(handle, "curl_easy_setopt", c.easy_setopt, e);
    Find(handle, "curl_easy_getinfo", c.easy_getinfo, e);
    Find(handle, "curl_easy_strerror", c.easy_strerror, e);
    Find(handle, "curl_easy_cleanup", c.easy_cleanup, e);
    Find(handle, "curl_slist_append", c.slist_append, e);
    Find(handle, "curl_slist_free_all", c.slist_free_all, e);
    if (!e.empty()) return l;
    // Process-wide, once, before any handle: here, so that no other thread uses curl meanwhile.
    if (const CURLcode code = c.global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK)
        e = "curl_global_init failed (" + std::to_string(static_cast<int>(code)) + ")";
    return l;
}

std::once_flag g_started;
std::shared_future<Loaded> g_loading;

}  // namespace

void CurlLibrary::LoadInBackground() {
    std::call_once(g_started, [] { g_loading = std::async(std::launch::async, Load).share(); });
}

void CurlLibrary::FinishLoading() {
    if (g_loading.valid()) g_loading.wait();
}

const CurlLibrary* CurlLibrary::Get() {
    LoadInBackground();
    const Loaded& loaded = g_loading.get();
    if (loaded.error.empty()) return &loaded.library;
    static std::once_flag reported;
    std::call_once(reported, [&] { Log::Error("HTTP is not available: " + loaded.error); });
    return nullptr;
}

}  // namespace engine

#endif  // __EMSCRIPTEN__
