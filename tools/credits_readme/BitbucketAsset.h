#pragma once
// The project documentation asset: who made the game, the credits of every asset it uses (fonts,
// music, sound effects, art and libraries) and a dated development log. On request it rewrites the
// README.md of the content project's root (the parent of the game's data folder) as a title block, one
// Markdown table of credits per asset kind and the log. The game itself never calls it; designers run
// `floefight --write-credits-readme`.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/credits_readme/BitbucketAssetData.h"
#include "tools/credits_readme/BitbucketDevelopmentLogData.h"
#include "tools/credits_readme/StorePages.h"

namespace floe {

class BitbucketAsset {
  public:
    // Outside addresses the README names; they live in the asset's data file, not in code.
    struct Settings {
        std::string templateName;
        // The template wiki's page of one version; "{version}" stands for the version text.
        std::string templateWikiVersionURL;
        // Source page of a known library clip, by its full name or by its family (the name without
        // its number); the full name wins. A known clip without a page gets an empty URL column.
        std::vector<std::pair<std::string, std::string>> knownClipSourcePages;
    };

    // What the README is built from besides the asset itself.
    struct Sources {
        // The game's data folder; its parent is the content project's root.
        std::string dataPath;
        // The game's store pages, when something knows them (the game controller, or the tool).
        std::optional<StorePages> storePages;
        // The clip names of the audio asset's sound effects, in its order ("" for an entry without a
        // clip); absent when there is no asset holder to ask.
        std::optional<std::vector<std::string>> soundEffectClipNames;

        // What a running game offers: the store pages of its game controller, when there is one. The
        // audio asset does not name its clips yet, so no library-clip rows come from a scene.
        static Sources FromScene(std::string dataPath);
    };

    struct Result {
        bool ok = false;
        std::string path;   // the README written (or looked for)
        std::string error;  // a sentence for the designer when !ok
    };

    static constexpr std::string_view kTemplateProjectVersion = "v2.2.0";

    std::string DeveloperFullName;
    std::vector<BitbucketAssetData> FontAssetList;
    std::vector<BitbucketAssetData> BackgroundMusicAssetList;
    std::vector<BitbucketAssetData> SoundEffectsAssetList;
    std::vector<BitbucketAssetData> ArtAndGeneralAssetList;
    std::vector<BitbucketDevelopmentLogData> DevelopmentLogList;
    std::string TemplateProjectVersion;
    std::string GameName;
    std::string AndroidURL;
    std::string IOSURL;
    Settings settings;

    // Fills the template version, the game name (the project folder's name, "-" as spaces, title
    // case) and, when `sources` has them, the store pages (iOS "N/A" while the game has no App Store id).
    void Setup(const Sources& sources);

    // Setup, then the whole README text.
    std::string BuildREADME(const Sources& sources);

    // Setup, then writes the README over the README.md directly in the content project's root. That
    // file must exist already: the tool never creates one, so a wrong data folder cannot scatter
    // READMEs about.
    Result SetupREADME(const Sources& sources);

    // The licence column: the fixed title of each licence, `licenseName` for Other, "" for any other
    // value.
    static std::string LicenseEnumToLicenseName(BitbucketAssetData::LicenseType licenseType,
                                                std::string_view licenseName);
    static std::string YearEnumToYearText(BitbucketDevelopmentLogData::YearType yearType);

    // "floe-fight" -> "Floe Fight": "-" as spaces, then each word with a capital first letter and the
    // rest lower case (a word already all capitals stays so).
    static std::string GameNameFromFolder(std::string_view folderName);
    // The content project's root: `dataPath` cut after its last "/" (kept); "" without a "/".
    static std::string ProjectRoot(std::string_view dataPath);

  private:
    void AppendCreditTable(std::string& out, const std::vector<BitbucketAssetData>& list) const;
    void AppendKnownClipRows(std::string& out, const std::vector<std::string>& clipNames) const;
    void AppendDevelopmentLog(std::string& out) const;
    std::string KnownClipSourcePage(const std::string& name, const std::string& family) const;
};

}  // namespace floe
