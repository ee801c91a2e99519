#include "tools/credits_readme/BitbucketAsset.h"

#include <cctype>
#include <filesystem>

#include "engine/platform/FileIO.h"
#include "game/kit/util/StringExtension.h"
#include "game/play/game_flow/GameController.h"
#include "tools/credits_readme/KnownSoundClips.h"

namespace floe {

namespace {

using License = BitbucketAssetData::LicenseType;

bool IsBlank(std::string_view line) {
    return StringExtension::RemoveSpecialCharacters(StringExtension::RemoveWhiteSpaces(line)).empty();
}

std::string WithoutHyphens(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    for (char c : line)
        if (c != '-') out += c;
    return out;
}

void AppendRow(std::string& out, std::string_view name, std::string_view url, std::string_view license) {
    out += "| ";
    out += name;
    out += " | ";
    out += url;
    out += " | ";
    out += license;
    out += " | \n";
}

}  // namespace

std::string BitbucketAsset::LicenseEnumToLicenseName(License licenseType, std::string_view licenseName) {
    switch (licenseType) {
        case License::EngineAssetStoreTermsOfServiceAndEULA:
            return "Asset Store Terms of Service and EULA";
        case License::Fonts1001FreeForCommercialUseLicense:
            return "1001Fonts Free for Commercial Use License";
        case License::AdobeStockEnterpriseLicenseAgreement:
            return "Adobe Stock Enterprise License Agreement";
        case License::ApacheLicenseV2:
            return "Apache License 2.0";
        case License::CreativeCommonsAttributionV3UnportedLicense:
            return "Creative Commons Attribution 3.0 Unported License";
        case License::CreativeCommonsAttributionV4InternationalPublicLicense:
            return "Creative Commons Attribution 4.0 International Public License";
        case License::CreativeCommonsCC0V1UniversalLicense:
            return "Creative Commons CC0 1.0 Universal License";
        case License::CreativeCommonsLicenseAttributionNoDerivsV3:
            return "Creative Commons License Attribution-NoDerivs 3.0";
        case License::DL_SoundsEULA:
            return "DL Sounds EULA";
        case License::FontAwesomeFreeCommercialLicense:
            return "Font Awesome Free Commercial License";
        case License::GameDeveloperStudioStandardLicense:
            return "Game Developer Studio Standard License";
        case License::K_TypeCommercialLicense:
            return "K-Type Commercial License";
        case License::SF_ProFontLicense:
            return "SF Pro Font License";
        case License::ShutterStockLicenseAgreement:
            return "ShutterStock License Agreement";
        case License::SIL_OpenFontLicense:
            return "SIL Open Font License (OFL)";
        case License::GameDevMarketProLicense:
            return "GameDevMarket Pro License";
        case License::Other:
            return std::string(licenseName);
    }
    return {};
}

std::string BitbucketAsset::YearEnumToYearText(BitbucketDevelopmentLogData::YearType yearType) {
    return std::to_string(static_cast<int>(yearType));
}

std::string BitbucketAsset::GameNameFromFolder(std::string_view folderName) {
    std::string name(folderName);
    for (char& c : name)
        if (c == '-') c = ' ';
    size_t start = 0;
    while (start < name.size()) {
        size_t end = name.find(' ', start);
        if (end == std::string::npos) end = name.size();
        bool allCapitals = true;
        for (size_t i = start; i < end; ++i)
            allCapitals = allCapitals && !std::islower(static_cast<unsigned char>(name[i]));
        if (!allCapitals) {
            for (size_t i = start; i < end; ++i) {
                const auto b = static_cast<unsigned char>(name[i]);
                name[i] = static_cast<char>(i == start ? std::toupper(b) : std::tolower(b));
            }
        }
        start = end + 1;
    }
    return name;
}

std::string BitbucketAsset::ProjectRoot(std::string_view dataPath) {
    // A plain cut, so a path without a folder ("data") or one right under "/" gives no root or "/".
    const size_t slash = dataPath.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(dataPath.substr(0, slash + 1));
}

BitbucketAsset::Sources BitbucketAsset::Sources::FromScene(std::string dataPath) {
    Sources sources;
    sources.dataPath = std::move(dataPath);
    if (const GameController* game = GameController::Instance())
        sources.storePages = StorePages{game->AndroidURL(), game->IOSURL(), game->AppleID()};
    return sources;
}

void BitbucketAsset::Setup(const Sources& sources) {
    TemplateProjectVersion = std::string(kTemplateProjectVersion);
    GameName = GameNameFromFolder(StorePages::ProjectFolderName(sources.dataPath));
    if (sources.storePages) {
        AndroidURL = sources.storePages->androidURL;
        IOSURL = sources.storePages->appleId <= 0 ? "N/A" : sources.storePages->iosURL;
    }
}

void BitbucketAsset::AppendCreditTable(std::string& out, const std::vector<BitbucketAssetData>& list) const {
    out += "| Asset Name | URL | License |\n";
    out += "| ---------- | --- | ------- |\n";
    for (const BitbucketAssetData& asset : list) {
        if (asset.Name.empty() && asset.URL.empty()) continue;
        AppendRow(out, asset.Name, asset.URL, LicenseEnumToLicenseName(asset.License, asset.LicenseName));
    }
}

std::string BitbucketAsset::KnownClipSourcePage(const std::string& name, const std::string& family) const {
    const std::string* byFamily = nullptr;
    for (const auto& [key, page] : settings.knownClipSourcePages) {
        if (key == name) return page;
        if (key == family && !byFamily) byFamily = &page;
    }
    return byFamily ? *byFamily : std::string();
}

void BitbucketAsset::AppendKnownClipRows(std::string& out, const std::vector<std::string>& clipNames) const {
    for (const std::string& clipName : clipNames) {
        if (clipName.empty()) continue;
        if (const KnownSoundClips::Clip* clip = KnownSoundClips::Match(clipName))
            AppendRow(out, clip->name, KnownClipSourcePage(clip->name, clip->family),
                      LicenseEnumToLicenseName(clip->license, {}));
    }
}

void BitbucketAsset::AppendDevelopmentLog(std::string& out) const {
    for (const BitbucketDevelopmentLogData& entry : DevelopmentLogList) {
        if (entry.LogList.empty() || IsBlank(entry.LogList.front())) continue;
        out += BitbucketDevelopmentLogData::MonthName(entry.Month);
        out += " " + std::to_string(entry.Day) + ", " + YearEnumToYearText(entry.Year) + "\n\n";
        for (const std::string& line : entry.LogList)
            if (!IsBlank(line)) out += "- " + WithoutHyphens(line) + "\n";
        out += "\n";
    }
}

std::string BitbucketAsset::BuildREADME(const Sources& sources) {
    Setup(sources);
    std::string wikiPage = settings.templateWikiVersionURL;
    if (size_t at = wikiPage.find("{version}"); at != std::string::npos)
        wikiPage.replace(at, std::string_view("{version}").size(), TemplateProjectVersion);

    std::string out;
    out += "# " + settings.templateName + " [" + TemplateProjectVersion + "](" + wikiPage + ")\n\n";
    out += "# " + GameName + "\n";
    out += "Developer: " + DeveloperFullName + "\n\n";
    out += "Android: " + AndroidURL + "\n\n";
    out += "iOS: " + IOSURL + "\n\n";

    out += "### Font Assets\n";
    AppendCreditTable(out, FontAssetList);
    out += "\n### Background Music Assets\n";
    AppendCreditTable(out, BackgroundMusicAssetList);
    out += "\n### Sound Effects Assets\n";
    AppendCreditTable(out, SoundEffectsAssetList);
    if (sources.soundEffectClipNames) AppendKnownClipRows(out, *sources.soundEffectClipNames);
    out += "\n### Art And General Assets\n";
    AppendCreditTable(out, ArtAndGeneralAssetList);

    out += "\n### Development Log\n\n";
    AppendDevelopmentLog(out);
    return out;
}

BitbucketAsset::Result BitbucketAsset::SetupREADME(const Sources& sources) {
    Result result;
    const std::string root = ProjectRoot(sources.dataPath);
    result.path = root + "README.md";
    std::error_code ec;
    if (root.empty() || !std::filesystem::is_regular_file(result.path, ec)) {
        result.error = "no README.md in the content project's root '" +
                       (root.empty() ? sources.dataPath : root) +
                       "'; the tool rewrites an existing README and never creates one";
        return result;
    }
    std::string readError;
    if (!engine::FileIO::ReadText(result.path, &readError)) {
        result.error = "cannot read " + result.path + ": " + readError;
        return result;
    }
    const std::string text = BuildREADME(sources);
    if (engine::FileResult written = engine::FileIO::WriteTextAtomically(result.path, text); !written.ok) {
        result.error = "cannot write " + result.path + ": " + written.error;
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace floe
