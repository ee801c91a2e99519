#pragma once
// Reads the project documentation asset from its JSON file (assets/data/bitbucket.json). Licences and
// months are written by member name ("SIL_OpenFontLicense", "December") or by value; years by number.
// Every problem is noted with the file and key, and the entry or field in question is left out or at
// its default, so one slip does not lose the rest of the credits. A file that cannot be read or is not
// a JSON object gives no asset at all.

#include <optional>
#include <string>
#include <vector>

#include "tools/credits_readme/BitbucketAsset.h"

namespace floe {

class BitbucketAssetReader {
  public:
    static std::optional<BitbucketAsset> Read(const std::string& path, std::vector<std::string>& problems);
    // `fileName` names the file in the problems.
    static std::optional<BitbucketAsset> Parse(const std::string& jsonText, const std::string& fileName,
                                               std::vector<std::string>& problems);
};

}  // namespace floe
