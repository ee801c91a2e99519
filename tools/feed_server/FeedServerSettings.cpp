#include "tools/feed_server/FeedServerSettings.h"

#include <charconv>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/platform/Base64.h"

namespace floe::tools {

namespace {

template <class T>
std::optional<T> Number(const std::string& text) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Returns an error sentence, or an empty text when the file gave what it holds.
std::string ReadSettingsFile(const std::string& path, FeedServerSettings& s) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return fmt::format("cannot read the settings file {}: {}", path, std::strerror(errno));
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) return fmt::format("{} is not a JSON object", path);
    for (const char* key : {"aesKey", "aesIvBase64"}) {
        if (!json.contains(key)) continue;
        if (!json[key].is_string()) return fmt::format("{}: \"{}\" must be a text", path, key);
        (std::string_view(key) == "aesKey" ? s.aesKey : s.aesIvBase64) = json[key].get<std::string>();
    }
    return {};
}

}  // namespace

std::string FeedServerSettings::Usage() {
    return R"(floe_feed_server - a local stand-in for Floe Fight's ad-feed server

Listens on 127.0.0.1 and answers the game's feed request
  GET /adb?d=<escaped base64 of the Rijndael-256-CBC cipher text>&p=u&size=320x50&type=1
For every request it prints the decrypted query (ad-platform id, game, IPv4 address, device model,
device id) and any fault it sees, then replies with the JSON object {"action": ..., "body": <page>}.

Usage: floe_feed_server [options]
  --settings FILE     JSON with "aesKey" and "aesIvBase64", e.g. the game's assets/data/settings.json
  --key TEXT          the cipher key: 32 characters (overrides the settings file)
  --iv-base64 TEXT    the initialisation vector: base64 of 32 bytes (overrides the settings file)
  --port N            port to listen on (default 8080; 0 picks a free one and prints it)
  --action TEXT       the reply's action: normal, backfill, error, admob, or anything else to see how
                      the game treats an unknown action (default normal)
  --page FILE         HTML page sent as the reply's body, re-read on every request (default: a
                      small built-in test banner)
  --status N          HTTP status of the reply (default 200)
  --delay SECONDS     wait this long before replying (a slow server)
  --close-early       announce the whole reply, send half of it and close the connection
  --garbage           reply with bytes that are not JSON
  --capitalised-keys  write "Action" and "Body" instead of "action" and "body"
  --help              this text

A key and an IV are required, from --settings or from --key and --iv-base64.
To point the game at it, run the game with --settings naming a JSON file that holds
  "feedBaseURL": "http://127.0.0.1:8080/adb?d={dataobject}&p=u&size=320x50&type=1"
and the same aesKey and aesIvBase64. Stop the server with Ctrl+C.
Exit status: 0 after --help, 2 for a bad option or value, 1 if the port cannot be opened.
)";
}

FeedServerSettings::Parsed FeedServerSettings::Parse(const std::vector<std::string>& args) {
    Parsed out;
    FeedServerSettings& s = out.settings;
    auto fail = [&](std::string message) {
        out.outcome = Outcome::Error;
        out.message = std::move(message);
        return out;
    };

    // The settings file first, so the flags below override it wherever they stand.
    for (size_t i = 0; i < args.size(); ++i)
        if (args[i] == "--settings") {
            if (i + 1 >= args.size()) return fail("--settings needs a file");
            if (std::string error = ReadSettingsFile(args[i + 1], s); !error.empty()) return fail(error);
        }

    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            out.outcome = Outcome::Help;
            out.message = Usage();
            return out;
        } else if (a == "--close-early") {
            s.closeEarly = true;
        } else if (a == "--garbage") {
            s.garbage = true;
        } else if (a == "--capitalised-keys") {
            s.capitalisedKeys = true;
        } else if (a == "--settings" || a == "--key" || a == "--iv-base64" || a == "--port" ||
                   a == "--action" || a == "--page" || a == "--status" || a == "--delay") {
            std::optional<std::string> v = value();
            if (!v) return fail(fmt::format("{} needs a value", a));
            if (a == "--key") {
                s.aesKey = *v;
            } else if (a == "--iv-base64") {
                s.aesIvBase64 = *v;
            } else if (a == "--port") {
                auto n = Number<int>(*v);
                if (!n || *n < 0 || *n > 65535)
                    return fail(fmt::format("--port: \"{}\" is not a port (0-65535)", *v));
                s.port = *n;
            } else if (a == "--action") {
                if (v->empty()) return fail("--action needs a non-empty text");
                s.action = *v;
            } else if (a == "--page") {
                std::ifstream probe(*v);
                if (!probe) return fail(fmt::format("--page: cannot read {}: {}", *v, std::strerror(errno)));
                s.pagePath = *v;
            } else if (a == "--status") {
                auto n = Number<int>(*v);
                if (!n || *n < 100 || *n > 599)
                    return fail(fmt::format("--status: \"{}\" is not an HTTP status", *v));
                s.status = *n;
            } else if (a == "--delay") {
                auto n = Number<double>(*v);
                if (!n || !(*n >= 0 && *n <= 600))
                    return fail(fmt::format("--delay: \"{}\" is not 0-600 seconds", *v));
                s.delaySeconds = *n;
            }
        } else {
            return fail(fmt::format("unknown option \"{}\" (see --help)", a));
        }
    }

    if (s.aesKey.empty() || s.aesIvBase64.empty())
        return fail("a key and an IV are needed: --settings FILE, or --key and --iv-base64");
    if (s.aesKey.size() != engine::Rijndael256::kKeySize)
        return fail(fmt::format("the key must be 32 bytes; it has {}", s.aesKey.size()));
    std::memcpy(s.key.data(), s.aesKey.data(), s.key.size());
    std::string error;
    auto iv = engine::Base64::Decode(s.aesIvBase64, &error);
    if (!iv) return fail("the IV is not valid base64: " + error);
    if (iv->size() != engine::Rijndael256::kBlockSize)
        return fail(fmt::format("the IV must decode to 32 bytes; it gives {}", iv->size()));
    std::memcpy(s.iv.data(), iv->data(), s.iv.size());
    out.outcome = Outcome::Run;
    return out;
}

}  // namespace floe::tools
