#include "app/BotDataFolder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace floe {

std::string MakeBotDataFolder(std::string* error) {
    std::error_code ec;
    std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    if (ec) temp = "/tmp";
    std::string pattern = (temp / "floefight-bot-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        if (error)
            *error =
                "cannot make a data folder for the bot in " + temp.string() + ": " + std::strerror(errno);
        return "";
    }
    return pattern;
}

}  // namespace floe
