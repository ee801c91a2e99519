#pragma once
// What floe_feed_server is told on its command line (and in the settings file it may name).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/Rijndael256.h"

namespace floe::tools {

class FeedServerSettings {
  public:
    enum class Outcome { Run, Help, Error };
    struct Parsed;

    // Reads argv (without the program name). --settings is read first, so --key and --iv-base64 given
    // anywhere on the line override it.
    static Parsed Parse(const std::vector<std::string>& args);
    static std::string Usage();

    int port = 8080;  // 0: any free port
    std::string aesKey;
    std::string aesIvBase64;
    std::string action = "normal";
    std::string pagePath;  // empty: a small built-in page
    int status = 200;
    double delaySeconds = 0;
    bool closeEarly = false;
    bool garbage = false;
    bool capitalisedKeys = false;

    // Filled by Parse from aesKey and aesIvBase64.
    engine::Rijndael256::Key key{};
    engine::Rijndael256::Block iv{};
};

struct FeedServerSettings::Parsed {
    Outcome outcome = Outcome::Error;
    FeedServerSettings settings;
    std::string message;  // the error, or the help text
};

}  // namespace floe::tools
