#pragma once
// The request handling of floe_feed_server: decrypts the game's feed query and answers it the way the
// settings ask. Installed on any cpp-httplib server, so tests can run it in-process.

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "tools/feed_server/FeedServerSettings.h"

namespace httplib {
class Server;
}

namespace floe::tools {

// What one request carried, as the server understood it.
struct FeedRequestReport {
    bool decoded = false;
    std::string error;                  // why `d` could not be read
    std::string queryString;            // the decrypted text, padding removed
    std::vector<std::string> fields;    // split at "|"
    std::vector<std::string> warnings;  // departures from what the game should send
};

class FeedServer {
  public:
    explicit FeedServer(FeedServerSettings settings);

    // Reads the `d` value as the query carries it after URL-decoding.
    FeedRequestReport Decode(std::string d) const;
    // Routes GET /adb and its CORS preflight (and answers 404 elsewhere) on `server`; every reply carries
    // the CORS header a browser page needs to read it.
    void Install(httplib::Server& server);
    // Where each request's report goes; by default it is printed to stdout.
    void SetReportSink(std::function<void(const FeedRequestReport&)> sink);

    static std::string Describe(const FeedRequestReport& report);
    // The reply body for the settings' action and page (not used with --garbage or --close-early).
    std::string ReplyJson(const std::string& page) const;
    std::string Page() const;

  private:
    FeedServerSettings _settings;
    std::function<void(const FeedRequestReport&)> _sink;
    std::mutex _printMutex;
};

}  // namespace floe::tools
