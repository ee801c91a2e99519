/*
 * Keeps coins and score in the save data of SaveGameController, not in fields of its own: an
 * operation fetches that controller, works out the new value, stores it and then calls the HUD
 * link, and without a save controller it returns having changed nothing. The HUD and the pools are
 * reached through the Links callbacks, which may be empty. For a popup, PlacePooled takes and
 * places an object, then the animator component on it is started, or the object is given back if
 * it has none. Awake builds the store addresses from HostSettings::Current(), so settings must be
 * loaded earlier for their hosts to reach RateGame.
 */
#include "game/play/game_flow/GameController.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Text.h"
#include "game/kit/animation/PoolWorldUIGameObjectAnimator.h"
#include "game/kit/animation/PoolWorldUIImageAndTextAnimator.h"
#include "game/kit/diagnostics/Debug.h"
#include "game/kit/util/NumberFormat.h"
#include "game/play/game_flow/AssetController.h"
#include "game/play/game_flow/HostSettings.h"
#include "game/play/game_flow/SaveGameController.h"

namespace floe {

// The store addresses are not part of Def: they stay empty until Awake builds them or a setter
// fills them in.
GameController::GameController(Def def)
    : _debugControllerGameObject(def.debugControllerGameObject),
      _links(std::move(def.links)),
      _targetFrameRate(def.targetFrameRate),
      _multiTouchEnabled(def.multiTouchEnabled),
      _currencySprite(std::move(def.currencySprite)),
      _currencyName(std::move(def.currencyName)),
      _currencyColorType(def.currencyColorType),
      _currencyColorText(def.currencyColorText),
      _currencyColor(def.currencyColor),
      _currencyRewardVideoAdRewardAmountType(def.currencyRewardVideoAdRewardAmountType),
      _currencyRewardVideoAdShopItemType(def.currencyRewardVideoAdShopItemType),
      _currencyRewardVideoAdRewardAmount(def.currencyRewardVideoAdRewardAmount),
      _rewardColor(def.rewardColor),
      _warningColor(def.warningColor),
      _buildType(def.buildType),
      _defaultIconSprite(std::move(def.defaultIconSprite)),
      _appleID(def.appleID) {}

void GameController::Awake() {
    if (!ClaimInstance()) return;
    // The store pages are worked out once at start-up rather than by an editor check.
    RebuildStoreAddresses(engine::Application::dataPath());
}

void GameController::Start() {
    // Uncapped makes neither call, so whatever frame rate and vsync the engine already had stay in
    // force. The 30 case waits for two refreshes a frame, which on a 60 Hz display is 60 / 2 = 30.
    switch (_targetFrameRate) {
        case TargetFrameRateType::ThirtyFramesPerSecond:
            engine::Time::SetTargetFrameRate(30);
            engine::Time::SetVSyncCount(2);
            break;
        case TargetFrameRateType::SixtyFramesPerSecond:
            engine::Time::SetTargetFrameRate(60);
            engine::Time::SetVSyncCount(0);
            break;
        case TargetFrameRateType::Uncapped:
            break;
    }
    engine::Input::SetMultiTouchEnabled(_multiTouchEnabled);
}

void GameController::ResetGameCounters() {
    _gamePlayCounter = 0;
    _gameOverCounter = 0;
}

void GameController::PauseGame() {
    engine::Time::SetTimeScale(0);
}

// Sets the scale to 1 rather than to what it was before the pause, and pauses are not counted: one
// call ends any number of PauseGame calls, and a slow-motion scale set earlier is lost.
void GameController::ResumeGame() {
    engine::Time::SetTimeScale(1);
}

void GameController::Vibrate() {
    SaveGameController* save = SaveGameController::Instance();
    // With no save controller the player's choice is unknown and counts as off.
    if (!save || !save->SaveGameData().VibrateEnabled) return;
    engine::Input::Vibrate(0.2f);
}

void GameController::ShakeCamera(float duration, float strength, int vibrato, float randomness) {
    if (_shakingCamera) return;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    // Raised only once a camera is found. Set before that check, it would stay true with no tween
    // to lower it, and every later shake would be turned away.
    _shakingCamera = true;
    // A shake that is killed midway must lower the flag just as one that runs to its end, so both
    // callbacks lead to DoneShaking. Being called twice does no harm, as it only sets the flag to
    // false.
    engine::DOShakePosition(camera->transform(), duration, strength, vibrato, randomness, true,
                            engine::ShakeDirections::FullyRandom)
        .OnComplete([this] { DoneShaking(); })
        .OnKill([this] { DoneShaking(); });
}

void GameController::RateGame() {
    switch (engine::Application::platform()) {
        case engine::RuntimePlatform::Android:
        // The editor has no store of its own, so it opens the Android page.
        case engine::RuntimePlatform::WindowsEditor:
            engine::Application::OpenURL(_androidURL);
            break;
        case engine::RuntimePlatform::IPhonePlayer:
            // Appended with '&' because the address from RebuildStoreAddresses already ends in a
            // query, \"?mt=8\". An address given to SetIOSURL needs a query too.
            engine::Application::OpenURL(_iOSURL + "&action=write-review");
            break;
        default:
            break;
    }
}

bool GameController::CheckInternetAvailability() const {
    return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

std::string GameController::NumberToStringCommaNumber(int32_t number) {
    return FormatNumberN0(number);
}

void GameController::Save() {
    // Coins change in play (a fish picked up): the disk is not waited for on the frame.
    if (SaveGameController* save = SaveGameController::Instance()) save->SaveGameInBackground();
}

void GameController::AddCoin(int32_t amount, float duration) {
    SaveGameController* save = SaveGameController::Instance();
    if (!save) return;
    // Widened before the sum: 2147483640 + 25 does not fit an int32_t, but here gives 2147483665,
    // which the clamp brings down to 2147483647. A negative amount is let through and can take the
    // balance below 0.
    int64_t coins = static_cast<int64_t>(save->SaveGameData().Coin) + amount;
    // A huge reward on a huge balance must not wrap around to a negative count.
    save->SaveGameData().Coin = static_cast<int32_t>(std::clamp<int64_t>(coins, INT32_MIN, INT32_MAX));
    Save();
    // Comes after the new balance is stored, since the HUD link gets only a duration and counts to
    // the saved value.
    RefreshCoinView(duration);
}

// The balance stops at 0, unlike in AddCoin: taking 50 from 30 gives -20, stored as 0. The caller
// is not told that 20 were missing, so whether the player can pay has to be checked beforehand.
void GameController::RemoveCoin(int32_t amount, float duration) {
    SaveGameController* save = SaveGameController::Instance();
    if (!save) return;
    int64_t coins = static_cast<int64_t>(save->SaveGameData().Coin) - amount;
    save->SaveGameData().Coin = static_cast<int32_t>(std::clamp<int64_t>(coins, 0, INT32_MAX));
    Save();
    RefreshCoinView(duration);
}

void GameController::SetCoin(int32_t amount, float duration) {
    SaveGameController* save = SaveGameController::Instance();
    if (!save) return;
    // A negative amount is stored as 0; with no sum involved, no wider type is needed.
    save->SaveGameData().Coin = std::max(amount, 0);
    Save();
    RefreshCoinView(duration);
}

// A negative amount can bring the score below 0, whereas SetScore stops at 0. Save() is not called
// here, so scoring often does not start a write each time.
void GameController::AddScore(int32_t amount, float duration) {
    SaveGameController* save = SaveGameController::Instance();
    if (!save) return;
    int64_t score = static_cast<int64_t>(save->SaveGameData().Score) + amount;
    save->SaveGameData().Score = static_cast<int32_t>(std::clamp<int64_t>(score, INT32_MIN, INT32_MAX));
    RefreshScoreView(duration);
}

void GameController::SetScore(int32_t amount, float duration) {
    SaveGameController* save = SaveGameController::Instance();
    if (!save) return;
    save->SaveGameData().Score = std::max(amount, 0);
    RefreshScoreView(duration);
}

void GameController::RefreshCoinView(float duration) {
    // Calling an empty std::function throws, so a scene without a HUD depends on this test.
    if (_links.countCoins) _links.countCoins(duration);
}

void GameController::RefreshScoreView(float duration) {
    if (_links.showScore) _links.showScore(duration);
}

int32_t GameController::RewardedVideoRewardAmount() const {
    if (_currencyRewardVideoAdRewardAmountType == CurrencyRewardVideoAdRewardAmountType::SetToAmount)
        return _currencyRewardVideoAdRewardAmount;
    // The price is looked up at each call, so it follows the shop item. Without an asset
    // controller the set amount stands in for it, 25 unless the Def says otherwise.
    if (AssetController* assets = AssetController::Instance())
        return assets->ShopItem(_currencyRewardVideoAdShopItemType).Price;
    return _currencyRewardVideoAdRewardAmount;
}

void GameController::RebuildStoreAddresses(const std::string& dataPath) {
    if (_appleID <= 0) _appleID = 0;
    // The project's folder: the second-to-last part of the data folder path.
    std::vector<std::string> parts;
    size_t start = 0;
    // Runs one step past the last character so that the part after the final '/' is stored too.
    // The end test comes first, before the character is read.
    for (size_t i = 0; i <= dataPath.size(); ++i) {
        if (i == dataPath.size() || dataPath[i] == '/') {
            parts.push_back(dataPath.substr(start, i - start));
            start = i + 1;
        }
    }
    // For \"/work/Ice-Floe Run/Assets\" the parts are \"\", \"work\", \"Ice-Floe Run\" and
    // \"Assets\", so the project is \"Ice-Floe Run\" and the id below becomes \"icefloerun\". A
    // trailing '/' would add an empty last part and make \"Assets\" the project, so the path must
    // come without one.
    std::string project = parts.size() >= 2 ? parts[parts.size() - 2] : std::string();
    std::string id;
    for (char c : project) {
        if (c == '-' || c == ' ') continue;
        // tolower is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes, hence the cast.
        id.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    const HostSettings& hosts = HostSettings::Current();
    _androidURL = hosts.androidStoreBaseURL + "/store/apps/details?id=com.corvane." + id;
    _iOSURL = hosts.iosStoreBaseURL + "/ca/app/id" + std::to_string(_appleID) + "?mt=8";
}

void GameController::TestAndroidURL() {
    // A rebuilt address holds at least its fixed path, so it is empty only before the rebuild or
    // after SetAndroidURL was given an empty string.
    if (_androidURL.empty()) {
        Debug::LogError(
            "Build Error - Android store page URL not setup properly.\nWill fail android publish build.");
        return;
    }
    engine::Application::OpenURL(_androidURL);
}

void GameController::TestIOSURL() {
    if (_iOSURL.empty()) {
        Debug::LogError("Build Error - iOS store page URL not setup properly.\nWill fail iOS publish build.");
        return;
    }
    engine::Application::OpenURL(_iOSURL);
}

// Hands the placed object to the caller and starts no animation on it, so giving it back to the
// pool is up to the caller.
engine::SceneObject* GameController::GetWorldUIProgressBarFromPool(
    PoolType poolType, engine::SceneObject* parentTransformContainer, engine::SceneObject* targetTransform,
    engine::Vector3 targetBufferPosition) {
    if (!_links.takePooled || !targetTransform) return nullptr;
    engine::SceneObject* o = _links.takePooled(poolType);
    if (!o) return nullptr;
    o->SetActive(true);
    o->transform().SetPosition(targetTransform->transform().position() + targetBufferPosition);
    o->SetParent(parentTransformContainer, true);
    return o;
}

// ---- world popups: take from the pool, place over the target, let the popup animate and hand itself back

namespace {

// Takes an object of the pool, active, under `parent`, at the target's world position plus the offset.
engine::SceneObject* PlacePooled(const GameController::Links& links, PoolType poolType,
                                 engine::SceneObject* parent, engine::SceneObject* target,
                                 engine::Vector3 targetBufferPosition) {
    // Both are checked before anything is taken: an object taken for a missing target would have
    // left the pool with nothing to bring it back.
    if (!links.takePooled || !target) return nullptr;
    engine::SceneObject* o = links.takePooled(poolType);
    if (!o) return nullptr;
    o->SetActive(true);
    o->SetParent(parent, true);
    // Set after the parenting, so the final world position is the target's plus the offset
    // whatever SetParent did to the transform.
    o->transform().SetPosition(target->transform().position() + targetBufferPosition);
    return o;
}

// A null `textContent` leaves the label alone, so the object shows the text it already carries.
void DisplayGameObjectPopup(const GameController::Links& links, PoolType poolType,
                            engine::SceneObject* parent, engine::SceneObject* target,
                            engine::Vector3 targetBufferPosition, const std::string* textContent) {
    engine::SceneObject* o = PlacePooled(links, poolType, parent, target, targetBufferPosition);
    if (!o) return;
    if (textContent)
        if (auto* label = o->GetComponentInChildren<engine::Text>(true)) label->SetText(*textContent);
    auto* popup = o->GetComponent<PoolWorldUIGameObjectAnimator>();
    if (!popup) {
        Debug::LogWarning("GameController - the " + std::string(ToString(poolType)) +
                          " pool's object has no PoolWorldUIGameObjectAnimator; it goes straight back");
        // The animator is what would have handed the object back, so without one that has to
        // happen here or the pool loses it.
        if (links.returnPooled) links.returnPooled(poolType, o);
        return;
    }
    // The same animator type serves several pools, so it is told which one to return to before it
    // starts.
    popup->SetReturnPoolType(poolType);
    popup->StartAnimation();
}

}  // namespace

// The looked-up object is not kept, so until SetPoolWorldUIContainer is called each popup searches
// the scene again.
engine::SceneObject* GameController::PoolWorldUIContainer() const {
    if (_poolWorldUIContainer) return _poolWorldUIContainer;
    return engine::SceneObject::Find("Pool World UI Container");
}

void GameController::DisplayWorldUIImageAndTextAndPool(engine::SceneObject* targetTransform,
                                                       engine::Vector3 targetBufferPosition,
                                                       const std::string& textContent) {
    engine::SceneObject* container = PoolWorldUIContainer();
    // Only a warning: the popup is still placed, with a null parent.
    if (!container) Debug::LogWarning("GameController - no \"Pool World UI Container\" for the popup");
    engine::SceneObject* o =
        PlacePooled(_links, PoolType::WorldUIImageAndText, container, targetTransform, targetBufferPosition);
    if (!o) return;
    auto* popup = o->GetComponent<PoolWorldUIImageAndTextAnimator>();
    if (!popup) {
        Debug::LogWarning(
            "GameController - the WorldUIImageAndText pool's object has no PoolWorldUIImageAndTextAnimator; "
            "it goes straight back");
        if (_links.returnPooled) _links.returnPooled(PoolType::WorldUIImageAndText, o);
        return;
    }
    popup->StartAnimation(textContent);
}

// An empty `textContent` still overwrites the label, which the overload without text does not.
void GameController::DisplayWorldUIGameObjectAndPool(PoolType poolType,
                                                     engine::SceneObject* parentTransformContainer,
                                                     engine::SceneObject* targetTransform,
                                                     engine::Vector3 targetBufferPosition,
                                                     const std::string& textContent) {
    DisplayGameObjectPopup(_links, poolType, parentTransformContainer, targetTransform, targetBufferPosition,
                           &textContent);
}

void GameController::DisplayWorldUIGameObjectAndPool(PoolType poolType,
                                                     engine::SceneObject* parentTransformContainer,
                                                     engine::SceneObject* targetTransform,
                                                     engine::Vector3 targetBufferPosition) {
    DisplayGameObjectPopup(_links, poolType, parentTransformContainer, targetTransform, targetBufferPosition,
                           nullptr);
}

}  // namespace floe
