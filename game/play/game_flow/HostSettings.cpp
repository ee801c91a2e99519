/*
 * Fills the host settings from JSON in layers: built-in values, then the shipped file, then an
 * optional override. Load calls Apply for each file on a local HostSettings, and Apply finds each
 * key's setter in the Setters table, which checks the value's kind before storing it. Failure is
 * reported as a returned message, and an empty string means success. Current() is replaced only
 * after every layer went through, so a failed load leaves the previous settings in use.
 */
#include "game/play/game_flow/HostSettings.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <functional>
#include <map>

#include "engine/platform/FileIO.h"

namespace floe {

// Made at the first call and shared from then on. Load assigns into this same object, so
// references stay valid, but values already derived from it, such as GameController's store
// addresses, do not follow.
HostSettings& HostSettings::Current() {
    static HostSettings settings;
    return settings;
}

namespace {

using Json = nlohmann::json;
using Setter = std::function<bool(const Json&, HostSettings&)>;

// Takes a pointer to a member, so one function serves every string setting. The setter returns
// false without writing when the kind is wrong, and Apply turns that into its error.
Setter Text(std::string HostSettings::*field) {
    return [field](const Json& v, HostSettings& s) {
        if (!v.is_string()) return false;
        s.*field = v.get<std::string>();
        return true;
    };
}
Setter Flag(bool HostSettings::*field) {
    return [field](const Json& v, HostSettings& s) {
        if (!v.is_boolean()) return false;
        s.*field = v.get<bool>();
        return true;
    };
}
Setter Number(float HostSettings::*field) {
    return [field](const Json& v, HostSettings& s) {
        // is_number() has to come first, as get<double>() throws on a string. Zero and whole
        // numbers pass, so 2 is stored as 2.0f, while -0.5 and \"2\" are refused.
        if (!v.is_number() || v.get<double>() < 0) return false;
        s.*field = v.get<float>();
        return true;
    };
}

// Lists every key a file may set: a new field of HostSettings without an entry here is reported by
// Apply as unknown and ignored.
const std::map<std::string, Setter>& Setters() {
    static const std::map<std::string, Setter> setters = {
        {"feedBaseURL", Text(&HostSettings::feedBaseURL)},
        {"aesKey",
         [](const Json& v, HostSettings& s) {
             if (!v.is_string()) return false;
             std::string key = v.get<std::string>();
             // Counts bytes, so 31 or 33 are refused, as is a key with a space or hyphen in it.
             if (key.size() != 32) return false;
             for (char c : key)
                 if (!std::isalnum(static_cast<unsigned char>(c))) return false;
             s.aesKey = key;
             return true;
         }},
        {"aesIvBase64", Text(&HostSettings::aesIvBase64)},
        {"androidMireloId",
         [](const Json& v, HostSettings& s) {
             // The parser reads 5.0 as a floating-point number, so it is refused where 5 is
             // accepted.
             if (!v.is_number_integer()) return false;
             s.androidMireloId = v.get<int>();
             return true;
         }},
        {"privacyPolicyURL", Text(&HostSettings::privacyPolicyURL)},
        {"noWifiBannerURL", Text(&HostSettings::noWifiBannerURL)},
        {"androidStoreBaseURL", Text(&HostSettings::androidStoreBaseURL)},
        {"iosStoreBaseURL", Text(&HostSettings::iosStoreBaseURL)},
        {"buildType",
         [](const Json& v, HostSettings& s) {
             if (!v.is_string()) return false;
             const std::string t = v.get<std::string>();
             // Matched by exact case: \"debugbuild\" is an error, not a fallback to some default.
             if (t == "DebugBuild")
                 s.buildType = BuildType::DebugBuild;
             else if (t == "QABuild")
                 s.buildType = BuildType::QABuild;
             else if (t == "PublishBuild")
                 s.buildType = BuildType::PublishBuild;
             else
                 return false;
             return true;
         }},
        {"adsInitializationFails", Flag(&HostSettings::adsInitializationFails)},
        {"adsLoadResult",
         [](const Json& v, HostSettings& s) {
             if (!v.is_string()) return false;
             const std::string r = v.get<std::string>();
             if (r != "ok" && r != "fail" && r != "noFill") return false;
             s.adsLoadResult = r;
             return true;
         }},
        {"adsShowFails", Flag(&HostSettings::adsShowFails)},
        {"adsDelaySeconds", Number(&HostSettings::adsDelaySeconds)},
        {"adsVideoSeconds", Number(&HostSettings::adsVideoSeconds)},
    };
    return setters;
}

}  // namespace

std::string HostSettings::Apply(const std::string& jsonText, const std::string& fileName, HostSettings& into,
                                std::vector<std::string>* warnings) {
    // The false turns exceptions off: bad text gives a discarded value, tested next, instead of a
    // throw.
    Json j = Json::parse(jsonText, nullptr, false);
    if (j.is_discarded()) return fileName + " is not valid JSON";
    if (!j.is_object()) return fileName + " must hold a JSON object of settings";
    // Settings are applied to a copy, so when the third value of a file is bad, the two before it
    // do not reach `into`.
    HostSettings next = into;
    // Unknown keys are said once, with a count and the first few names: a file of a million keys must
    // not print a million lines.
    constexpr size_t kNamesShown = 3;
    constexpr size_t kNameChars = 40;
    size_t unknown = 0;
    std::string names;
    for (auto it = j.begin(); it != j.end(); ++it) {
        auto setter = Setters().find(it.key());
        if (setter == Setters().end()) {
            // Counts each unknown key but names only the first three: five of them give \"5
            // unknown settings 'a', 'b', 'c' and 2 more ignored\".
            if (unknown++ < kNamesShown) {
                if (!names.empty()) names += ", ";
                names += "'" + it.key().substr(0, kNameChars) + (it.key().size() > kNameChars ? "...'" : "'");
            }
            continue;
        }
        // One bad value rejects the whole file, and this return comes before the unknown keys are
        // reported.
        if (!setter->second(it.value(), next))
            return fileName + ": setting '" + it.key() +
                   "' has a value of the wrong kind: " + it.value().dump();
    }
    if (unknown > 0 && warnings) {
        std::string line = fileName + ": " + std::to_string(unknown) + " unknown setting" +
                           (unknown == 1 ? " " : "s ") + names;
        if (unknown > kNamesShown) line += " and " + std::to_string(unknown - kNamesShown) + " more";
        warnings->push_back(line + " ignored");
    }
    into = next;
    return "";
}

std::string HostSettings::Load(const std::string& shippedPath, const std::string& overridePath,
                               std::vector<std::string>* warnings) {
    HostSettings s;
    std::string error;
    // A shipped file that cannot be read only warns and leaves the built-in values, but one that
    // is read and found wrong ends the load.
    if (std::optional<std::string> text = engine::FileIO::ReadText(shippedPath, &error)) {
        if (std::string e = Apply(*text, shippedPath, s, warnings); !e.empty()) return e;
    } else if (warnings) {
        warnings->push_back(error + "; using the built-in settings");
    }
    if (!overridePath.empty()) {
        std::optional<std::string> text = engine::FileIO::ReadText(overridePath, &error);
        // An override was asked for by path, so failing to read it is an error, unlike with the
        // shipped file. Keys it leaves out keep their shipped values: with adsVideoSeconds 5
        // shipped and 2 here, the result is 2.
        if (!text) return error;
        if (std::string e = Apply(*text, overridePath, s, warnings); !e.empty()) return e;
    }
    Current() = s;
    return "";
}

}  // namespace floe
