// Stands in for HTTP over the browser's fetch until it is in the tree (see web/pending/README.md):
// every request ends at once with a connection error, so the feed and the pictures simply do not come.

#include "engine/platform/HttpClient.h"

#include "engine/core/Log.h"

namespace engine {

namespace {

HttpClient* g_current = nullptr;

}  // namespace

HttpClient::HttpClient(Engine* engine) : _engine(engine) {
    if (_engine) _engine->AddModule(this);
    g_current = this;
}

HttpClient::~HttpClient() {
    if (_engine && Engine::Current() == _engine) _engine->RemoveModule(this);
    if (g_current == this) g_current = nullptr;
}

HttpClient* HttpClient::Current() {
    return g_current;
}

HttpRequest HttpClient::Request(const std::string& url, const HttpRequestOptions&) {
    static bool told = false;
    if (!told) {
        told = true;
        Log::Warning("HTTP: this build has no network yet; the banner feed does not come");
    }
    auto t = std::make_shared<detail::HttpTransfer>();
    t->url = url;
    t->error = HttpError::Connect;
    t->errorText = "this build has no network yet";
    t->done = true;
    return HttpRequest(std::move(t));
}

void HttpClient::Poll() {}

void HttpClient::Cancel(detail::HttpTransfer& transfer) {
    Release(transfer);
}

void HttpClient::Finish(detail::HttpTransfer& transfer, int) {
    Release(transfer);
}

void HttpClient::Release(detail::HttpTransfer& transfer) {
    transfer.owner = nullptr;
    transfer.done = true;
}

}  // namespace engine
