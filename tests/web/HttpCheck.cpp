// The browser build's HTTP client against real loopback servers, in the browser: each outcome must come
// out as the desktop client reports it (the same HttpError for the same fault).
//   --feed URL --slow URL --cut URL --key KEY --iv IV_BASE64
// (floe_feed_server's /adb as is, with --delay 3 and with --close-early; the key and IV the servers share)
// Prints "http check: ok NAME" or "http check: FAIL NAME ..." per case, then "http check: done, N failed".
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/platform/Base64.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Rijndael256.h"

namespace {

using engine::HttpError;
using engine::HttpRequest;

struct Case {
    std::string name;
    std::string url;
    engine::HttpRequestOptions options;
    HttpError error = HttpError::None;
    long status = 0;
    // Anything else the reply must show; returns why it does not, or "".
    std::function<std::string(const HttpRequest&)> more;
    bool cancelAfterStart = false;
    HttpRequest request;
    bool reported = false;
};

struct Check {
    std::unique_ptr<engine::HttpClient> client;
    std::vector<Case> cases;
    int failed = 0;
    bool done = false;
};

Check g_check;

engine::HttpRequestOptions Options(float timeoutSeconds, size_t maxBodyBytes = 1024 * 1024) {
    engine::HttpRequestOptions o;
    o.timeoutSeconds = timeoutSeconds;
    o.maxBodyBytes = maxBodyBytes;
    return o;
}

void Report(Case& c) {
    c.reported = true;
    const HttpRequest& r = c.request;
    std::string why;
    if (r.error() != c.error)
        why = std::string("error ") + engine::HttpErrorName(r.error()) + " (" + r.errorText() +
              "), expected " + engine::HttpErrorName(c.error);
    else if (c.error == HttpError::None && r.statusCode() != c.status)
        why = "status " + std::to_string(r.statusCode()) + ", expected " + std::to_string(c.status);
    else if (c.error != HttpError::None && !r.body().empty())
        why = "a failed request kept a body";
    else if (c.more)
        why = c.more(r);
    if (why.empty()) {
        std::printf("http check: ok %s\n", c.name.c_str());
    } else {
        ++g_check.failed;
        std::printf("http check: FAIL %s: %s\n", c.name.c_str(), why.c_str());
    }
}

void Step() {
    if (g_check.done) return;
    g_check.client->Poll();
    bool all = true;
    for (Case& c : g_check.cases) {
        if (!c.reported && c.request.isDone()) Report(c);
        all = all && c.reported;
    }
    if (all) {
        g_check.done = true;
        std::printf("http check: done, %d failed\n", g_check.failed);
        std::fflush(stdout);
        emscripten_cancel_main_loop();
    }
}

std::string Arg(int argc, char** argv, const std::string& name) {
    for (int i = 1; i + 1 < argc; ++i)
        if (argv[i] == "--" + name) return argv[i + 1];
    return {};
}

struct Expected {
    std::string name;
    std::string url;
    engine::HttpRequestOptions options;
    HttpError error;
    long status;
    std::function<std::string(const HttpRequest&)> more;
};

Case& Add(std::vector<Case>& cases, Expected e) {
    Case& c = cases.emplace_back();
    c.name = std::move(e.name);
    c.url = std::move(e.url);
    c.options = std::move(e.options);
    c.error = e.error;
    c.status = e.status;
    c.more = std::move(e.more);
    return c;
}

// The query as the game sends it, so the feed server answers it as it answers the game.
std::string FeedQuery(const std::string& key, const std::string& ivBase64) {
    auto cipher =
        engine::Rijndael256::FromBytes(std::span(reinterpret_cast<const uint8_t*>(key.data()), key.size()));
    auto iv = engine::Base64::Decode(ivBase64);
    if (!cipher || !iv || iv->size() != engine::Rijndael256::kBlockSize) return {};
    engine::Rijndael256::Block block{};
    std::copy(iv->begin(), iv->end(), block.begin());
    const std::string plain = "17|floefight|127.0.0.1|http check|0123";
    std::string d;
    for (char c : engine::Base64::Encode(cipher->EncryptCbc(
             std::span(reinterpret_cast<const uint8_t*>(plain.data()), plain.size()), block)))
        d += c == '+' ? "%2b" : c == '/' ? "%2f" : c == '=' ? "%3d" : std::string(1, c);
    return "?d=" + d + "&p=u&size=320x50&type=1";
}

}  // namespace

int main(int argc, char** argv) {
    const std::string feed = Arg(argc, argv, "feed"), slow = Arg(argc, argv, "slow"),
                      cut = Arg(argc, argv, "cut");
    if (feed.empty() || slow.empty() || cut.empty()) {
        std::fprintf(stderr, "http check: --feed, --slow and --cut are needed\n");
        return 2;
    }
    g_check.client = std::make_unique<engine::HttpClient>(nullptr);
    const std::string path = FeedQuery(Arg(argc, argv, "key"), Arg(argc, argv, "iv"));
    if (path.empty()) {
        std::fprintf(stderr, "http check: --key and --iv must be the feed's 32-byte key and base64 IV\n");
        return 2;
    }
    auto& cases = g_check.cases;
    // The page reads a reply from the feed's origin only by its CORS header; of the headers, the browser
    // then shows the page the plain ones, such as the type.
    Add(cases, {"a reply from another origin, with its body and headers", feed + path, Options(10),
                HttpError::None, 200, [](const HttpRequest& r) -> std::string {
                    if (r.header("content-type").find("application/json") == std::string::npos)
                        return "no content type among the headers";
                    if (r.body().find("\"action\"") == std::string::npos) return "body \"" + r.body() + "\"";
                    return {};
                }});
    Add(cases, {"a refusal keeps its status",
                feed + "?d=QUJD&p=u&size=320x50&type=1",
                Options(10),
                HttpError::None,
                400,
                {}});
    Add(cases, {"the whole transfer is timed", slow + path, Options(0.5f), HttpError::Timeout, 0, {}});
    Add(cases,
        {"a reply past the size cap is stopped", feed + path, Options(10, 8), HttpError::TooLarge, 0, {}});
    Add(cases, {"a reply cut off half-way", cut + path, Options(10), HttpError::Connect, 0, {}});
    Add(cases, {"nobody listening", "http://127.0.0.1:9/adb", Options(10), HttpError::Connect, 0, {}});
    Add(cases, {"plain http leaves this machine only over https",
                "http://floefight.invalid/adb",
                Options(10),
                HttpError::SchemeNotAllowed,
                0,
                {}});
    Add(cases, {"another scheme", "ftp://127.0.0.1/adb", Options(10), HttpError::SchemeNotAllowed, 0, {}});
    Add(cases, {"not an address", "adb?d=1", Options(10), HttpError::InvalidUrl, 0, {}});
    Add(cases, {"a cancelled request", slow + path, Options(10), HttpError::Cancelled, 0, {}})
        .cancelAfterStart = true;
    for (Case& c : cases) {
        c.request = g_check.client->Request(c.url, c.options);
        if (c.cancelAfterStart) c.request.Cancel();
    }
    emscripten_set_main_loop(Step, 0, 0);
    return 0;
}
