#pragma once
// HTTP(S) GETs on libcurl's multi interface. The engine polls the client once a frame (PollEvents), so a
// transfer never blocks the main thread: name lookup runs on libcurl's resolver thread, and each poll
// only moves whatever data is ready.
//
// Every request is held to the same rules: only http and https; TLS peers and host names verified
// against the system's certificates; a time-out over the whole transfer; a cap on the reply's size;
// a few redirects at most, and none from https to anything but https.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/HttpRequest.h"

namespace engine {

class HttpClient final : public EngineModule {
  public:
    // Joins `engine`'s frame when one is given (the current engine by default).
    explicit HttpClient(Engine* engine = Engine::Current());
    // Cancels every running request; their handles then report HttpError::Cancelled.
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The most recently created client, or nullptr once it is gone.
    static HttpClient* Current();

    // Starts a GET. Requests refused before they start (a bad address, a scheme other than http or
    // https) come back already done with their error.
    HttpRequest Request(const std::string& url, const HttpRequestOptions& options = {});

    // Moves every transfer along without waiting; the engine calls it each frame.
    void Poll();
    void PollEvents() override { Poll(); }

    size_t activeCount() const { return _active.size(); }

  private:
    friend class HttpRequest;
    void Cancel(detail::HttpTransfer& transfer);
    void Finish(detail::HttpTransfer& transfer, int curlCode);
    void Release(detail::HttpTransfer& transfer);

    Engine* _engine = nullptr;
    void* _multi = nullptr;  // CURLM*
    std::vector<std::shared_ptr<detail::HttpTransfer>> _active;
};

}  // namespace engine
