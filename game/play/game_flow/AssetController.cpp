/*
 * Turns four JSON data files into the tables the game looks things up in. Awake runs one reader
 * per file; the readers share ReadObject for the file and Field for single values, and they add
 * messages to a common list instead of stopping, which Awake logs at the end. Enemies, shop items
 * and the enemy sprite fall back to built-in values, while audio entries that are missing are left
 * out. Enemy and ShopItem serve the tables later and fill in an entry that is not there.
 */
#include "game/play/game_flow/AssetController.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <type_traits>

#include "engine/platform/Application.h"
#include "engine/platform/FileIO.h"
#include "game/kit/diagnostics/Debug.h"

namespace floe {

namespace {

using Json = nlohmann::json;

// Shortens a path to its last part for the messages; a path without a slash is returned whole.
std::string FileName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Parses a data file into an object, or reports why not.
bool ReadObject(const std::string& path, Json& out, std::vector<std::string>& problems) {
    std::string error;
    std::optional<std::string> text = engine::FileIO::ReadText(path, &error);
    if (!text) {
        problems.push_back(FileName(path) + ": " + error);
        return false;
    }
    // With exceptions turned off, a syntax error gives a discarded value, which the next check
    // catches.
    out = Json::parse(*text, nullptr, false);
    // An array or a plain value as the root is refused too, because the readers look up their
    // entries by name.
    if (out.is_discarded() || !out.is_object()) {
        problems.push_back(FileName(path) + ": not a JSON object");
        return false;
    }
    return true;
}

// Takes six or eight hex digits with or without a leading '#', and leaves `out` untouched on
// failure. "E5484D" gives 229, 72 and 77, each divided by 255, with alpha 1; eight digits carry
// their own alpha.
bool ParseHexColor(const std::string& hex, engine::Color& out) {
    std::string h = hex.rfind('#', 0) == 0 ? hex.substr(1) : hex;
    if (h.size() != 6 && h.size() != 8) return false;
    // Checking each digit first matters because stoi throws on text with no number and stops
    // silently at the first bad character. The cast keeps negative char values out of isxdigit,
    // where they are undefined.
    for (char c : h)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    auto byte = [&](size_t i) { return static_cast<float>(std::stoi(h.substr(i, 2), nullptr, 16)) / 255.0f; };
    out = {byte(0), byte(2), byte(4), h.size() == 8 ? byte(6) : 1.0f};
    return true;
}

// Reads `key` of `obj` into `out` when present and of the right kind; otherwise notes the problem.
template <class T>
void Field(const Json& obj, const std::string& where, const char* key, T& out,
           std::vector<std::string>& problems) {
    auto it = obj.find(key);
    if (it == obj.end()) {
        problems.push_back(where + "." + key + " is missing");
        return;
    }
    // The type of `out` picks the test. A float accepts any JSON number, but an int32_t only an
    // integer, so 9.5 is refused as a price. On a mismatch `out` keeps the value the caller put
    // there, which is how defaults survive.
    if constexpr (std::is_same_v<T, std::string>) {
        if (it->is_string()) {
            out = it->template get<std::string>();
            return;
        }
    } else if constexpr (std::is_same_v<T, float>) {
        if (it->is_number()) {
            out = it->template get<float>();
            return;
        }
    } else if constexpr (std::is_same_v<T, int32_t>) {
        if (it->is_number_integer()) {
            out = it->template get<int32_t>();
            return;
        }
    }
    problems.push_back(where + "." + key + " has a value of the wrong kind");
}

// Built on first use and shared by the reader, the speed check and Enemy. Each kind listed in
// EnemyType's reading loop needs an entry, since a lookup with at() throws without one.
const std::map<EnemyType, EnemyData>& DefaultEnemies() {
    static const std::map<EnemyType, EnemyData> defaults = {
        {EnemyType::Kamikaze, {2.4f, 0, engine::Color::FromRgb(0xE5484D)}},
        {EnemyType::Soldier, {1.8f, 5, engine::Color::FromRgb(0x4CAF6A)}},
        {EnemyType::Slider, {1.5f, 5, engine::Color::FromRgb(0x9B6BD6)}},
    };
    return defaults;
}

}  // namespace

void AssetController::Awake() {
    // When the claim fails, no file is read and the tables stay as they were.
    if (!ClaimInstance()) return;
    const std::string& folder = engine::Application::dataPath();
    std::vector<std::string> problems;
    EnemyAsset = ReadEnemyAsset(folder + "/" + _def.enemyAssetFile, problems);
    ShopItemAsset = ReadShopItemAsset(folder + "/" + _def.shopItemAssetFile, problems);
    SpriteAsset = ReadSpriteAsset(folder + "/" + _def.spriteAssetFile, problems);
    AudioAsset = ReadAudioAsset(folder + "/" + _def.audioAssetFile, problems);
    // Logged only after the four files are read, so one bad file does not hide the problems of the
    // others.
    for (const std::string& p : problems)
        Debug::LogError("AssetController - " + p);
}

// A missing kind is stored with its default, so the error is logged only on the first request for
// it.
const EnemyData& AssetController::Enemy(EnemyType type) {
    auto it = EnemyAsset.EnemyDictionary.find(type);
    if (it != EnemyAsset.EnemyDictionary.end()) return it->second;
    Debug::LogError("AssetController - no penguin kind " + std::string(ToString(type)) +
                    "; using the default");
    EnemyAsset.EnemyDictionary[type] = DefaultEnemies().at(type);
    return EnemyAsset.EnemyDictionary[type];
}

const ShopItemData& AssetController::ShopItem(ShopItemType type) {
    auto it = ShopItemAsset.ShopItemDictionary.find(type);
    if (it != ShopItemAsset.ShopItemDictionary.end()) return it->second;
    Debug::LogError("AssetController - no shop item " + ShopItemName(type) + "; using an empty one");
    // Creates the entry in the table and fills it in place, so the next request finds it and logs
    // nothing.
    ShopItemData& d = ShopItemAsset.ShopItemDictionary[type];
    d.Title = ShopItemName(type);
    d.Price = 999999;  // nobody buys an item the data forgot
    d.Sprite = engine::Sprite::Load("ui/panel.svg");
    d.GameSprite = engine::Sprite::Load("world/player_scarf.svg");
    return d;
}

EnemyAsset AssetController::ReadEnemyAsset(const std::string& path, std::vector<std::string>& problems) {
    // The qualified name is needed because inside the class the plain name means the member, not
    // the type.
    floe::EnemyAsset asset;
    // Starting from the defaults means an unreadable file, a missing kind or a missing field each
    // leaves the built-in values standing.
    asset.EnemyDictionary = DefaultEnemies();
    Json j;
    if (!ReadObject(path, j, problems)) return asset;
    const std::string file = FileName(path);
    for (EnemyType type : {EnemyType::Kamikaze, EnemyType::Soldier, EnemyType::Slider}) {
        const std::string name(ToString(type));
        auto it = j.find(name);
        if (it == j.end() || !it->is_object()) {
            problems.push_back(file + ": " + name + " is missing; using the built-in kind");
            continue;
        }
        EnemyData& d = asset.EnemyDictionary[type];
        const std::string where = file + ": " + name;
        Field(*it, where, "MoveSpeed", d.MoveSpeed, problems);
        Field(*it, where, "AttackCooldown", d.AttackCooldown, problems);
        std::string hair;
        Field(*it, where, "HairColor", hair, problems);
        // An empty text is skipped, because Field has already noted a missing or wrong value and a
        // second message would only repeat it.
        if (!hair.empty() && !ParseHexColor(hair, d.HairColor))
            problems.push_back(where + ".HairColor '" + hair + "' is not a colour like \"E5484D\"");
        // Zero is accepted; only a speed below zero goes back to the built-in one.
        if (d.MoveSpeed < 0) {
            problems.push_back(where + ".MoveSpeed is negative; using the built-in speed");
            d.MoveSpeed = DefaultEnemies().at(type).MoveSpeed;
        }
    }
    return asset;
}

ShopItemAsset AssetController::ReadShopItemAsset(const std::string& path,
                                                 std::vector<std::string>& problems) {
    floe::ShopItemAsset asset;
    Json j;
    bool ok = ReadObject(path, j, problems);
    const std::string file = FileName(path);
    // Goes through all the items even when the file could not be read, so each one gets an entry
    // with at least its fallback values.
    for (int i = 0; i < kShopItemCount; ++i) {
        ShopItemType type = ShopItemFromIndex(i);
        const std::string name = ShopItemName(type);
        ShopItemData d;
        d.Title = name;
        // Until the file says otherwise, the first item is free and the others carry the price
        // that keeps them from being bought.
        d.Price = i == 0 ? 0 : 999999;
        std::string sprite = "ui/panel.svg", gameSprite = "world/player_scarf.svg";
        // With no parsed object there is nothing to search; `ok` is tested first below, so the
        // iterator is not used then.
        auto it = ok ? j.find(name) : j.end();
        if (!ok || it == j.end() || !it->is_object()) {
            // Reported only for a file that was read; otherwise ReadObject has already given the
            // cause, and a line per item would bury it.
            if (ok) problems.push_back(file + ": " + name + " is missing");
        } else {
            const std::string where = file + ": " + name;
            Field(*it, where, "Title", d.Title, problems);
            Field(*it, where, "Sprite", sprite, problems);
            Field(*it, where, "GameSprite", gameSprite, problems);
            Field(*it, where, "Price", d.Price, problems);
            if (d.Price < 0) {
                problems.push_back(where + ".Price is negative; the item is not for sale");
                d.Price = 999999;
            }
            // The position is optional: if it is absent or not three numbers, the record keeps its
            // own default and no problem is noted.
            if (auto pos = it->find("GameObjectPosition"); pos != it->end() && pos->is_array() &&
                                                           pos->size() == 3 && (*pos)[0].is_number() &&
                                                           (*pos)[1].is_number() && (*pos)[2].is_number())
                d.GameObjectPosition = {(*pos)[0].get<float>(), (*pos)[1].get<float>(),
                                        (*pos)[2].get<float>()};
        }
        // Loaded after the fields are read, so each sprite is requested once, from the file's path
        // or from the fallback.
        d.Sprite = engine::Sprite::Load(sprite);
        d.GameSprite = engine::Sprite::Load(gameSprite);
        asset.ShopItemDictionary[type] = std::move(d);
    }
    return asset;
}

SpriteAsset AssetController::ReadSpriteAsset(const std::string& path, std::vector<std::string>& problems) {
    floe::SpriteAsset asset;
    // Stays in use when the file or its field cannot be read, so a sprite is requested in either
    // case.
    std::string enemy = "world/penguin_body_upright.svg";
    Json j;
    if (ReadObject(path, j, problems)) Field(j, FileName(path), "EnemySprite", enemy, problems);
    asset.EnemySprite = engine::Sprite::Load(enemy);
    return asset;
}

namespace {

// Serves music and effects alike; Record has to offer Volume, PitchRange and AudioClip. Bad
// numbers are noted and replaced, so the record that comes back can still be used.
template <class Record>
Record ReadPlayRecord(const Json& obj, const std::string& where, std::vector<std::string>& problems) {
    Record r;
    std::string clip;
    Field(obj, where, "clip", clip, problems);
    float pitchMin = 1, pitchMax = 1;
    Field(obj, where, "volume", r.Volume, problems);
    Field(obj, where, "pitchMin", pitchMin, problems);
    Field(obj, where, "pitchMax", pitchMax, problems);
    if (r.Volume < 0 || r.Volume > 1) {
        problems.push_back(where + ".volume must lie in 0-1; using 1");
        r.Volume = 1;
    }
    // The two limits are judged together, after defaults are applied. A pitchMin of 1.2 with no
    // pitchMax leaves the maximum at 1, which is below the minimum, so both become 1.
    if (pitchMin <= 0 || pitchMax < pitchMin) {
        problems.push_back(where + ": the pitch range must be above 0 with min <= max; using 1-1");
        pitchMin = pitchMax = 1;
    }
    r.PitchRange = {pitchMin, pitchMax};
    // Clips are found under the assets folder, unlike the data files, which come from the data
    // folder. Without a name the record keeps its default clip.
    if (!clip.empty()) r.AudioClip = engine::AudioClip::Load(engine::Application::assetsPath() + "/" + clip);
    return r;
}

}  // namespace

AudioAsset AssetController::ReadAudioAsset(const std::string& path, std::vector<std::string>& problems) {
    floe::AudioAsset asset;
    Json j;
    // There is no built-in audio, so an unreadable file gives empty tables; AudioController then
    // finds no record and plays nothing.
    if (!ReadObject(path, j, problems)) return asset;
    const std::string file = FileName(path);
    // Returns a pointer into `j`, valid while `j` lives unchanged. Null means the section is
    // missing, and it is then skipped with one message instead of one for each entry.
    auto section = [&](const char* key) -> const Json* {
        auto it = j.find(key);
        if (it == j.end() || !it->is_object()) {
            problems.push_back(file + ": " + key + " is missing");
            return nullptr;
        }
        return &*it;
    };
    if (const Json* music = section("BackgroundMusic")) {
        for (BackgroundMusicType t :
             {BackgroundMusicType::BackgroundMusic1, BackgroundMusicType::BackgroundMusic2}) {
            const std::string name(ToString(t));
            auto it = music->find(name);
            if (it == music->end() || !it->is_object()) {
                problems.push_back(file + ": BackgroundMusic." + name + " is missing");
                // A missing track gets no entry at all, so the table may hold fewer tracks than
                // there are names.
                continue;
            }
            asset.BackgroundMusicDictionary[t] =
                ReadPlayRecord<BackgroundMusicData>(*it, file + ": BackgroundMusic." + name, problems);
        }
    }
    if (const Json* effects = section("SoundEffects")) {
        // Relies on the effect enum's values running from 0 to kSoundEffectCount - 1; the name of
        // each value is its key in the file.
        for (int i = 0; i < kSoundEffectCount; ++i) {
            auto t = static_cast<SoundEffectType>(i);
            const std::string name(ToString(t));
            auto it = effects->find(name);
            if (it == effects->end() || !it->is_object()) {
                problems.push_back(file + ": SoundEffects." + name + " is missing");
                continue;
            }
            asset.SoundEffectDictionary[t] =
                ReadPlayRecord<SoundEffectData>(*it, file + ": SoundEffects." + name, problems);
        }
    }
    return asset;
}

}  // namespace floe
