#pragma once
// A cpp-httplib server on 127.0.0.1 and a free port, running on its own thread for one test.

#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace floe::test {

class LoopbackServer {
  public:
    // Takes a configured server (routes set) and starts it; an SSLServer works the same way.
    explicit LoopbackServer(std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>())
        : _server(std::move(server)) {}
    ~LoopbackServer() { Stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& server() { return *_server; }

    void Start() {
        // One request per connection: Stop would otherwise wait out a client's idle keep-alive.
        _server->set_keep_alive_max_count(1);
        _port = _server->bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server->listen_after_bind(); });
        // stop() is ignored until the loop runs, so a quick test could otherwise hang in Stop.
        while (!_server->is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void Stop() {
        if (_thread.joinable()) {
            _server->stop();
            _thread.join();
        }
    }
    int port() const { return _port; }
    std::string Url(const std::string& path, const char* scheme = "http") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(_port) + path;
    }

  private:
    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    int _port = -1;
};

}  // namespace floe::test
