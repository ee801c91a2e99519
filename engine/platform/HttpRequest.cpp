#include "engine/platform/HttpRequest.h"

#include <strings.h>

#include "engine/platform/HttpClient.h"

namespace engine {

namespace {
const std::string kEmpty;
const std::string kNoRequest = "no request was made";
const std::vector<HttpHeader> kNoHeaders;
}  // namespace

const char* HttpErrorName(HttpError error) {
    switch (error) {
        case HttpError::None:
            return "None";
        case HttpError::InvalidUrl:
            return "InvalidUrl";
        case HttpError::SchemeNotAllowed:
            return "SchemeNotAllowed";
        case HttpError::Connect:
            return "Connect";
        case HttpError::Timeout:
            return "Timeout";
        case HttpError::Tls:
            return "Tls";
        case HttpError::TooLarge:
            return "TooLarge";
        case HttpError::TooManyRedirects:
            return "TooManyRedirects";
        case HttpError::Protocol:
            return "Protocol";
        case HttpError::Cancelled:
            return "Cancelled";
    }
    return "Unknown";
}

HttpRequest& HttpRequest::operator=(HttpRequest&& other) noexcept {
    if (this != &other) {
        Cancel();
        _transfer = std::move(other._transfer);
    }
    return *this;
}

HttpRequest::~HttpRequest() {
    Cancel();
}

const std::string& HttpRequest::body() const {
    return _transfer ? _transfer->body : kEmpty;
}

const std::string& HttpRequest::errorText() const {
    return _transfer ? _transfer->errorText : kNoRequest;
}

const std::vector<HttpHeader>& HttpRequest::headers() const {
    return _transfer ? _transfer->headers : kNoHeaders;
}

std::string_view HttpRequest::header(std::string_view name) const {
    for (const HttpHeader& h : headers())
        if (h.name.size() == name.size() && strncasecmp(h.name.data(), name.data(), name.size()) == 0)
            return h.value;
    return {};
}

const std::string& HttpRequest::url() const {
    return _transfer ? _transfer->url : kEmpty;
}

const std::string& HttpRequest::effectiveUrl() const {
    return _transfer ? _transfer->effectiveUrl : kEmpty;
}

void HttpRequest::Cancel() {
    if (_transfer && !_transfer->done && _transfer->owner) _transfer->owner->Cancel(*_transfer);
}

detail::WaitAwaiter HttpRequest::Wait() const {
    // The routine keeps the transfer alive, so it may outlive a moved-from handle.
    std::shared_ptr<const detail::HttpTransfer> transfer = _transfer;
    return WaitUntil([transfer] { return !transfer || transfer->done; });
}

}  // namespace engine
