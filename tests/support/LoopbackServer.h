#pragma once
// A cpp-httplib server on 127.0.0.1 and a free port, running on its own thread for one test.

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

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

// A TCP port that accepts connections (the kernel completes the handshake) but never reads or answers,
// like a feed server that hangs.
class SilentPort {
  public:
    SilentPort() {
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(_fd, 8);
        socklen_t len = sizeof addr;
        ::getsockname(_fd, reinterpret_cast<sockaddr*>(&addr), &len);
        _port = ntohs(addr.sin_port);
    }
    ~SilentPort() { Close(); }
    void Close() {
        if (_fd >= 0) ::close(_fd);
        _fd = -1;
    }
    int port() const { return _port; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/adb"; }

  private:
    int _fd = -1;
    int _port = 0;
};

}  // namespace floe::test
