#include "tools/art_sizes/DrawnSizes.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace floe::art {

std::string DrawnSizes::ToJson() const {
    std::string out =
        "{\n  \"about\": \"Raster sizes the game makes of each SVG file (whole drawing, pixels) per view "
        "size, from the sessions below; renewed by scripts/record-art-sizes.sh. tools/art_bake bakes the art "
        "for the browser from them.\",\n  \"sessions\": ";
    out += nlohmann::json(_sessions).dump();
    out += ",\n  \"sprites\": {";
    bool first = true;
    for (const auto& [file, views] : _sizes) {
        nlohmann::json byView = nlohmann::json::object();
        for (const auto& [view, sizes] : views) {
            nlohmann::json list = nlohmann::json::array();
            for (const auto& [w, h] : sizes)
                list.push_back({w, h});
            byView[view] = std::move(list);
        }
        out += first ? "\n    " : ",\n    ";
        first = false;
        out += nlohmann::json(file).dump() + ": " + byView.dump();
    }
    out += "\n  }\n}\n";
    return out;
}

bool DrawnSizes::Write(const std::string& path, std::string* why) const {
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << ToJson();
        if (!out) {
            if (why) *why = "cannot write '" + temp + "'";
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        if (why) *why = "cannot replace '" + path + "'";
        return false;
    }
    return true;
}

}  // namespace floe::art
