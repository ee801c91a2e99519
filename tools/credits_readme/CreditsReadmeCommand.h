#pragma once
// `floefight --write-credits-readme`: rewrites the credits README of the content project from the
// project documentation asset, then exits. Designers run it from a build of the repository.
//
// The content project is the folder content/floe-fight/ of the repository (its name gives the game's
// name, "Floe Fight"). Its data folder content/floe-fight/data links to the game's data folder
// assets/data, so the README it rewrites, content/floe-fight/README.md, is the parent of the game's
// data folder as seen from the content project, and never the repository's own README.md.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "tools/credits_readme/BitbucketAsset.h"

namespace floe {

class CreditsReadmeCommand {
  public:
    struct Paths {
        std::string assetFile;     // the documentation asset (bitbucket.json)
        std::string settingsFile;  // the host settings, for the store pages' base addresses
        std::string dataPath;      // the content project's data folder; its parent holds the README
    };

    static constexpr const char* kContentProjectFolder = "content/floe-fight";

    // The repository's files, found from the source folder this build was configured from.
    static Paths DefaultPaths();

    // The asset and what the README is built from. No asset when its file cannot be read; `problems`
    // gets every slip, fatal or not.
    static std::optional<BitbucketAsset> Load(const Paths& paths, BitbucketAsset::Sources& sources,
                                              std::vector<std::string>& problems);

    // Returns the process exit status: 0 when the README was written, 1 when it could not be (the
    // reason on `err`). Problems in the asset that leave the rest usable are warnings on `err`.
    static int Run(const Paths& paths, std::ostream& out, std::ostream& err);
};

}  // namespace floe
