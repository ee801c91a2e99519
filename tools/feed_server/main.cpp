// floe_feed_server: see --help.

#include <httplib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tools/feed_server/FeedServer.h"
#include "tools/feed_server/FeedServerSettings.h"

int main(int argc, char** argv) {
    using floe::tools::FeedServerSettings;
    std::vector<std::string> args(argv + 1, argv + argc);
    FeedServerSettings::Parsed parsed = FeedServerSettings::Parse(args);
    if (parsed.outcome == FeedServerSettings::Outcome::Help) {
        std::fputs(parsed.message.c_str(), stdout);
        return 0;
    }
    if (parsed.outcome == FeedServerSettings::Outcome::Error) {
        std::fprintf(stderr, "floe_feed_server: %s\n", parsed.message.c_str());
        return 2;
    }

    httplib::Server server;
    floe::tools::FeedServer feed(parsed.settings);
    feed.Install(server);
    server.set_error_handler([](const httplib::Request& req, httplib::Response& res) {
        if (req.path == "/adb" && req.method == "GET") return;  // reported by the feed handler
        if (res.status == 404) res.set_content("only GET /adb is served here\n", "text/plain");
        std::printf("%s %s: %d\n", req.method.c_str(), req.path.c_str(), res.status);
        std::fflush(stdout);
    });

    int port = parsed.settings.port;
    bool bound = port == 0 ? (port = server.bind_to_any_port("127.0.0.1")) > 0
                           : server.bind_to_port("127.0.0.1", port);
    if (!bound) {
        std::fprintf(stderr, "floe_feed_server: cannot listen on 127.0.0.1:%d\n", parsed.settings.port);
        return 1;
    }
    std::printf("floe_feed_server listening on http://127.0.0.1:%d/adb (action \"%s\")\n", port,
                parsed.settings.action.c_str());
    std::fflush(stdout);
    return server.listen_after_bind() ? 0 : 1;
}
