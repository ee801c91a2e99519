/*
 * Carries the credits README job from the input files to an exit status. Run has Load fetch the
 * asset and fill the sources, prints the problems as warnings, then has the asset write the README
 * from those sources. A missing asset or a failed SetupREADME ends in status 1; trouble with the
 * settings file is just a warning.
 */
#include "tools/credits_readme/CreditsReadmeCommand.h"

#include <ostream>
#include <vector>

#include "engine/platform/BuildInfo.h"
#include "engine/platform/FileIO.h"
#include "game/play/game_flow/HostSettings.h"
#include "tools/credits_readme/BitbucketAssetReader.h"
#include "tools/credits_readme/StorePages.h"

namespace floe {

namespace {

// The game has no App Store id yet; the iOS line then reads "N/A".
constexpr int kAppleId = 0;

}  // namespace

CreditsReadmeCommand::Paths CreditsReadmeCommand::DefaultPaths() {
    const std::string source = engine::build::kSourceDir;
    Paths paths;
    paths.assetFile = source + "/assets/data/bitbucket.json";
    paths.settingsFile = source + "/assets/data/settings.json";
    paths.dataPath = source + "/" + kContentProjectFolder + "/data";
    return paths;
}

std::optional<BitbucketAsset> CreditsReadmeCommand::Load(const Paths& paths, BitbucketAsset::Sources& sources,
                                                         std::vector<std::string>& problems) {
    // The asset comes first: without it Load returns at once and leaves `sources` as the caller
    // passed it.
    std::optional<BitbucketAsset> asset = BitbucketAssetReader::Read(paths.assetFile, problems);
    if (!asset) return asset;

    HostSettings settings;
    std::string settingsError;
    if (std::optional<std::string> text = engine::FileIO::ReadText(paths.settingsFile, &settingsError)) {
        std::vector<std::string> unknownKeys;
        // Apply's result overwrites settingsError, so the check below covers both a file that
        // could not be read and one whose content was refused.
        settingsError = HostSettings::Apply(*text, paths.settingsFile, settings, &unknownKeys);
    }
    if (!settingsError.empty())
        problems.push_back(settingsError + " (the store pages use the built-in store addresses)");

    sources.dataPath = paths.dataPath;
    sources.storePages = StorePages::ForProject(settings.androidStoreBaseURL, settings.iosStoreBaseURL,
                                                paths.dataPath, kAppleId);
    // Without a running scene there is no audio asset to ask for its clips, so no library-clip rows.
    sources.soundEffectClipNames.reset();
    return asset;
}

int CreditsReadmeCommand::Run(const Paths& paths, std::ostream& out, std::ostream& err) {
    std::vector<std::string> problems;
    BitbucketAsset::Sources sources;
    std::optional<BitbucketAsset> asset = Load(paths, sources, problems);
    if (!asset) {
        // front() exists and is the fatal reason, because Load adds nothing after a failed Read.
        err << "floefight: cannot write the credits README: " << problems.front() << "\n";
        return 1;
    }
    // Printed before the README is written, so the warnings also appear when SetupREADME then
    // fails.
    for (const std::string& problem : problems)
        err << "floefight: warning: " << problem << "\n";

    const BitbucketAsset::Result result = asset->SetupREADME(sources);
    if (!result.ok) {
        err << "floefight: cannot write the credits README: " << result.error << "\n";
        return 1;
    }
    out << "Wrote " << result.path << "\n";
    return 0;
}

}  // namespace floe
