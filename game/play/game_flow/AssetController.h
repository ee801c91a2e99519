#pragma once
// Holds the game's data assets for the whole run. Each asset is read from its JSON file when the
// controller is created and checked as it is read: a missing file or key, or a value of the wrong kind,
// gives one log line naming the file and the key, and the built-in default for that entry.

#include <string>
#include <vector>

#include "engine/core/Singleton.h"
#include "game/play/game_flow/DataAssets.h"

namespace floe {

class AssetController final : public engine::Singleton<AssetController> {
  public:
    struct Def {
        // File names under the game's data folder.
        std::string enemyAssetFile = "enemies.json";
        std::string shopItemAssetFile = "shop_items.json";
        std::string spriteAssetFile = "sprites.json";
        std::string audioAssetFile = "audio.json";
    };
    AssetController() = default;
    explicit AssetController(Def def) : _def(std::move(def)) {}

    floe::EnemyAsset EnemyAsset;
    floe::ShopItemAsset ShopItemAsset;
    floe::SpriteAsset SpriteAsset;
    floe::AudioAsset AudioAsset;

    // The entry, or the built-in default (logged once) when the data lacks it.
    const EnemyData& Enemy(EnemyType type);
    const ShopItemData& ShopItem(ShopItemType type);

    // Readers used on creation; public so tests and tools can check a file on its own.
    static floe::EnemyAsset ReadEnemyAsset(const std::string& path, std::vector<std::string>& problems);
    static floe::ShopItemAsset ReadShopItemAsset(const std::string& path, std::vector<std::string>& problems);
    static floe::SpriteAsset ReadSpriteAsset(const std::string& path, std::vector<std::string>& problems);
    // Clip paths are relative to the assets folder.
    static floe::AudioAsset ReadAudioAsset(const std::string& path, std::vector<std::string>& problems);

  protected:
    void Awake() override;

  private:
    Def _def;
};

}  // namespace floe
