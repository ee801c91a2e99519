#pragma once
// The game's two store pages as the README names them. In the game the game controller builds them;
// the README tool, which runs without a scene, builds them by the same rule from the host settings.

#include <string>
#include <string_view>

namespace floe {

struct StorePages {
    std::string androidURL;
    std::string iosURL;
    int appleId = 0;  // the game's App Store id; 0 or less while it has none

    // Android: androidStoreBaseURL + "/store/apps/details?id=com.corvane." + the project folder's name
    // lower-cased without "-" and " ". iOS: iosStoreBaseURL + "/ca/app/id" + the id + "?mt=8" (a
    // negative id counts as 0). The project folder is the second-to-last part of `dataPath`.
    static StorePages ForProject(std::string_view androidStoreBaseURL, std::string_view iosStoreBaseURL,
                                 std::string_view dataPath, int appleId);

    // The second-to-last "/"-separated part of a data folder path: the project folder's name.
    static std::string ProjectFolderName(std::string_view dataPath);
};

}  // namespace floe
