/*
 * Turns the game's record into JSON text and back, and puts it back to a new player's state.
 * WriteJson sends the fields through Writer, which appends straight to the caller's string;
 * SaveGameController runs it twice per save, the second time with the fresh digest in the last
 * field. FromJson goes the other way: it bounds the text, parses it into a tree, lets Reader copy
 * values over a record of defaults, then checks fields that depend on one another. A bad value
 * costs the player that value and leaves a note in `mends`, while nullopt means the text as a
 * whole is no record.
 */
#include "game/play/game_flow/SaveGameData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

#include "game/play/game_flow/SaveGameController.h"

namespace floe {

using Json = nlohmann::ordered_json;

// The fields are set first and the hook runs last, so whatever the hook reads or changes is the
// record after the reset. Without a controller instance or a hook, just the fields change.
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
    if (SaveGameController* save = SaveGameController::Instance())
        if (save->links().onReset) save->links().onReset();
}

namespace {

// The text nlohmann-json's dump(4) gives for the record, written straight into a kept buffer: a save
// happens at every pickup of a fish, and building the JSON tree for it took some 150 allocations.
class Writer {
  public:
    // Assigning rather than appending drops the text of the previous save. The string is held by
    // reference, so it must outlive the Writer, and the text is no complete JSON until Finish has
    // added the closing brace.
    explicit Writer(std::string& out) : _out(out) { _out.assign("{"); }
    void Finish() { _out.append("\n}"); }

    void Text(const char* key, const std::string& value) {
        Key(key);
        // Plain printable ASCII is written as it is; anything that needs escaping or UTF-8 checking
        // (rare: an edited file, an odd ad action) goes through the library.
        bool plain = true;
        // Bytes of a multi-byte UTF-8 character fail this test whichever way the platform signs
        // char: as negative values they are below 0x20, as unsigned ones above 0x7e.
        for (char c : value)
            if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') plain = false;
        if (plain) {
            _out.push_back('"');
            _out.append(value);
            _out.push_back('"');
        } else {
            // The replace handler puts U+FFFD in place of invalid UTF-8, where the library's
            // default would throw in the middle of a save. Valid non-ASCII characters stay as they
            // are, because the ensure-ASCII argument is false.
            _out.append(Json(value).dump(-1, ' ', false, Json::error_handler_t::replace));
        }
    }
    template <class Int>
    void Integer(const char* key, Int value) {
        Key(key);
        Number(value);
    }
    void Float(const char* key, float value) {
        Key(key);
        // JSON has no infinity or NaN. The null written instead is not a number to Reader::Float,
        // so the next load falls back to the field's default.
        if (!std::isfinite(value)) {
            _out.append("null");
            return;
        }
        char buffer[64];
        // Widened to double first, as the library stores its numbers, so the digits are those of
        // the double: 0.5f gives 0.5, but 0.1f gives 0.10000000149011612. Narrowing that back on
        // load yields the same float.
        char* end = nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value));
        _out.append(buffer, end);
    }
    void Bool(const char* key, bool value) {
        Key(key);
        _out.append(value ? "true" : "false");
    }
    // Puts one element on each line, eight spaces in, and the closing bracket at four; an empty
    // list stays on the key's line as []. Bools are told apart at compile time, since Number takes
    // integers.
    template <class List>
    void Array(const char* key, const List& list) {
        Key(key);
        if (list.empty()) {
            _out.append("[]");
            return;
        }
        _out.push_back('[');
        bool first = true;
        for (const auto& v : list) {
            _out.append(first ? "\n        " : ",\n        ");
            first = false;
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, bool>)
                _out.append(v ? "true" : "false");
            else
                Number(v);
        }
        _out.append("\n    ]");
    }

  private:
    // The separator goes before a key, not after a value, so no comma is left trailing at the end.
    // The key is appended unescaped and must therefore be plain text without quotes or
    // backslashes.
    void Key(const char* key) {
        _out.append(_first ? "\n    \"" : ",\n    \"");
        _first = false;
        _out.append(key);
        _out.append("\": ");
    }
    template <class Int>
    void Number(Int value) {
        // The longest 64-bit value, -9223372036854775808, takes 20 characters, so the conversion
        // cannot run out of room and its error code can be ignored.
        char buffer[24];
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
        (void)ec;
        _out.append(buffer, end);
    }

    std::string& _out;
    bool _first = true;
};

}  // namespace

std::string SaveGameData::ToJson() const {
    std::string text;
    WriteJson(text);
    return text;
}

// The digest covers the text up to the HashOfContents key, so a field written after that one would
// not be protected by it. A new field belongs before it, with a matching read in FromJson.
void SaveGameData::WriteJson(std::string& out) const {
    Writer w(out);
    w.Text("Version", Version);
    w.Integer("Score", Score);
    w.Integer("HighScore", HighScore);
    w.Integer("GamePlayCounter", GamePlayCounter);
    w.Array("GameOverScoreList", GameOverScoreList);
    w.Float("AlphaModifier", AlphaModifier);
    w.Bool("BackgroundMusicEnabled", BackgroundMusicEnabled);
    w.Bool("SoundEffectsEnabled", SoundEffectsEnabled);
    w.Float("BackgroundMusicVolume", BackgroundMusicVolume);
    w.Float("SoundEffectsVolume", SoundEffectsVolume);
    w.Bool("VibrateEnabled", VibrateEnabled);
    w.Bool("TutorialEnabled", TutorialEnabled);
    w.Array("CrossPromotionUsedPidList", CrossPromotionUsedPidList);
    w.Integer("AgeRangeType", static_cast<int32_t>(AgeRangeType));
    w.Bool("CCPAComplianceEnabled", CCPAComplianceEnabled);
    w.Bool("UIRateGameEnabled", UIRateGameEnabled);
    w.Integer("UIRateGameNextShowTime", UIRateGameNextShowTime);
    w.Integer("Coin", Coin);
    w.Integer("CurrentEquippedShopItem", CurrentEquippedShopItem);
    w.Array("OwnShopItemArray", OwnShopItemArray);
    w.Text("AdAction", AdAction);
    w.Text("HashOfContents", HashOfContents);
    w.Finish();
}

namespace {

// Copies typed values out of the parsed tree. A getter that finds its key missing or of the wrong
// type leaves `out` untouched, so the caller must have put the default there beforehand. The tree
// is held by reference and has to outlive the Reader; `mends` may be null, and then the notes are
// dropped.
class Reader {
  public:
    Reader(const Json& j, std::vector<std::string>* mends) : _j(j), _mends(mends) {}

    void Mend(const std::string& what) {
        if (_mends) _mends->push_back(what);
    }

    // The pointer leads into the tree and is null for a missing key, which has then been noted
    // already, so callers need not report it again.
    const Json* Get(const char* key) {
        auto it = _j.find(key);
        if (it == _j.end()) {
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
    // Writes `out` only on success. A number with a fraction or exponent, such as 5.0 or 1e2, is a
    // float to the parser and is refused even when its value is whole.
    template <class Int>
    bool IntegerValue(const Json& v, Int& out) {
        if (v.is_number_integer()) {
            // The parser keeps non-negative integers as unsigned, so they are compared as such:
            // 3000000000 for an int32_t exceeds 2147483647 and is refused instead of wrapping to a
            // negative number.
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
        // If the read fails, `out` still holds its default, which is expected to lie within 0..1,
        // so one bad value is not noted twice. A volume of 1.5 becomes 1 and -0.2 becomes 0.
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
        // Filled on the side and moved over at the end: one bad element gives up the whole list,
        // and `out` never holds half of it.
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
    const Json& _j;
    std::vector<std::string>* _mends;
};

// True when no bracket in `text` (outside strings) opens deeper than `maxDepth`.
bool NestingWithin(const std::string& text, int maxDepth) {
    // A record with its lists reaches depth 2; with a limit of 8, the ninth nested bracket ends
    // the scan. Kinds of bracket are not matched here, because the parser refuses a mismatch
    // itself.
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the character after a backslash, so an escaped quote does not end the string
            // and brackets behind it are still taken as text.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// A count the game only ever raises from 0.
void NotNegative(Reader& r, const char* key, int32_t& value) {
    if (value >= 0) return;
    r.Mend(std::string(key) + " " + std::to_string(value) + " is negative, using 0");
    value = 0;
}

}  // namespace

std::optional<SaveGameData> SaveGameData::FromJson(const std::string& text, std::vector<std::string>* mends) {
    if (text.size() > kMaxFileBytes || !NestingWithin(text, kMaxNesting)) return std::nullopt;
    // With exceptions switched off, a syntax error comes back as a discarded value, which the next
    // line turns into nullopt.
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
    // Read as a plain integer and cast after the range check, so the enum is never given a number
    // outside 0..3; a 4 in the file becomes 0.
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
    // This has to come before the ownership check further down, which uses the number as an index
    // into OwnShopItemArray.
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
            // Starts as all false, so a short list leaves the remaining items not owned, and
            // entries past the end of the shop are ignored. One entry that is not a bool discards
            // the list, and the default ownership stays.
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
    // Taken over as it stands. LoadGame compares it with a digest of the file's own text, so
    // mending values here does not make an intact file look altered.
    r.Text("HashOfContents", d.HashOfContents);

    NotNegative(r, "Score", d.Score);
    NotNegative(r, "HighScore", d.HighScore);
    NotNegative(r, "GamePlayCounter", d.GamePlayCounter);
    NotNegative(r, "Coin", d.Coin);
    if (d.GameOverScoreList.size() > kMaxGameOverScores) {
        r.Mend("GameOverScoreList holds " + std::to_string(d.GameOverScoreList.size()) +
               " scores; keeping the newest " + std::to_string(kMaxGameOverScores));
        d.GameOverScoreList.resize(kMaxGameOverScores);  // the newest score is at the front
    }
    // Needs both the item number and the ownership list in their final state. If the list was
    // discarded above, the default one owns just item 0, so another equipped item falls back to 0
    // as well.
    if (!d.OwnShopItemArray[static_cast<size_t>(d.CurrentEquippedShopItem)]) {
        r.Mend("CurrentEquippedShopItem " + std::to_string(d.CurrentEquippedShopItem) +
               " is not owned, using 0");
        d.CurrentEquippedShopItem = 0;
        d.OwnShopItemArray[0] = true;  // every player has the first scarf from the start
    }
    if (d.AdAction.size() > kMaxAdActionLength) {
        r.Mend("AdAction of " + std::to_string(d.AdAction.size()) +
               " characters is no feed action, using none");
        d.AdAction.clear();
    }
    return d;
}

}  // namespace floe
