#include "BakePlan.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace floe::art {

namespace {

// The game's raster buckets (RenderDevice::SpriteTexture), computed in the same float arithmetic.
constexpr float kBucketBase = 1.25f;

// "world/scarves/card_07.svg" -> "world/scarves/card_": files that differ only by their number.
std::string Family(const std::string& file) {
    std::string stem = file.substr(0, file.size() - 4);
    while (!stem.empty() && std::isdigit(static_cast<unsigned char>(stem.back())))
        stem.pop_back();
    return stem;
}

}  // namespace

bool BakePlan::ReadDrawnSizes(const std::string& path, std::string* why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (why) *why = "cannot read '" + path + "'";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_object()) {
        if (why) *why = path + ": not a JSON object with 'sprites'";
        return false;
    }
    _drawn.clear();
    for (const auto& [file, views] : doc["sprites"].items()) {
        const std::string at = path + ": 'sprites." + file + "'";
        if (!views.is_object()) {
            if (why) *why = at + " must map view sizes to lists of [width, height]";
            return false;
        }
        for (const auto& [view, list] : views.items()) {
            if (!list.is_array()) {
                if (why) *why = at + "." + view + " must be a list of [width, height]";
                return false;
            }
            for (const auto& size : list) {
                if (!size.is_array() || size.size() != 2 || !size[0].is_number_integer() ||
                    !size[1].is_number_integer() || size[0].get<int>() <= 0 || size[1].get<int>() <= 0 ||
                    size[0].get<int>() > 8192 || size[1].get<int>() > 8192) {
                    if (why) *why = at + "." + view + " holds a size that is not [width, height]";
                    return false;
                }
                _drawn[file][view].insert({size[0].get<int>(), size[1].get<int>()});
            }
        }
    }
    return true;
}

BakePlan::Size BakePlan::BucketSize(DocumentSize document, int bucket) {
    const float scale = std::pow(kBucketBase, static_cast<float>(bucket));
    const float w = static_cast<float>(document.first), h = static_cast<float>(document.second);
    return {std::max(1, static_cast<int>(std::ceil(w * scale - 1e-3f))),
            std::max(1, static_cast<int>(std::ceil(h * scale - 1e-3f)))};
}

int BakePlan::BucketAtOrAbove(DocumentSize document, Size size) {
    int bucket =
        static_cast<int>(std::floor(std::log(size.first / document.first) / std::log(kBucketBase))) - 2;
    while (true) {
        const Size at = BucketSize(document, bucket);
        if (at.first >= size.first && at.second >= size.second) return bucket;
        ++bucket;
    }
}

const BakePlan::Views* BakePlan::DrawnOrSibling(const std::string& file) const {
    if (auto it = _drawn.find(file); it != _drawn.end()) return &it->second;
    auto doc = _documents.find(file);
    if (doc == _documents.end()) return nullptr;
    const std::string family = Family(file);
    for (const auto& [other, views] : _drawn) {
        auto otherDoc = _documents.find(other);
        if (otherDoc != _documents.end() && otherDoc->second == doc->second && Family(other) == family)
            return &views;
    }
    return nullptr;
}

std::vector<BakePlan::Size> BakePlan::LevelsFor(const std::string& file) const {
    const auto doc = _documents.find(file);
    if (doc == _documents.end()) return {};
    std::set<Size> levels;
    const Views* views = DrawnOrSibling(file);
    if (!views) {
        levels.insert(BucketSize(doc->second, 0));
        return {levels.begin(), levels.end()};
    }
    Size referenceTop{0, 0}, top{0, 0};
    for (const auto& [view, sizes] : *views) {
        if (sizes.empty()) continue;
        top = std::max(top, *sizes.rbegin());
        if (view == _referenceView) {
            levels.insert(sizes.begin(), sizes.end());
            referenceTop = *sizes.rbegin();
        }
    }
    if (top.first > 0) levels.insert(top);
    if (_ladderStep > 0 && !levels.empty()) {
        const int top = BucketAtOrAbove(doc->second, *levels.rbegin());
        const int bottom = referenceTop.first > 0 ? BucketAtOrAbove(doc->second, referenceTop) : top;
        for (int b = top - _ladderStep; b > bottom; b -= _ladderStep)
            levels.insert(BucketSize(doc->second, b));
    }
    return {levels.begin(), levels.end()};
}

}  // namespace floe::art
