/*
 * Turns the text of a documentation asset into a BitbucketAsset, noting slips in one list of
 * strings that all the helpers share. Read loads the text and hands it to Parse, which checks that
 * the root is an object and passes it on to ReadSettings, ReadCredits and ReadLog. Those helpers
 * skip or default what they cannot use and carry on, so a returned asset may still come with
 * problems that the caller should show.
 */
#include "tools/credits_readme/BitbucketAssetReader.h"

#include <nlohmann/json.hpp>

#include <array>
#include <optional>

#include "engine/platform/FileIO.h"

namespace floe {

namespace {

using Json = nlohmann::ordered_json;
using License = BitbucketAssetData::LicenseType;
using Problems = std::vector<std::string>;

// A name's position here is the value of its LicenseType member, because ReadLicense casts the
// index straight to the enum. A new licence must take the same place in both lists:
// "SIL_OpenFontLicense" is at index 14 and is LicenseType 14. The array's size is also the upper
// bound for licences given by number.
constexpr std::array<const char*, 17> kLicenseNames = {
    "EngineAssetStoreTermsOfServiceAndEULA",
    "Fonts1001FreeForCommercialUseLicense",
    "AdobeStockEnterpriseLicenseAgreement",
    "ApacheLicenseV2",
    "CreativeCommonsAttributionV3UnportedLicense",
    "CreativeCommonsAttributionV4InternationalPublicLicense",
    "CreativeCommonsCC0V1UniversalLicense",
    "CreativeCommonsLicenseAttributionNoDerivsV3",
    "DL_SoundsEULA",
    "FontAwesomeFreeCommercialLicense",
    "GameDeveloperStudioStandardLicense",
    "K_TypeCommercialLicense",
    "SF_ProFontLicense",
    "ShutterStockLicenseAgreement",
    "SIL_OpenFontLicense",
    "GameDevMarketProLicense",
    "Other",
};

// Cuts after the last slash, so "assets/data/bitbucket.json" gives "bitbucket.json". A path
// without a slash comes back whole.
std::string FileName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// An optional text field: absent leaves `out` alone, anything but text is a problem.
void Text(const Json& obj, const std::string& where, const char* key, std::string& out, Problems& problems) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    if (it->is_string())
        out = it->get<std::string>();
    else
        problems.push_back(where + "." + key + " should be text");
}

// Takes an exact, case-sensitive member name or an integer from 0 to 16. Anything else, even 3.0,
// which JSON parsing stores as a floating-point number, gives nullopt; the caller words the
// problem because it knows where the value stood.
std::optional<License> ReadLicense(const Json& value) {
    if (value.is_string()) {
        const std::string name = value.get<std::string>();
        for (size_t i = 0; i < kLicenseNames.size(); ++i)
            if (name == kLicenseNames[i]) return static_cast<License>(i);
        return std::nullopt;
    }
    if (value.is_number_integer()) {
        // The range is checked on 64 bits before the cast. Cut down to 32 bits first, 4294967299
        // would turn into 3 and pass for ApacheLicenseV2.
        const auto n = value.get<int64_t>();
        if (n >= 0 && n < static_cast<int64_t>(kLicenseNames.size())) return static_cast<License>(n);
    }
    return std::nullopt;
}

// Reads one credit list; Parse calls it once per list key. A missing key gives an empty list and
// no problem, while a value of another type gives an empty list and a problem. A row is dropped
// when it is not an object; a bad field inside a row leaves that field at its default and the row
// stays.
std::vector<BitbucketAssetData> ReadCredits(const Json& root, const std::string& file, const char* key,
                                            Problems& problems) {
    std::vector<BitbucketAssetData> list;
    auto it = root.find(key);
    if (it == root.end()) return list;
    if (!it->is_array()) {
        problems.push_back(file + ": " + key + " should be a list");
        return list;
    }
    for (size_t i = 0; i < it->size(); ++i) {
        const Json& item = (*it)[i];
        // Leads to messages such as "bitbucket.json: FontAssetList[2].License is missing". The
        // index is the row's zero-based place in the file, so skipped rows do not shift it.
        const std::string where = file + ": " + key + "[" + std::to_string(i) + "]";
        if (!item.is_object()) {
            problems.push_back(where + " should be an object");
            continue;
        }
        BitbucketAssetData asset;
        Text(item, where, "Name", asset.Name, problems);
        Text(item, where, "URL", asset.URL, problems);
        Text(item, where, "LicenseName", asset.LicenseName, problems);
        if (auto license = item.find("License"); license != item.end()) {
            if (std::optional<License> value = ReadLicense(*license))
                asset.License = *value;
            else
                problems.push_back(where + ".License is not a known licence: " + license->dump());
        } else {
            // The row keeps LicenseType's default, value 0, and is still listed, so this problem
            // is what tells the reader that the licence was not stated in the file.
            problems.push_back(where + ".License is missing");
        }
        // Tested once both fields are read, so their order in the file does not matter. A row
        // whose licence was refused holds the default rather than Other and does not get this
        // second message.
        if (asset.License == License::Other && asset.LicenseName.empty())
            problems.push_back(where + ".LicenseName is empty, but the licence is Other");
        list.push_back(std::move(asset));
    }
    return list;
}

// Stricter than ReadCredits: an entry without a usable month, day and year is left out whole,
// because each failed check continues before the push_back. A missing LogList is accepted and
// leaves the entry without lines.
std::vector<BitbucketDevelopmentLogData> ReadLog(const Json& root, const std::string& file,
                                                 Problems& problems) {
    using Log = BitbucketDevelopmentLogData;
    std::vector<Log> list;
    auto it = root.find("DevelopmentLogList");
    if (it == root.end()) return list;
    if (!it->is_array()) {
        problems.push_back(file + ": DevelopmentLogList should be a list");
        return list;
    }
    for (size_t i = 0; i < it->size(); ++i) {
        const Json& item = (*it)[i];
        const std::string where = file + ": DevelopmentLogList[" + std::to_string(i) + "]";
        if (!item.is_object()) {
            problems.push_back(where + " should be an object");
            continue;
        }
        Log entry;
        // value() hands back a null Json when the key is absent, so a missing month fails both
        // tests below and ends in the same problem as a wrong one.
        const Json month = item.value("Month", Json());
        // "December" and 12 both end as MonthType 12. The name is looked up once to test it and
        // again to take the value, so the dereference below cannot meet an empty optional.
        if (month.is_string() && Log::MonthFromName(month.get<std::string>())) {
            entry.Month = *Log::MonthFromName(month.get<std::string>());
        } else if (month.is_number_integer() && month.get<int64_t>() >= 1 && month.get<int64_t>() <= 12) {
            entry.Month = static_cast<Log::MonthType>(month.get<int>());
        } else {
            problems.push_back(where + ".Month should be a month's name or 1-12");
            continue;
        }
        const Json day = item.value("Day", Json());
        const Json year = item.value("Year", Json());
        // The type test has to come first: get<int64_t>() throws on text or null, and the
        // short-circuit keeps it from being called on them.
        if (!day.is_number_integer() || day.get<int64_t>() < 1 || day.get<int64_t>() > 31) {
            problems.push_back(where + ".Day should be a day of the month, 1-31");
            continue;
        }
        if (!year.is_number_integer() || year.get<int64_t>() < 1 || year.get<int64_t>() > 9999) {
            problems.push_back(where + ".Year should be a year such as 2026");
            continue;
        }
        entry.Day = day.get<int>();
        // The check above keeps the number within int. A year without a YearType member, such as
        // 2050, is kept as it is, since an enum with a fixed underlying type can hold any value of
        // that type.
        entry.Year = static_cast<Log::YearType>(year.get<int>());
        if (auto lines = item.find("LogList"); lines != item.end()) {
            if (!lines->is_array()) {
                problems.push_back(where + ".LogList should be a list of texts");
            } else {
                for (const Json& line : *lines) {
                    if (line.is_string())
                        entry.LogList.push_back(line.get<std::string>());
                    else
                        problems.push_back(where + ".LogList holds something other than text");
                }
            }
        }
        list.push_back(std::move(entry));
    }
    return list;
}

// Fills the settings in place, so whatever is not read keeps the value of the fresh asset made in
// Parse. Unlike a missing credit list, a missing settings object is a problem.
void ReadSettings(const Json& root, const std::string& file, BitbucketAsset::Settings& settings,
                  Problems& problems) {
    auto it = root.find("settings");
    if (it == root.end()) {
        problems.push_back(file + ": settings is missing (the template name and wiki page)");
        return;
    }
    if (!it->is_object()) {
        problems.push_back(file + ": settings should be an object");
        return;
    }
    const std::string where = file + ": settings";
    Text(*it, where, "templateName", settings.templateName, problems);
    Text(*it, where, "templateWikiVersionURL", settings.templateWikiVersionURL, problems);
    if (auto pages = it->find("knownClipSourcePages"); pages != it->end()) {
        if (!pages->is_object()) {
            problems.push_back(where + ".knownClipSourcePages should be an object of clip name to address");
            return;
        }
        // ordered_json iterates in the order of the file, so the clip pages are appended in the
        // order they were written there.
        for (const auto& [name, page] : pages->items()) {
            if (page.is_string())
                settings.knownClipSourcePages.emplace_back(name, page.get<std::string>());
            else
                problems.push_back(where + ".knownClipSourcePages." + name + " should be text");
        }
    }
}

}  // namespace

std::optional<BitbucketAsset> BitbucketAssetReader::Parse(const std::string& jsonText,
                                                          const std::string& fileName, Problems& problems) {
    BitbucketAsset asset;
    // The last argument turns exceptions off: malformed or empty text gives a discarded value,
    // tested next, instead of a throw. Well-formed JSON whose root is an array or a number is
    // refused by the same test.
    const Json root = Json::parse(jsonText, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        problems.push_back(fileName + ": not a JSON object");
        return std::nullopt;
    }
    ReadSettings(root, fileName, asset.settings, problems);
    // Handled here rather than through Text, which would join file and key with a dot; the message
    // keeps the "file: key" form of the other top-level keys.
    if (auto name = root.find("DeveloperFullName"); name != root.end()) {
        if (name->is_string())
            asset.DeveloperFullName = name->get<std::string>();
        else
            problems.push_back(fileName + ": DeveloperFullName should be text");
    }
    asset.FontAssetList = ReadCredits(root, fileName, "FontAssetList", problems);
    asset.BackgroundMusicAssetList = ReadCredits(root, fileName, "BackgroundMusicAssetList", problems);
    asset.SoundEffectsAssetList = ReadCredits(root, fileName, "SoundEffectsAssetList", problems);
    asset.ArtAndGeneralAssetList = ReadCredits(root, fileName, "ArtAndGeneralAssetList", problems);
    asset.DevelopmentLogList = ReadLog(root, fileName, problems);
    return asset;
}

// A failed read or a refused root adds its message before any other. CreditsReadmeCommand::Run
// relies on that when it quotes problems.front() as the reason for having no asset.
std::optional<BitbucketAsset> BitbucketAssetReader::Read(const std::string& path, Problems& problems) {
    std::string error;
    std::optional<std::string> text = engine::FileIO::ReadText(path, &error);
    if (!text) {
        problems.push_back(FileName(path) + ": " + error);
        return std::nullopt;
    }
    return Parse(*text, FileName(path), problems);
}

}  // namespace floe
