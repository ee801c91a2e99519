#include "engine/platform/HttpClient.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/CurlLibrary.h"

namespace engine {

namespace {

HttpClient* gCurrent = nullptr;

std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Returns the lower-case scheme of an absolute address, or an empty text with `error` filled in.
std::string SchemeOf(const CurlLibrary& curl, const std::string& url, std::string& error) {
    CURLU* parsed = curl.url();
    std::string scheme;
    CURLUcode rc = curl.url_set(parsed, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME);
    char* part = nullptr;
    if (rc == CURLUE_OK) rc = curl.url_get(parsed, CURLUPART_SCHEME, &part, 0);
    if (rc == CURLUE_OK && part) {
        scheme = Lower(part);
    } else {
        error = fmt::format("not a valid address ({})", curl.url_strerror(rc));
    }
    curl.free(part);
    curl.url_cleanup(parsed);
    return scheme;
}

// Whether the address names this machine (the loopback servers of tests and tools).
bool IsLoopback(const CurlLibrary& curl, const std::string& url) {
    CURLU* parsed = curl.url();
    char* host = nullptr;
    bool loopback = false;
    if (curl.url_set(parsed, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK &&
        curl.url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK && host) {
        const std::string h = Lower(host);
        // A name that merely starts like a loopback address (127.0.0.1.example.com) is somebody's server.
        in_addr v4{};
        loopback = h == "localhost" || h == "[::1]" ||
                   (::inet_pton(AF_INET, h.c_str(), &v4) == 1 && (ntohl(v4.s_addr) >> 24) == 127);
    }
    curl.free(host);
    curl.url_cleanup(parsed);
    return loopback;
}

// Drops the query from an address for the log: the feed's query carries the device's data.
std::string ForLog(const std::string& url) {
    return url.substr(0, url.find_first_of("?#"));
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<detail::HttpTransfer*>(user);
    size_t n = size * count;
    if (t->body.size() + n > t->maxBodyBytes) {
        t->overflowed = true;
        return CURL_WRITEFUNC_ERROR;
    }
    t->body.append(data, n);
    return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<detail::HttpTransfer*>(user);
    size_t n = size * count;
    std::string_view line(data, n);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    // A status line starts the headers of a new reply (after a redirect or a 100 Continue).
    if (line.rfind("HTTP/", 0) == 0) {
        t->headers.clear();
        return n;
    }
    size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) return n;
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
        value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
        value.remove_suffix(1);
    t->headers.push_back({std::string(line.substr(0, colon)), std::string(value)});
    return n;
}

HttpError Classify(CURLcode code, bool overflowed) {
    switch (code) {
        case CURLE_OK:
            return HttpError::None;
        case CURLE_URL_MALFORMAT:
            return HttpError::InvalidUrl;
        case CURLE_UNSUPPORTED_PROTOCOL:
            return HttpError::SchemeNotAllowed;
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
            return HttpError::Connect;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpError::Timeout;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_ENGINE_INITFAILED:
            return HttpError::Tls;
        case CURLE_FILESIZE_EXCEEDED:
            return HttpError::TooLarge;
        case CURLE_WRITE_ERROR:
            return overflowed ? HttpError::TooLarge : HttpError::Protocol;
        case CURLE_TOO_MANY_REDIRECTS:
            return HttpError::TooManyRedirects;
        default:
            return HttpError::Protocol;
    }
}

std::shared_ptr<detail::HttpTransfer> Refused(const std::string& url, HttpError error, std::string text) {
    auto t = std::make_shared<detail::HttpTransfer>();
    t->url = url;
    t->done = true;
    t->error = error;
    t->errorText = std::move(text);
    Log::Info(fmt::format("HTTP GET {} refused: {}", ForLog(url), t->errorText));
    return t;
}

}  // namespace

HttpClient::HttpClient(Engine* engine) : _engine(engine) {
    if (_engine) _engine->AddModule(this);
    gCurrent = this;
}

HttpClient::~HttpClient() {
    while (!_active.empty())
        Cancel(*_active.back());
    if (_multi) CurlLibrary::Get()->multi_cleanup(static_cast<CURLM*>(_multi));
    // The process must not end while the loading thread is inside curl's start-up.
    CurlLibrary::FinishLoading();
    // The engine may already be gone at shutdown; it then holds no list to leave.
    if (_engine && Engine::Current() == _engine) _engine->RemoveModule(this);
    if (gCurrent == this) gCurrent = nullptr;
}

HttpClient* HttpClient::Current() {
    return gCurrent;
}

HttpRequest HttpClient::Request(const std::string& url, const HttpRequestOptions& options) {
    const CurlLibrary* library = CurlLibrary::Get();
    if (!library) return HttpRequest(Refused(url, HttpError::Protocol, "libcurl could not be loaded"));
    const CurlLibrary& curl = *library;
    std::string parseError;
    std::string scheme = SchemeOf(curl, url, parseError);
    if (scheme.empty()) return HttpRequest(Refused(url, HttpError::InvalidUrl, parseError));
    if (scheme != "http" && scheme != "https")
        return HttpRequest(
            Refused(url, HttpError::SchemeNotAllowed,
                    fmt::format("the scheme \"{}\" is not allowed (only http and https)", scheme)));
    // Cleartext goes nowhere but this machine (the designers' local feed server): anything on the way
    // could read the device's data in the query or swap the page.
    if (scheme == "http" && !IsLoopback(curl, url))
        return HttpRequest(Refused(url, HttpError::SchemeNotAllowed,
                                   "plain http is only allowed to this machine; use https"));
    if (!_multi) _multi = curl.multi_init();
    if (!_multi) return HttpRequest(Refused(url, HttpError::Protocol, "libcurl could not start"));
    // Offline (--offline, or no network at all) nothing leaves the machine, not even a name lookup.
    if (Application::internetReachability() == NetworkReachability::NotReachable && !IsLoopback(curl, url))
        return HttpRequest(Refused(url, HttpError::Connect, "the internet is not reachable (offline)"));

    CURL* easy = curl.easy_init();
    if (!easy) return HttpRequest(Refused(url, HttpError::Protocol, "libcurl could not start a transfer"));

    auto t = std::make_shared<detail::HttpTransfer>();
    t->owner = this;
    t->easy = easy;
    t->url = url;
    t->maxBodyBytes = options.maxBodyBytes;

    const long timeoutMs = std::max(1L, std::lround(options.timeoutSeconds * 1000.0f));
    curl.easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl.easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, scheme == "https" ? "https" : "http,https");
    curl.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, options.maxRedirects > 0 ? 1L : 0L);
    curl.easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, options.maxRedirects)));
    curl.easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl.easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caBundlePath.empty()) curl.easy_setopt(easy, CURLOPT_CAINFO, options.caBundlePath.c_str());
    curl.easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // A declared length over the cap fails before any of the body is read.
    curl.easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
    curl.easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    const std::string agent = fmt::format("{}/{}", Application::productName(), Application::version());
    curl.easy_setopt(easy, CURLOPT_USERAGENT, agent.c_str());
    curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
    curl.easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    curl.easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl.easy_setopt(easy, CURLOPT_HEADERDATA, t.get());
    curl.easy_setopt(easy, CURLOPT_ERRORBUFFER, t->curlError);
    curl.easy_setopt(easy, CURLOPT_PRIVATE, t.get());
    curl_slist* headers = nullptr;
    for (const std::string& line : options.headers)
        headers = curl.slist_append(headers, line.c_str());
    t->requestHeaders = headers;
    if (headers) curl.easy_setopt(easy, CURLOPT_HTTPHEADER, headers);

    CURLMcode added = curl.multi_add_handle(static_cast<CURLM*>(_multi), easy);
    if (added != CURLM_OK) {
        t->owner = nullptr;
        curl.easy_cleanup(easy);
        curl.slist_free_all(headers);
        return HttpRequest(Refused(url, HttpError::Protocol, curl.multi_strerror(added)));
    }
    _active.push_back(t);
    // Starts name lookup and the connection now rather than a frame later.
    Poll();
    return HttpRequest(std::move(t));
}

void HttpClient::Poll() {
    // libcurl loads once the first frame is out, off the main thread: loading it holds the dynamic
    // loader, which the first frame needs for libraries of its own. A request made sooner waits for it.
    if (Time::frameCount() > 1) CurlLibrary::LoadInBackground();
    if (_active.empty()) return;
    const CurlLibrary& curl = *CurlLibrary::Get();  // loaded: a transfer is under way
    CURLM* multi = static_cast<CURLM*>(_multi);
    int running = 0;
    curl.multi_perform(multi, &running);
    int queued = 0;
    while (CURLMsg* msg = curl.multi_info_read(multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        detail::HttpTransfer* t = nullptr;
        curl.easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
        if (t) Finish(*t, msg->data.result);
    }
}

void HttpClient::Finish(detail::HttpTransfer& t, int curlCode) {
    const CurlLibrary& curl = *CurlLibrary::Get();
    CURL* easy = static_cast<CURL*>(t.easy);
    auto code = static_cast<CURLcode>(curlCode);
    curl.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &t.status);
    char* effective = nullptr;
    if (curl.easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
        t.effectiveUrl = effective;
    t.error = Classify(code, t.overflowed);
    if (t.error != HttpError::None) {
        if (t.error == HttpError::TooLarge)
            t.errorText =
                fmt::format("the reply is larger than {} bytes; the transfer was stopped", t.maxBodyBytes);
        else
            t.errorText = t.curlError[0] ? t.curlError : curl.easy_strerror(code);
        // A half-read body must not be mistaken for the reply.
        t.body.clear();
        Log::Info(
            fmt::format("HTTP GET {} failed ({}): {}", ForLog(t.url), HttpErrorName(t.error), t.errorText));
    }
    Release(t);
}

void HttpClient::Cancel(detail::HttpTransfer& t) {
    t.error = HttpError::Cancelled;
    t.errorText = "the request was cancelled";
    t.body.clear();
    Release(t);
}

void HttpClient::Release(detail::HttpTransfer& t) {
    // Only a transfer that was started holds curl's handles, and then the library is loaded.
    const CurlLibrary* library = t.easy || t.requestHeaders ? CurlLibrary::Get() : nullptr;
    if (library && t.easy) {
        const CurlLibrary& curl = *library;
        curl.multi_remove_handle(static_cast<CURLM*>(_multi), static_cast<CURL*>(t.easy));
        curl.easy_cleanup(static_cast<CURL*>(t.easy));
        t.easy = nullptr;
    }
    if (library) library->slist_free_all(static_cast<curl_slist*>(t.requestHeaders));
    t.requestHeaders = nullptr;
    t.owner = nullptr;
    t.done = true;
    // Last, since this may drop the final reference to `t`.
    auto it = std::find_if(_active.begin(), _active.end(), [&](const auto& p) { return p.get() == &t; });
    if (it != _active.end()) _active.erase(it);
}

}  // namespace engine
