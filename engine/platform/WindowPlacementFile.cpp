#include "engine/platform/WindowPlacementFile.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/FileIO.h"

namespace engine {

namespace {

// Larger than any display made: a bigger number is a damaged file, not a window.
constexpr int kLargestCoordinate = 100000;

std::optional<WindowRect> Refuse(const std::string& path, const std::string& why) {
    Log::Warning("Window placement " + path + ": " + why + "; the window opens at its own size");
    return std::nullopt;
}

}  // namespace

std::optional<WindowRect> WindowPlacementFile::Load(const std::string& path) {
    if (path.empty() || !FileIO::Exists(path)) return std::nullopt;
    std::string error;
    std::optional<std::string> text = FileIO::ReadText(path, &error);
    if (!text) return Refuse(path, "cannot be read (" + error + ")");
    nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return Refuse(path, "is not a JSON object");
    WindowRect r;
    struct Field {
        const char* key;
        int* value;
        bool positive;
    };
    const Field fields[] = {
        {"x", &r.x, false}, {"y", &r.y, false}, {"width", &r.width, true}, {"height", &r.height, true}};
    for (const Field& f : fields) {
        auto it = json.find(f.key);
        if (it == json.end() || !it->is_number_integer())
            return Refuse(path, std::string("\"") + f.key + "\" is not a whole number");
        const int64_t v = it->get<int64_t>();
        if (v > kLargestCoordinate || v < -kLargestCoordinate || (f.positive && v <= 0))
            return Refuse(path, std::string("\"") + f.key + "\" is out of range (" + std::to_string(v) + ")");
        *f.value = static_cast<int>(v);
    }
    return r;
}

bool WindowPlacementFile::Save(const std::string& path, const WindowRect& rect) {
    if (path.empty()) return false;
    nlohmann::ordered_json json = {
        {"x", rect.x}, {"y", rect.y}, {"width", rect.width}, {"height", rect.height}};
    FileResult result = FileIO::WriteTextAtomically(path, json.dump(2) + "\n");
    if (!result.ok) Log::Warning("Window placement " + path + " was not saved: " + result.error);
    return result.ok;
}

}  // namespace engine
