/*
 * Drives a feed server over real HTTP on the loopback address and checks both its replies and the
 * report it makes of each request. GameFeedPath builds an address as the game would, Settings
 * turns flags into server settings, and the fixture runs server, client and feed handler together.
 * A request moves forward while the test ticks the engine, and its report comes back through a
 * sink into a list guarded by a mutex. Further tests parse settings without a server, and the last
 * one runs the built program as a child process and reads its output through a pipe.
 */
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <mutex>
#include <thread>

#include "engine/platform/Base64.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Rijndael256.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestSupport.h"
#include "tools/feed_server/FeedServer.h"
#include "tools/feed_server/FeedServerSettings.h"

using engine::HttpClient;
using engine::HttpError;
using engine::HttpRequest;
using floe::tools::FeedRequestReport;
using floe::tools::FeedServer;
using floe::tools::FeedServerSettings;

namespace floe::test {
namespace {

// The key is copied byte for byte, not decoded, so its 32 characters are the 32 key bytes that the
// settings parser insists on.
constexpr const char* kKey = "Qb7Xk2LmZ9pR4tVw1cYe8HnJ3sFd6GaU";
constexpr const char* kIvBase64 = "c25vd2JhbGxzLW9uLXRoZS1mbG9lLTMyLWJ5dGVzISE=";  // 32 bytes
// Besides the encrypted part, the server looks at the plain parameters too:
// ReportsWhatItCannotRead swaps the size in this template and expects a warning.
constexpr const char* kTemplate = "/adb?d={dataobject}&p=u&size=320x50&type=1";

// The game's side of the wire: the query string encrypted, in base64, escaped with lower-case percent
// escapes, put into the address template.
std::string GameFeedPath(const std::string& queryString, const std::string& key = kKey,
                         const std::string& ivBase64 = kIvBase64) {
    // Neither copy checks bounds, so key and decoded IV must fit their arrays, and ivBase64 must
    // be valid base64 because the decoded result is dereferenced directly.
    engine::Rijndael256::Key k{};
    std::copy(key.begin(), key.end(), k.begin());
    engine::Rijndael256::Block iv{};
    auto ivBytes = engine::Base64::Decode(ivBase64);
    std::copy(ivBytes->begin(), ivBytes->end(), iv.begin());
    auto cipher = engine::Rijndael256(k).EncryptCbc(
        std::span(reinterpret_cast<const uint8_t*>(queryString.data()), queryString.size()), iv);
    std::string escaped;
    // Plus, slash and equals are the base64 characters with a meaning of their own in a query
    // string. The escapes must stay lower-case, as an upper-case one makes the server add a
    // warning.
    for (char c : engine::Base64::Encode(cipher)) {
        if (c == '+')
            escaped += "%2b";
        else if (c == '/')
            escaped += "%2f";
        else if (c == '=')
            escaped += "%3d";
        else
            escaped += c;
    }
    std::string path = kTemplate;
    // The placeholder is 12 characters long with its braces, and exactly that stretch is replaced.
    path.replace(path.find("{dataobject}"), 12, escaped);
    return path;
}

// Puts the test key and IV in front of the extra flags, so a test names just what it wants to
// vary. A parse failure is recorded with EXPECT, since ASSERT cannot be used in a function that
// returns a value.
FeedServerSettings Settings(std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--key", kKey, "--iv-base64", kIvBase64};
    args.insert(args.end(), extra.begin(), extra.end());
    FeedServerSettings::Parsed parsed = FeedServerSettings::Parse(args);
    EXPECT_EQ(parsed.outcome, FeedServerSettings::Outcome::Run) << parsed.message;
    return parsed.settings;
}

// The feed handler on a loopback server, with the game's HTTP client ticking in an engine.
class FeedServerTest : public EngineFixture {
  protected:
    // Starts afresh each time, so one test may try several settings.
    void StartFeed(FeedServerSettings settings) {
        // The order matters. The client goes first so that no request is under way when the server
        // stops, and the old server is replaced before the old feed, so its handlers can't run on
        // a destroyed FeedServer. _reports is kept across restarts, so LastReport may still return
        // an entry from an earlier server.
        _client.reset();
        if (_server) _server->Stop();
        _server = std::make_unique<LoopbackServer>();
        _client = std::make_unique<HttpClient>(_engine.get());
        _feed = std::make_unique<FeedServer>(std::move(settings));
        // The sink runs while the server handles a request, at the same time as the test thread,
        // hence the lock. It captures this, so the fixture must outlive the server.
        _feed->SetReportSink([this](const FeedRequestReport& r) {
            std::lock_guard lock(_mutex);
            _reports.push_back(r);
        });
        // The routes go in before the server starts listening, so the first request already finds
        // them.
        _feed->Install(_server->server());
        _server->Start();
    }
    // The client holds the engine pointer and must be gone before the base class tears the engine
    // down. Resetting the server here also ends the reports before _mutex and _reports are
    // destroyed with the fixture.
    void TearDown() override {
        _client.reset();
        _server.reset();
        EngineFixture::TearDown();
    }
    // Sends one GET and ticks the engine until it is done, because the request finishes through
    // the ticks. The 20 second limit is longer than the default 10 second timeout, so normally the
    // client's own timeout ends a stuck request, and the limit just keeps a broken client from
    // hanging the test.
    HttpRequest Get(const std::string& path, float timeoutSeconds = 10) {
        engine::HttpRequestOptions options;
        options.timeoutSeconds = timeoutSeconds;
        HttpRequest r = _client->Request(_server->Url(path), options);
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!r.isDone() && std::chrono::steady_clock::now() < giveUp) {
            Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(r.isDone());
        return r;
    }
    // Returns a copy made under the lock, or a default report when nothing has come in yet.
    FeedRequestReport LastReport() {
        std::lock_guard lock(_mutex);
        return _reports.empty() ? FeedRequestReport{} : _reports.back();
    }

    std::unique_ptr<LoopbackServer> _server;
    std::unique_ptr<HttpClient> _client;
    std::unique_ptr<FeedServer> _feed;
    std::mutex _mutex;
    std::vector<FeedRequestReport> _reports;
};

TEST_F(FeedServerTest, DecryptsWhatTheGameSends) {
    StartFeed(Settings({"--action", "backfill"}));
    const std::string id(64, 'a');
    const std::string cases[] = {
        "17|floefight|10.0.0.5|ThinkPad X1|" + id,
        "0|floefight||Linux PC|" + id,              // no IPv4 address: an empty field
        "1|ab|1.2.3.4|Model|0123456789ab",          // exactly 32 bytes: no padding block
        "17|floefight|127.0.0.1|Pingüino Ñ|" + id,  // UTF-8 model name
    };
    for (const std::string& query : cases) {
        SCOPED_TRACE(query);
        HttpRequest r = Get(GameFeedPath(query));
        ASSERT_TRUE(r.succeeded()) << r.errorText();
        EXPECT_EQ(r.statusCode(), 200);
        // This relies on the report being stored before the reply reaches the client; otherwise it
        // would still be the previous case's report.
        FeedRequestReport report = LastReport();
        EXPECT_TRUE(report.decoded) << report.error;
        EXPECT_EQ(report.queryString, query);
        // The empty address in the second case still counts as a field, so the number stays at
        // five.
        EXPECT_EQ(report.fields.size(), 5u);
        EXPECT_TRUE(report.warnings.empty()) << FeedServer::Describe(report);

        auto reply = nlohmann::json::parse(r.body());
        EXPECT_EQ(reply["action"], "backfill");
        EXPECT_NE(reply["body"].get<std::string>().find("<html>"), std::string::npos);
    }
}

TEST_F(FeedServerTest, ReportsWhatItCannotRead) {
    StartFeed(Settings());
    // Each path breaks at a later stage than the one before: no data parameter, data that isn't
    // base64, and base64 whose length is no whole number of 32-byte cipher blocks.
    struct Case {
        std::string path;
        const char* problem;
    };
    const Case cases[] = {
        {"/adb?p=u&size=320x50&type=1", "no \"d\""},
        {"/adb?d=not*base64&p=u&size=320x50&type=1", "not base64"},
        {"/adb?d=QUJD&p=u&size=320x50&type=1", "32-byte"},  // three bytes of cipher text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        HttpRequest r = Get(c.path);
        EXPECT_EQ(r.statusCode(), 400);
        FeedRequestReport report = LastReport();
        EXPECT_FALSE(report.decoded);
        EXPECT_NE(report.error.find(c.problem), std::string::npos) << report.error;
    }

    // Wrong but readable requests are served and flagged.
    const std::string query = "17|floefight|10.0.0.5|Model|id";
    // Each pass turns one escape such as %2f into %2F, which the search no longer matches, so the
    // loop ends when none is left.
    std::string upper = GameFeedPath(query);
    for (const char* e : {"%2f", "%3d"})
        for (size_t at; (at = upper.find(e)) != std::string::npos;)
            upper[at + 2] = static_cast<char>(std::toupper(static_cast<unsigned char>(upper[at + 2])));
    // Guards against a test that changes nothing. The 30-byte query fills one 32-byte block, whose
    // base64 is 44 characters ending in one equals sign, so there is an escape to change.
    ASSERT_NE(upper, GameFeedPath(query));
    std::string wrongSize = GameFeedPath(query);
    wrongSize.replace(wrongSize.find("320x50"), 6, "300x250");
    // This key differs from kKey in its first character alone. Decryption still runs but yields
    // other bytes, which the server has to notice from the content.
    std::string wrongKey = GameFeedPath(query, "Zb7Xk2LmZ9pR4tVw1cYe8HnJ3sFd6GaU");
    for (const std::string& path : {upper, wrongSize, wrongKey}) {
        SCOPED_TRACE(path);
        Get(path);
        EXPECT_FALSE(LastReport().warnings.empty());
    }
}

// A bare plus in a query string commonly stands for a space, so the server has to get the plus
// back before it decodes the base64. Comparing the whole decrypted query proves that no character
// was lost.
TEST_F(FeedServerTest, HandlesAnUnescapedPlusInTheData) {
    // Find a query whose base64 holds "+" so the tolerance is really exercised.
    StartFeed(Settings());
    // Whether a plus turns up depends on the cipher text, so the last part of the address is
    // varied from 0 to 199 until one does. The test ends at the first hit and fails if there is
    // none, rather than passing without having tested anything.
    for (int n = 0; n < 200; ++n) {
        std::string query = "17|floefight|10.0.0." + std::to_string(n) + "|Model|id";
        std::string path = GameFeedPath(query);
        if (path.find("%2b") == std::string::npos) continue;
        for (size_t at; (at = path.find("%2b")) != std::string::npos;)
            path.replace(at, 3, "+");
        Get(path);
        EXPECT_EQ(LastReport().queryString, query);
        return;
    }
    FAIL() << "no query with a '+' in its base64 found";
}

TEST_F(FeedServerTest, AnswersTheWayTheFlagsAsk) {
    struct Case {
        std::vector<std::string> flags;
        float clientTimeout;
        HttpError error;
        long status;
        const char* actionKey;  // nullptr: the body is not JSON
        const char* action;
    };
    // A 503 with a body is still HttpError::None, because error() tells of the transport and not
    // of the status. In the last two rows the status is not compared, as the loop moves on once
    // the expected error is seen. The delay row gives the client 0.2 seconds against a server that
    // waits one.
    const Case cases[] = {
        {{"--action", "admob"}, 10, HttpError::None, 200, "action", "admob"},
        {{"--action", "Normal", "--capitalised-keys"}, 10, HttpError::None, 200, "Action", "Normal"},
        {{"--status", "503"}, 10, HttpError::None, 503, "action", "normal"},
        {{"--garbage"}, 10, HttpError::None, 200, nullptr, nullptr},
        {{"--close-early"}, 10, HttpError::Connect, 200, nullptr, nullptr},
        {{"--delay", "1"}, 0.2f, HttpError::Timeout, 0, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags.front());
        // A fresh server for each row, so flags from one row can't affect the next.
        StartFeed(Settings(c.flags));
        HttpRequest r = Get(GameFeedPath("17|floefight|10.0.0.5|Model|id"), c.clientTimeout);
        EXPECT_EQ(r.error(), c.error) << r.errorText();
        if (c.error != HttpError::None) continue;
        EXPECT_EQ(r.statusCode(), c.status);
        // With exceptions turned off, a body that isn't JSON parses to a discarded value, which is
        // what the garbage row checks for.
        auto reply = nlohmann::json::parse(r.body(), nullptr, false);
        if (!c.actionKey) {
            EXPECT_TRUE(reply.is_discarded());
            continue;
        }
        ASSERT_TRUE(reply.is_object());
        // A key in the wrong case would be looked up as null and fail the comparison, so this
        // checks the spelling of the key as well as its value.
        EXPECT_EQ(reply[c.actionKey], c.action);
    }
}

// The browser build reads the reply through fetch from another origin: every reply, a refusal too, must
// carry the CORS header, or the browser hides the status and the body from the game.
TEST_F(FeedServerTest, LetsABrowserPageOnAnotherOriginReadEveryReply) {
    StartFeed(Settings());
    const std::string origin = "Origin: http://127.0.0.1:8765";
    struct Case {
        std::string path;
        long status;
    };
    const Case cases[] = {
        {GameFeedPath("17|floefight|10.0.0.5|Model|id"), 200},
        {"/adb?d=not*base64&p=u&size=320x50&type=1", 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The wait loop is written out here because Get has no way to pass headers.
        engine::HttpRequestOptions options;
        options.headers = {origin};
        HttpRequest r = _client->Request(_server->Url(c.path), options);
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!r.isDone() && std::chrono::steady_clock::now() < giveUp) {
            Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // This must hold for the 400 row as well: succeeded() means that a reply arrived, whatever
        // its status.
        ASSERT_TRUE(r.succeeded()) << r.errorText();
        EXPECT_EQ(r.statusCode(), c.status);
        EXPECT_EQ(r.header("Access-Control-Allow-Origin"), "*");
    }

    // A request with extra headers is preceded by a preflight, which must allow the GET and those headers.
    httplib::Client preflight("127.0.0.1", _server->port());
    auto res = preflight.Options("/adb", {{"Origin", "http://127.0.0.1:8765"},
                                          {"Access-Control-Request-Method", "GET"},
                                          {"Access-Control-Request-Headers", "x-floe-test"}});
    ASSERT_TRUE(res) << httplib::to_string(res.error());
    EXPECT_EQ(res->status, 204);
    EXPECT_EQ(res->get_header_value("Access-Control-Allow-Origin"), "*");
    EXPECT_EQ(res->get_header_value("Access-Control-Allow-Methods"), "GET");
    EXPECT_EQ(res->get_header_value("Access-Control-Allow-Headers"), "x-floe-test");
    // A preflight is not a feed request: nothing is decoded or reported for it.
    std::lock_guard lock(_mutex);
    EXPECT_EQ(_reports.size(), std::size(cases));
}

TEST(FeedServerSettings, ReadsTheGameSettingsAndRefusesBadValues) {
    TempDir dir;
    WriteFile(dir.path() / "settings.json", std::string(R"({"feedBaseURL": "x", "aesKey": ")") + kKey +
                                                R"(", "aesIvBase64": ")" + kIvBase64 + "\"}");
    WriteFile(dir.path() / "broken.json", "{ not json");
    const std::string settings = (dir.path() / "settings.json").string();

    // Port 0 is accepted and asks the system for any free port; the program test below depends on
    // it.
    FeedServerSettings::Parsed fromFile = FeedServerSettings::Parse({"--settings", settings, "--port", "0"});
    ASSERT_EQ(fromFile.outcome, FeedServerSettings::Outcome::Run) << fromFile.message;
    EXPECT_EQ(fromFile.settings.aesKey, kKey);
    EXPECT_EQ(fromFile.settings.port, 0);
    // A flag wins over the file wherever it stands.
    auto overridden = FeedServerSettings::Parse({"--key", std::string(32, 'k'), "--settings", settings});
    EXPECT_EQ(overridden.settings.aesKey, std::string(32, 'k'));

    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Apart from the first three rows, each starts from the good settings file, so the flag after
    // it is the one possible cause of the error. The message has to name the problem, since it is
    // all the user gets to see.
    const Case bad[] = {
        {{}, "key and an IV"},
        {{"--settings", (dir.path() / "missing.json").string()}, "cannot read"},
        {{"--settings", (dir.path() / "broken.json").string()}, "not a JSON object"},
        {{"--settings", settings, "--key", "short"}, "32 bytes"},
        {{"--settings", settings, "--iv-base64", "c25vdw=="}, "32 bytes"},
        {{"--settings", settings, "--iv-base64", "***"}, "base64"},
        {{"--settings", settings, "--port", "70000"}, "--port"},
        {{"--settings", settings, "--port"}, "needs a value"},
        {{"--settings", settings, "--status", "abc"}, "--status"},
        {{"--settings", settings, "--delay", "-1"}, "--delay"},
        {{"--settings", settings, "--page", (dir.path() / "none.html").string()}, "--page"},
        {{"--settings", settings, "--bogus"}, "unknown option"},
    };
    for (const Case& c : bad) {
        auto parsed = FeedServerSettings::Parse(c.args);
        EXPECT_EQ(parsed.outcome, FeedServerSettings::Outcome::Error) << c.message;
        EXPECT_NE(parsed.message.find(c.message), std::string::npos) << parsed.message;
    }
    // Arguments are read in order, so an error before --help wins over it. The help text travels
    // in the same message field as the errors.
    auto help = FeedServerSettings::Parse({"--port", "x", "--help"});
    EXPECT_EQ(help.outcome, FeedServerSettings::Outcome::Error);  // the bad value comes first
    help = FeedServerSettings::Parse({"--help"});
    EXPECT_EQ(help.outcome, FeedServerSettings::Outcome::Help);
    EXPECT_NE(help.message.find("GET /adb"), std::string::npos);
}

// The real program: started on a free port, asked once by the game's client, then stopped.
class FeedServerProgramTest : public EngineFixture {};

TEST_F(FeedServerProgramTest, ServesAPageFromAFile) {
    TempDir dir;
    WriteFile(dir.path() / "banner.html", "<html><body>designer banner</body></html>");
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    pid_t pid = fork();
    // The child sends its standard output into the pipe and becomes the server. If execl fails it
    // must leave through _exit, which skips the exit handlers and buffered output copied from the
    // test process.
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        std::string page = (dir.path() / "banner.html").string();
        execl(FLOE_FEED_SERVER_EXE, FLOE_FEED_SERVER_EXE, "--port", "0", "--key", kKey, "--iv-base64",
              kIvBase64, "--page", page.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent has to close its own write end, or fgets would wait forever instead of seeing end
    // of file when the server dies early.
    close(out[1]);
    // Stops the server however the test ends.
    struct Reaper {
        pid_t pid;
        ~Reaper() {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    } reaper{pid};
    FILE* stdoutOfServer = fdopen(out[0], "r");
    char line[512] = {};
    // Blocks until the server has printed its first line, which also serves as the sign that its
    // port is known.
    ASSERT_NE(fgets(line, sizeof line, stdoutOfServer), nullptr);
    std::string banner = line;
    size_t colon = banner.find("127.0.0.1:");
    ASSERT_NE(colon, std::string::npos) << banner;
    // The searched text is 10 characters long, so the number starts right after the colon; stoi
    // stops at the first character that isn't a digit.
    int port = std::stoi(banner.substr(colon + 10));

    HttpClient client(_engine.get());
    HttpRequest r = client.Request("http://127.0.0.1:" + std::to_string(port) +
                                   GameFeedPath("17|floefight|10.0.0.5|Model|" + std::string(64, 'f')));
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!r.isDone() && std::chrono::steady_clock::now() < giveUp) {
        Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(r.statusCode(), 200) << r.errorText();
    auto reply = nlohmann::json::parse(r.body(), nullptr, false);
    EXPECT_EQ(reply["body"], "<html><body>designer banner</body></html>");
    // The printed report names the decrypted fields.
    std::string printed;
    // The server keeps running and its output has no end, so reading stops at the line with the
    // reply, and the checks below can look just at what was printed before it.
    while (fgets(line, sizeof line, stdoutOfServer)) {
        printed += line;
        if (printed.find("reply:") != std::string::npos) break;
    }
    EXPECT_NE(printed.find("10.0.0.5"), std::string::npos) << printed;
    EXPECT_NE(printed.find("device model    Model"), std::string::npos) << printed;
    fclose(stdoutOfServer);
}

}  // namespace
}  // namespace floe::test
