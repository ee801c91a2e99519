#include "game_flow/SaveGameData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

#include "ui/UIShop.h"

namespace floe {

using Json = nlohmann::ordered_json;

void SaveGameData::ResetGame() {
    Score = 0;
    HighScore = 0;
    GamePlayCounter = 0;
    GameOverScoreList.clear();
    AlphaModifier = 0;
    BackgroundMusicEnabled = true;
    SoundEffectsEnabled = true;
    BackgroundMusicVolume = 1;
    SoundEffectsVolume = 1;
    VibrateEnabled = true;
    TutorialEnabled = true;
    CrossPromotionUsedPidList.clear();
    AgeRangeType = floe::AgeRangeType::None;
    CCPAComplianceEnabled = false;
    Coin = 0;
    CurrentEquippedShopItem = 0;
    OwnShopItemArray = DefaultOwnership();
    // The player wears the starter item again.
    if (UIShop* shop = UIShop::Current()) shop->EquipShopItem();
}

std::string SaveGameData::ToJson() const {
    Json j;
    j["Version"] = Version;
    j["Score"] = Score;
    j["HighScore"] = HighScore;
    j["GamePlayCounter"] = GamePlayCounter;
    j["GameOverScoreList"] = GameOverScoreList;
    j["AlphaModifier"] = AlphaModifier;
    j["BackgroundMusicEnabled"] = BackgroundMusicEnabled;
    j["SoundEffectsEnabled"] = SoundEffectsEnabled;
    j["BackgroundMusicVolume"] = BackgroundMusicVolume;
    j["SoundEffectsVolume"] = SoundEffectsVolume;
    j["VibrateEnabled"] = VibrateEnabled;
    j["TutorialEnabled"] = TutorialEnabled;
    j["CrossPromotionUsedPidList"] = CrossPromotionUsedPidList;
    j["AgeRangeType"] = static_cast<int32_t>(AgeRangeType);
    j["CCPAComplianceEnabled"] = CCPAComplianceEnabled;
    j["UIRateGameEnabled"] = UIRateGameEnabled;
    j["UIRateGameNextShowTime"] = UIRateGameNextShowTime;
    j["Coin"] = Coin;
    j["CurrentEquippedShopItem"] = CurrentEquippedShopItem;
    j["OwnShopItemArray"] = OwnShopItemArray;
    j["AdAction"] = AdAction;
    j["HashOfContents"] = HashOfContents;
    // Invalid UTF-8 in a text (an edited file) is written as U+FFFD rather than failing the save.
    return j.dump(4, ' ', false, Json::error_handler_t::replace);
}

namespace {

class Reader {
  public:
    Reader(const Json& j, std::vector<std::string>* mends) : j_(j), mends_(mends) {}

    void Mend(const std::string& what) {
        if (mends_) mends_->push_back(what);
    }

    const Json* Get(const char* key) {
        auto it = j_.find(key);
        if (it == j_.end()) {
            Mend(std::string("missing key ") + key + ", using the default");
            return nullptr;
        }
        return &*it;
    }
    void WrongType(const char* key) {
        Mend(std::string("key ") + key + " has the wrong type, using the default");
    }

    void Text(const char* key, std::string& out) {
        if (const Json* v = Get(key)) {
            if (v->is_string())
                out = v->get<std::string>();
            else
                WrongType(key);
        }
    }
    template <class Int>
    bool IntegerValue(const Json& v, Int& out) {
        if (v.is_number_integer()) {
            if (v.is_number_unsigned()) {
                auto u = v.get<uint64_t>();
                if (u > static_cast<uint64_t>(std::numeric_limits<Int>::max())) return false;
                out = static_cast<Int>(u);
                return true;
            }
            auto s = v.get<int64_t>();
            if (s < static_cast<int64_t>(std::numeric_limits<Int>::min()) ||
                s > static_cast<int64_t>(std::numeric_limits<Int>::max()))
                return false;
            out = static_cast<Int>(s);
            return true;
        }
        return false;
    }
    template <class Int>
    void Integer(const char* key, Int& out) {
        if (const Json* v = Get(key)) {
            Int value{};
            if (IntegerValue(*v, value))
                out = value;
            else
                WrongType(key);
        }
    }
    void Float(const char* key, float& out) {
        if (const Json* v = Get(key)) {
            // A number past a float's range would become infinity, which JSON cannot hold on the next save.
            // Compared as a double: converting it first is undefined, and optimised builds assume it fits.
            const double value = v->is_number() ? v->get<double>() : 0.0;
            if (v->is_number() && std::fabs(value) <= std::numeric_limits<float>::max())
                out = static_cast<float>(value);
            else
                WrongType(key);
        }
    }
    // Volumes go to the mixer as decibels of volume^e: outside 0..1 that is a blast or not a number.
    void Volume(const char* key, float& out) {
        Float(key, out);
        if (out < 0 || out > 1) {
            Mend(std::string(key) + " " + std::to_string(out) + " is outside 0..1, clamped");
            out = std::clamp(out, 0.0f, 1.0f);
        }
    }
    void Bool(const char* key, bool& out) {
        if (const Json* v = Get(key)) {
            if (v->is_boolean())
                out = v->get<bool>();
            else
                WrongType(key);
        }
    }
    void IntList(const char* key, std::vector<int32_t>& out) {
        const Json* v = Get(key);
        if (!v) return;
        if (!v->is_array()) {
            WrongType(key);
            return;
        }
        std::vector<int32_t> list;
        for (const Json& e : *v) {
            int32_t value = 0;
            if (!IntegerValue(e, value)) {
                WrongType(key);
                return;
            }
            list.push_back(value);
        }
        out = std::move(list);
    }

  private:
    const Json& j_;
    std::vector<std::string>* mends_;
};

}  // namespace

std::optional<SaveGameData> SaveGameData::FromJson(const std::string& text, std::vector<std::string>* mends) {
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    SaveGameData d;
    Reader r(j, mends);
    r.Text("Version", d.Version);
    r.Integer("Score", d.Score);
    r.Integer("HighScore", d.HighScore);
    r.Integer("GamePlayCounter", d.GamePlayCounter);
    r.IntList("GameOverScoreList", d.GameOverScoreList);
    r.Float("AlphaModifier", d.AlphaModifier);
    r.Bool("BackgroundMusicEnabled", d.BackgroundMusicEnabled);
    r.Bool("SoundEffectsEnabled", d.SoundEffectsEnabled);
    r.Volume("BackgroundMusicVolume", d.BackgroundMusicVolume);
    r.Volume("SoundEffectsVolume", d.SoundEffectsVolume);
    r.Bool("VibrateEnabled", d.VibrateEnabled);
    r.Bool("TutorialEnabled", d.TutorialEnabled);
    r.IntList("CrossPromotionUsedPidList", d.CrossPromotionUsedPidList);
    int32_t age = 0;
    r.Integer("AgeRangeType", age);
    if (age < 0 || age > 3) {
        r.Mend("AgeRangeType " + std::to_string(age) + " is not an age range, using None");
        age = 0;
    }
    d.AgeRangeType = static_cast<floe::AgeRangeType>(age);
    r.Bool("CCPAComplianceEnabled", d.CCPAComplianceEnabled);
    r.Bool("UIRateGameEnabled", d.UIRateGameEnabled);
    r.Integer("UIRateGameNextShowTime", d.UIRateGameNextShowTime);
    r.Integer("Coin", d.Coin);
    r.Integer("CurrentEquippedShopItem", d.CurrentEquippedShopItem);
    if (d.CurrentEquippedShopItem < 0 || d.CurrentEquippedShopItem >= kShopItemCount) {
        r.Mend("CurrentEquippedShopItem " + std::to_string(d.CurrentEquippedShopItem) +
               " is not a shop item, using 0");
        d.CurrentEquippedShopItem = 0;
    }
    if (const Json* own = r.Get("OwnShopItemArray")) {
        if (!own->is_array()) {
            r.WrongType("OwnShopItemArray");
        } else {
            if (own->size() != static_cast<size_t>(kShopItemCount))
                r.Mend("OwnShopItemArray holds " + std::to_string(own->size()) + " entries instead of " +
                       std::to_string(kShopItemCount) + "; missing entries are not owned");
            std::array<bool, kShopItemCount> owned{};
            bool typed = true;
            for (size_t i = 0; i < own->size() && i < owned.size(); ++i) {
                if (!(*own)[i].is_boolean()) {
                    typed = false;
                    break;
                }
                owned[i] = (*own)[i].get<bool>();
            }
            if (typed)
                d.OwnShopItemArray = owned;
            else
                r.WrongType("OwnShopItemArray");
        }
    }
    r.Text("AdAction", d.AdAction);
    r.Text("HashOfContents", d.HashOfContents);
    return d;
}

}  // namespace floe
