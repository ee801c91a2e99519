/*
 * Builds the two store addresses from their base addresses, taking the Android package name from
 * the folder above the data folder.
 */
#include "tools/credits_readme/StorePages.h"

#include <cctype>
#include <vector>

namespace floe {

std::string StorePages::ProjectFolderName(std::string_view dataPath) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t slash = dataPath.find('/'); slash != std::string_view::npos;
         slash = dataPath.find('/', start)) {
        parts.push_back(dataPath.substr(start, slash - start));
        start = slash + 1;
    }
    // The text after the last slash is a part too, even when empty: "content/floe-fight/data"
    // gives "floe-fight", while a slash at the end would make the result "data".
    parts.push_back(dataPath.substr(start));
    // A path without a slash has no parent folder to name.
    if (parts.size() < 2) return {};
    return std::string(parts[parts.size() - 2]);
}

StorePages StorePages::ForProject(std::string_view androidStoreBaseURL, std::string_view iosStoreBaseURL,
                                  std::string_view dataPath, int appleId) {
    std::string packageName;
    for (char c : ProjectFolderName(dataPath)) {
        // "floe-fight" becomes "floefight".
        if (c == '-' || c == ' ') continue;
        packageName += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    StorePages pages;
    pages.appleId = appleId > 0 ? appleId : 0;
    pages.androidURL = std::string(androidStoreBaseURL) + "/store/apps/details?id=com.corvane." + packageName;
    pages.iosURL = std::string(iosStoreBaseURL) + "/ca/app/id" + std::to_string(pages.appleId) + "?mt=8";
    return pages;
}

}  // namespace floe
