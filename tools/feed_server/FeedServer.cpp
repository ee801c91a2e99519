/*
 * Answers the banner request at /adb with a test page and reports what the request held. The GET
 * handler has Decode turn the parameter "d" from base64 through decryption into fields, adds
 * warnings about the other parameters, hands the report to the sink or stdout, and then waits and
 * replies. The settings choose between a normal reply, garbage and one that breaks off. The
 * installed handler keeps a pointer to this object, so the FeedServer must outlive the server's
 * use of it.
 */
#include "tools/feed_server/FeedServer.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/platform/Base64.h"
#include "engine/platform/Rijndael256.h"

namespace floe::tools {

namespace {

// In the order the fields have in the decrypted text: Describe labels them by index, and Decode
// compares the field count with the size of this array.
constexpr const char* kFieldNames[] = {"ad-platform id", "game", "IPv4 address", "device model", "device id"};

constexpr const char* kBuiltInPage = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Floe Fight test banner</title></head>
<body style="margin:0;background:#1B4F7A;color:#FFFFFF;font-family:sans-serif">
<a href="https://floefight.invalid/" style="display:block;width:320px;height:50px;line-height:50px;text-align:center;color:#FFC857">
Test banner from floe_feed_server</a>
</body></html>
)";

// Empty parts are kept, so "a||b" gives three parts and empty text gives one. A field left blank
// therefore does not move the ones after it.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1)
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

}  // namespace

FeedServer::FeedServer(FeedServerSettings settings) : _settings(std::move(settings)) {}

// With a sink set, the handler prints neither the report nor the reply line. No lock is taken
// here, so set the sink before the server starts handling requests.
void FeedServer::SetReportSink(std::function<void(const FeedRequestReport&)> sink) {
    _sink = std::move(sink);
}

// `d` is a copy because the plus signs are repaired in place. A failed step returns with `error`
// filled and `decoded` not set, keeping the warnings gathered so far.
FeedRequestReport FeedServer::Decode(std::string d) const {
    FeedRequestReport report;
    // An unescaped "+" arrives as a space after URL-decoding; base64 has no spaces, so put it back.
    if (d.find(' ') != std::string::npos) {
        report.warnings.push_back("\"d\" held an unescaped \"+\" (it must be sent as %2b)");
        for (char& c : d)
            if (c == ' ') c = '+';
    }
    std::string error;
    auto cipher = engine::Base64::Decode(d, &error);
    if (!cipher) {
        report.error = "\"d\" is not base64: " + error;
        return report;
    }
    auto plain = engine::Rijndael256(_settings.key).DecryptCbc(*cipher, _settings.iv, &error);
    if (!plain) {
        report.error = error;
        return report;
    }
    // The padding has to go before the text is copied; zero bytes left behind would end up in the
    // last field and set off the control-byte warning below.
    engine::Rijndael256::StripZeroPadding(*plain);
    report.queryString.assign(plain->begin(), plain->end());
    report.decoded = true;
    // CBC has no check of its own, so a wrong key can still yield bytes without an error, and this
    // scan gives the hint. Reading them as unsigned keeps UTF-8 bytes from 0x80 up from counting
    // as below 0x20.
    for (unsigned char c : report.queryString)
        if (c < 0x20 || c == 0x7f) {
            report.warnings.push_back("the text holds control bytes: a wrong key or IV?");
            break;
        }
    report.fields = Split(report.queryString, '|');
    // A wrong count is a warning, not an error: the request stays decoded and still gets its page.
    if (report.fields.size() != std::size(kFieldNames))
        report.warnings.push_back(fmt::format("{} fields where 5 were expected", report.fields.size()));
    return report;
}

std::string FeedServer::Describe(const FeedRequestReport& report) {
    std::string out;
    if (!report.decoded) {
        out += "  could not read d: " + report.error + "\n";
    } else {
        out += fmt::format("  query string: {}\n", report.queryString);
        // Goes by the fields that arrived: three fields give three rows, and a sixth is labelled
        // "(extra)".
        for (size_t i = 0; i < report.fields.size(); ++i)
            out += fmt::format("    {:<15} {}\n", i < std::size(kFieldNames) ? kFieldNames[i] : "(extra)",
                               report.fields[i].empty() ? "(empty)" : report.fields[i]);
    }
    for (const std::string& w : report.warnings)
        out += "  warning: " + w + "\n";
    return out;
}

// Called for each GET, so an edited page file shows without a restart. A file that cannot be
// opened and an empty one both give empty text, which the handler treats as a page it cannot read.
std::string FeedServer::Page() const {
    if (_settings.pagePath.empty()) return kBuiltInPage;
    std::ifstream in(_settings.pagePath, std::ios::binary);
    if (!in) return {};
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// ordered_json keeps the action ahead of the body. dump() escapes the page's quotes and line
// breaks but throws on invalid UTF-8, so the page file must be UTF-8.
std::string FeedServer::ReplyJson(const std::string& page) const {
    nlohmann::ordered_json reply;
    reply[_settings.capitalisedKeys ? "Action" : "action"] = _settings.action;
    reply[_settings.capitalisedKeys ? "Body" : "body"] = page;
    return reply.dump();
}

void FeedServer::Install(httplib::Server& server) {
    // The browser build's page lives on another origin (its own web server) and reads the reply through
    // fetch; without this header the browser hides every reply, errors included, from the game.
    server.set_default_headers({{"Access-Control-Allow-Origin", "*"}});
    // The game's plain GET needs no preflight, but a request with extra headers does; answer it for GET
    // and whatever headers were asked about. The last header lets a page on a public address reach this
    // loopback server in browsers that guard the private network.
    server.Options("/adb", [](const httplib::Request& req, httplib::Response& res) {
        res.status = 204;
        res.set_header("Access-Control-Allow-Methods", "GET");
        if (req.has_header("Access-Control-Request-Headers"))
            res.set_header("Access-Control-Allow-Headers",
                           req.get_header_value("Access-Control-Request-Headers"));
        res.set_header("Access-Control-Allow-Private-Network", "true");
        res.set_header("Access-Control-Max-Age", "600");
    });
    server.Get("/adb", [this](const httplib::Request& req, httplib::Response& res) {
        FeedRequestReport report;
        if (!req.has_param("d")) {
            report.error = "the query has no \"d\"";
        } else {
            report = Decode(req.get_param_value("d"));
        }
        const std::pair<const char*, const char*> expected[] = {
            {"p", "u"}, {"size", "320x50"}, {"type", "1"}};
        // A missing parameter reads as empty text and is reported as "" here. These mismatches do
        // not change the reply.
        for (auto [key, value] : expected)
            if (req.get_param_value(key) != value)
                report.warnings.push_back(fmt::format("\"{}\" is \"{}\" where \"{}\" was expected", key,
                                                      req.get_param_value(key), value));
        // The raw target is searched because the parsed parameters are already decoded and no
        // longer show how they were escaped. The three escapes stand for "+", "/" and "=", the
        // base64 characters that a query has to escape.
        if (req.target.find("%2B") != std::string::npos || req.target.find("%2F") != std::string::npos ||
            req.target.find("%3D") != std::string::npos)
            report.warnings.push_back("upper-case percent escapes; the game writes them in lower case");

        std::string page = Page();
        std::string reply;
        if (report.decoded && page.empty() && !_settings.garbage) {
            report.warnings.push_back(
                fmt::format("cannot read the page {}; answering 500", _settings.pagePath));
        }
        {
            // The lock covers the sink call too, so reports from parallel requests do not mix. It
            // is released before the delay, so a slow reply does not hold up other reports.
            std::lock_guard lock(_printMutex);
            if (_sink) {
                _sink(report);
            } else {
                std::printf("GET /adb from %s\n%s", req.remote_addr.c_str(), Describe(report).c_str());
            }
        }

        if (_settings.delaySeconds > 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(_settings.delaySeconds));
        std::string summary;
        // The order decides which reply wins. An undecoded request gets 400 whatever the settings
        // say, garbage needs no page and so comes out even when the page is empty, and garbage
        // goes ahead of closeEarly.
        if (!report.decoded) {
            res.status = 400;
            res.set_content(report.error + "\n", "text/plain");
        } else if (page.empty() && !_settings.garbage) {
            res.status = 500;
            res.set_content("the feed server cannot read its page\n", "text/plain");
        } else if (_settings.garbage) {
            res.status = _settings.status;
            // The two leading bytes cannot begin a JSON value and the object stops inside a key,
            // so parsing fails although the content type promises JSON.
            res.set_content(std::string("\x01\xff", 2) + "{\"action\": \"normal\", \"bo", "application/json");
            summary = ", garbage";
        } else if (_settings.closeEarly) {
            res.status = _settings.status;
            // The provider runs after this handler has returned, so the lambda shares ownership of
            // the text; a plain local string would be gone by then.
            auto whole = std::make_shared<std::string>(ReplyJson(page));
            // Announce the whole length, send half, then give up: the connection closes mid-reply.
            res.set_content_provider(whole->size(), "application/json",
                                     [whole](size_t offset, size_t, httplib::DataSink& sink) {
                                         // The first call comes with offset 0 and sends half, 50
                                         // bytes of a 101-byte reply. The next call has offset 50,
                                         // and returning false ends the transfer.
                                         if (offset > 0) return false;
                                         return sink.write(whole->data(), whole->size() / 2);
                                     });
            summary = ", closed half-way";
        } else {
            res.status = _settings.status;
            res.set_content(ReplyJson(page), "application/json");
            summary = fmt::format(", action \"{}\", page of {} bytes", _settings.action, page.size());
        }
        if (!_sink) {
            std::lock_guard lock(_printMutex);
            std::printf("  reply: %d%s\n", res.status, summary.c_str());
            // Flushed so that the lines show at once even when stdout is a pipe or a file.
            std::fflush(stdout);
        }
    });
}

}  // namespace floe::tools
