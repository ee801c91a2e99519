#pragma once
// The designer-edited data the game looks things up in: penguin kinds, shop items and the lone enemy
// sprite. Each is a JSON file under the game's data folder, read once by the AssetController.

#include <array>
#include <map>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "game/kit/types/GameEnums.h"

namespace engine {
class AudioMixerGroup;
class Prefab;
}  // namespace engine

namespace floe {

struct EnemyData {
    float MoveSpeed = 2;       // units per second
    float AttackCooldown = 5;  // seconds; kept for designers, the throw rhythm is fixed by the penguin
    engine::Color HairColor = engine::Color::White();
};

struct EnemyAsset {
    std::map<EnemyType, EnemyData> EnemyDictionary;
};

enum class ShopItemDisplayType : int32_t { Default = 0, Custom = 1 };

struct ShopItemData {
    std::string Title;
    engine::SpritePtr Sprite;      // the card picture
    engine::SpritePtr GameSprite;  // the scarf worn in play
    const engine::Prefab* GameObjectPrefab = nullptr;
    engine::Vector3 GameObjectPosition{};
    int32_t Price = 0;
    ShopItemDisplayType _shopItemDisplayType = ShopItemDisplayType::Default;

    void SetShopItemType(ShopItemDisplayType shopItemDisplayType) {
        _shopItemDisplayType = shopItemDisplayType;
    }
};

struct ShopItemAsset {
    std::map<ShopItemType, ShopItemData> ShopItemDictionary;
};

// How one music track or sound effect is played.
struct BackgroundMusicData {
    engine::AudioClipPtr AudioClip;
    float Volume = 1;
    engine::Vector2 PitchRange{1, 1};  // a pitch is drawn from [min, max] each time the record is used
    engine::AudioMixerGroup* AudioMixerGroup = nullptr;
};
struct SoundEffectData {
    engine::AudioClipPtr AudioClip;
    float Volume = 1;
    engine::Vector2 PitchRange{1, 1};
    engine::AudioMixerGroup* AudioMixerGroup = nullptr;
};

struct AudioAsset {
    std::map<BackgroundMusicType, BackgroundMusicData> BackgroundMusicDictionary;
    std::map<SoundEffectType, SoundEffectData> SoundEffectDictionary;
};

struct SpriteAsset {
    engine::SpritePtr EnemySprite;
};

}  // namespace floe
