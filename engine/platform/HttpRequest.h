#pragma once
// One HTTP GET started by HttpClient, and the handle the caller keeps. The transfer runs while the
// engine polls the client each frame; destroying the handle (or the client) cancels it.
//
//   HttpRequest request = HttpClient::Current()->Request(url);
//   co_await request.Wait();                       // inside a timed routine
//   if (request.succeeded() && request.statusCode() == 200) Use(request.body());

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class HttpClient;

struct HttpRequestOptions {
    float timeoutSeconds = 30.0f;       // the whole transfer: name lookup, connect, TLS, reply
    size_t maxBodyBytes = 1024 * 1024;  // a longer reply is aborted and reported as TooLarge
    int maxRedirects = 3;               // redirects from https may only lead to https
    std::vector<std::string> headers;   // extra request header lines, "Name: value"
    std::string caBundlePath;           // empty: the system's certificate store
};

enum class HttpError {
    None,              // a reply arrived (any status code)
    InvalidUrl,        // not a well-formed absolute address
    SchemeNotAllowed,  // not http or https, also when a redirect leads elsewhere
    Connect,           // name lookup, connection refused or dropped, nothing received
    Timeout,           // the overall time-out passed
    Tls,               // handshake failed or the certificate did not verify
    TooLarge,          // the reply body passed maxBodyBytes
    TooManyRedirects,
    Protocol,   // anything else the transfer reported
    Cancelled,  // the handle or the client went away first
};
const char* HttpErrorName(HttpError error);

struct HttpHeader {
    std::string name;
    std::string value;
};

namespace detail {
// Shared by the handle and the client; the client forgets it when the transfer ends.
struct HttpTransfer {
    HttpClient* owner = nullptr;
    void* easy = nullptr;            // CURL*, owned by the client while the transfer runs
    int fetchId = 0;                 // in the browser build: the page's handle of its fetch
    void* requestHeaders = nullptr;  // curl_slist*
    std::string url;
    std::string effectiveUrl;
    size_t maxBodyBytes = 0;
    bool overflowed = false;
    bool done = false;
    long status = 0;
    std::string body;
    std::vector<HttpHeader> headers;
    HttpError error = HttpError::None;
    std::string errorText;
    char curlError[256] = {};
};
}  // namespace detail

class HttpRequest {
  public:
    HttpRequest() = default;  // an empty handle counts as done and cancelled
    explicit HttpRequest(std::shared_ptr<detail::HttpTransfer> transfer) : _transfer(std::move(transfer)) {}
    HttpRequest(HttpRequest&& other) noexcept = default;
    HttpRequest& operator=(HttpRequest&& other) noexcept;
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;
    ~HttpRequest();

    bool valid() const { return static_cast<bool>(_transfer); }
    bool isDone() const { return !_transfer || _transfer->done; }
    // Done with a reply, whatever its status code.
    bool succeeded() const { return isDone() && error() == HttpError::None; }
    long statusCode() const { return _transfer ? _transfer->status : 0; }
    const std::string& body() const;
    HttpError error() const { return _transfer ? _transfer->error : HttpError::Cancelled; }
    // Why the request failed, for the log; empty on success.
    const std::string& errorText() const;
    // Header lines of the final reply (after redirects), in order.
    const std::vector<HttpHeader>& headers() const;
    // The first header of that name, compared without regard to case; empty when absent.
    std::string_view header(std::string_view name) const;
    const std::string& url() const;
    // Where the reply came from after redirects.
    const std::string& effectiveUrl() const;

    // Stops the transfer now; the request is then done with HttpError::Cancelled.
    void Cancel();
    // `co_await request.Wait();` resumes the routine once the request is done.
    detail::WaitAwaiter Wait() const;

  private:
    std::shared_ptr<detail::HttpTransfer> _transfer;
};

}  // namespace engine
