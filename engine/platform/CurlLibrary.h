#pragma once
// libcurl, opened at run time on a thread of its own rather than linked into the game. Linked, its
// thirty-odd libraries (TLS, Kerberos, LDAP, SSH, HTTP/2, IDN) were mapped and relocated before main()
// at every launch, about 10 ms before the first frame, for a feed that is asked for seconds later.

#include <curl/curl.h>

namespace engine {

struct CurlLibrary {
    // Starts opening libcurl (once per process) and returns at once.
    static void LoadInBackground();
    // The opened library, waiting for the load if it is still under way; nullptr (logged once) when
    // libcurl cannot be opened or lacks a function the game calls.
    static const CurlLibrary* Get();
    // Waits for a load that was started; returns at once when none was.
    static void FinishLoading();

    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_url) url = nullptr;
    decltype(&curl_url_set) url_set = nullptr;
    decltype(&curl_url_get) url_get = nullptr;
    decltype(&curl_url_strerror) url_strerror = nullptr;
    decltype(&curl_url_cleanup) url_cleanup = nullptr;
    decltype(&curl_free) free = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_strerror) multi_strerror = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
};

}  // namespace engine
