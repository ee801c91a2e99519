#pragma once
// Game-wide settings and the operations on the player's money and score: every coin change is saved at
// once and the on-screen counters count to the new value. Also pauses and resumes through the time
// scale, shakes the camera one shake at a time, vibrates when the player allows it, builds the store
// pages for rating the game, and shows pooled popups over world objects.

#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Singleton.h"
#include "engine/render/Sprite.h"
#include "game/kit/types/GameEnums.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace floe {

class GameController final : public engine::Singleton<GameController> {
  public:
    using BuildType = floe::BuildType;
    enum class TargetFrameRateType : int32_t {
        Uncapped = 0,
        ThirtyFramesPerSecond = 1,
        SixtyFramesPerSecond = 2
    };
    enum class CurrencyColorType : int32_t { MatchCurrencyTextColor = 0, SetToColor = 1 };
    enum class CurrencyRewardVideoAdRewardAmountType : int32_t {
        MatchShopItemTypePrice = 0,
        SetToAmount = 1
    };

    // Wired by the scene builders: the HUD counters, each counting to the saved value over `duration`
    // seconds, and the pools. Empty: no HUD, no pools.
    struct Links {
        std::function<void(float duration)> countCoins;
        std::function<void(float duration)> showScore;
        // The pools the world popups come from; takePooled gives nullptr when there is none to take.
        std::function<engine::SceneObject*(PoolType)> takePooled;
        std::function<void(PoolType, engine::SceneObject*)> returnPooled;
    };

    struct Def {
        engine::SceneObject* debugControllerGameObject = nullptr;
        Links links;
        TargetFrameRateType targetFrameRate = TargetFrameRateType::SixtyFramesPerSecond;
        bool multiTouchEnabled = true;
        engine::SpritePtr currencySprite;
        std::string currencyName = "Fish";
        CurrencyColorType currencyColorType = CurrencyColorType::MatchCurrencyTextColor;
        // The label whose colour is the currency colour under MatchCurrencyTextColor.
        engine::Text* currencyColorText = nullptr;
        engine::Color currencyColor = engine::Color::White();
        CurrencyRewardVideoAdRewardAmountType currencyRewardVideoAdRewardAmountType =
            CurrencyRewardVideoAdRewardAmountType::MatchShopItemTypePrice;
        ShopItemType currencyRewardVideoAdShopItemType = ShopItemType::ShopItem2;
        int32_t currencyRewardVideoAdRewardAmount = 25;
        engine::Color rewardColor = engine::Color::White();
        engine::Color warningColor = engine::Color::White();
        BuildType buildType = BuildType::DebugBuild;
        engine::SpritePtr defaultIconSprite;
        int32_t appleID = 0;
    };
    GameController() : GameController(Def{}) {}
    explicit GameController(Def def);

    // ---- counters of this launch
    void ResetGameCounters();
    void IncrementGamePlayCounter() { ++_gamePlayCounter; }
    void IncrementGameOverCounter() { ++_gameOverCounter; }
    int32_t GamePlayCounter() const { return _gamePlayCounter; }
    int32_t GameOverCounter() const { return _gameOverCounter; }

    // ---- time, feel and the outside world
    void PauseGame();
    void ResumeGame();
    void Vibrate();
    void ShakeCamera(float duration, float strength, int vibrato, float randomness);
    bool ShakingCamera() const { return _shakingCamera; }
    void RateGame();
    bool CheckInternetAvailability() const;
    void SetDefaultIcon(engine::SpritePtr defaultIconSprite) {
        _defaultIconSprite = std::move(defaultIconSprite);
    }
    static std::string NumberToStringCommaNumber(int32_t number);

    // ---- coins (saved at once) and score (saved by whoever saves next)
    void AddCoin(int32_t amount, float duration);
    void RemoveCoin(int32_t amount, float duration);
    void SetCoin(int32_t amount, float duration);
    void AddScore(int32_t amount, float duration);
    void SetScore(int32_t amount, float duration);

    // ---- world popups
    engine::SceneObject* GetWorldUIProgressBarFromPool(PoolType poolType,
                                                       engine::SceneObject* parentTransformContainer,
                                                       engine::SceneObject* targetTransform,
                                                       engine::Vector3 targetBufferPosition);
    void DisplayWorldUIImageAndTextAndPool(engine::SceneObject* targetTransform,
                                           engine::Vector3 targetBufferPosition,
                                           const std::string& textContent);
    void DisplayWorldUIGameObjectAndPool(PoolType poolType, engine::SceneObject* parentTransformContainer,
                                         engine::SceneObject* targetTransform,
                                         engine::Vector3 targetBufferPosition,
                                         const std::string& textContent);
    void DisplayWorldUIGameObjectAndPool(PoolType poolType, engine::SceneObject* parentTransformContainer,
                                         engine::SceneObject* targetTransform,
                                         engine::Vector3 targetBufferPosition);
    // Where image-and-text popups go: the world controller's "Pool World UI Container", handed over by
    // the world controller; until then the object of that name is looked up.
    void SetPoolWorldUIContainer(engine::SceneObject* container) { _poolWorldUIContainer = container; }
    engine::SceneObject* PoolWorldUIContainer() const;

    // ---- store pages (rebuilt from the host settings and the project's folder name on creation)
    void RebuildStoreAddresses(const std::string& dataPath);
    void TestAndroidURL();
    void TestIOSURL();

    // ---- accessors
    engine::SceneObject* DebugControllerGameObject() const { return _debugControllerGameObject; }
    const engine::SpritePtr& CurrencySprite() const { return _currencySprite; }
    const std::string& CurrencyName() const { return _currencyName; }
    CurrencyColorType CurrentCurrencyColorType() const { return _currencyColorType; }
    engine::Text* CurrencyColorText() const { return _currencyColorText; }
    engine::Color CurrencyColor() const { return _currencyColor; }
    // The colour of the currency's name in dialog texts, by CurrentCurrencyColorType.
    engine::Color ResolvedCurrencyColor() const;
    CurrencyRewardVideoAdRewardAmountType CurrentCurrencyRewardVideoAdRewardAmountType() const {
        return _currencyRewardVideoAdRewardAmountType;
    }
    ShopItemType CurrencyRewardVideoAdShopItemType() const { return _currencyRewardVideoAdShopItemType; }
    int32_t CurrencyRewardVideoAdRewardAmount() const { return _currencyRewardVideoAdRewardAmount; }
    // The rewarded-video reward by the reward rule (the shop item's price, or the set amount).
    int32_t RewardedVideoRewardAmount() const;
    engine::Color RewardColor() const { return _rewardColor; }
    engine::Color WarningColor() const { return _warningColor; }
    BuildType Build() const { return _buildType; }
    void SetBuild(BuildType b) { _buildType = b; }
    const engine::SpritePtr& DefaultIconSprite() const { return _defaultIconSprite; }
    int32_t AppleID() const { return _appleID; }
    const std::string& AndroidURL() const { return _androidURL; }
    void SetAndroidURL(std::string url) { _androidURL = std::move(url); }
    const std::string& IOSURL() const { return _iOSURL; }
    void SetIOSURL(std::string url) { _iOSURL = std::move(url); }
    Links& links() { return _links; }

  protected:
    void Awake() override;
    void Start() override;

  private:
    void DoneShaking() { _shakingCamera = false; }
    void RefreshCoinView(float duration);
    void RefreshScoreView(float duration);
    void Save();

    engine::SceneObject* _debugControllerGameObject;
    Links _links;
    TargetFrameRateType _targetFrameRate;
    bool _multiTouchEnabled;
    int32_t _gamePlayCounter = 0;
    int32_t _gameOverCounter = 0;
    engine::SpritePtr _currencySprite;
    std::string _currencyName;
    CurrencyColorType _currencyColorType;
    engine::Text* _currencyColorText;
    engine::Color _currencyColor;
    CurrencyRewardVideoAdRewardAmountType _currencyRewardVideoAdRewardAmountType;
    ShopItemType _currencyRewardVideoAdShopItemType;
    int32_t _currencyRewardVideoAdRewardAmount;
    engine::Color _rewardColor;
    engine::Color _warningColor;
    BuildType _buildType;
    engine::SpritePtr _defaultIconSprite;
    int32_t _appleID;
    std::string _androidURL;
    std::string _iOSURL;
    bool _shakingCamera = false;
    engine::SceneObject* _poolWorldUIContainer = nullptr;
};

}  // namespace floe
