#include "scenes/GameScene.h"

#include <chrono>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/kit/animation/UIRectTransformPunchScaleAnimator.h"
#include "game/play/audio/AudioController.h"
#include "game/play/game_flow/AfterFirstFrame.h"
#include "game/play/game_flow/AssetController.h"
#include "game/play/game_flow/AssetWarmUp.h"
#include "game/play/game_flow/FirstFrameRasters.h"
#include "game/play/game_flow/GameController.h"
#include "game/play/game_flow/HostSettings.h"
#include "game/play/game_flow/LoadSceneController.h"
#include "game/play/game_flow/SaveGameController.h"
#include "game/play/game_flow/WorldController.h"
#include "game/play/gameplay/PlayerController.h"
#include "game/play/gameplay/PoolController.h"
#include "game/presentation/ads/AdController.h"
#include "scenes/AdvertisingBuilder.h"
#include "scenes/ArenaBuilder.h"
#include "scenes/DebugOverlayBuilder.h"
#include "scenes/GameScenes.h"
#include "scenes/GameplayPrefabs.h"
#include "scenes/GateShopTutorialBuilder.h"
#include "scenes/JoystickBuilder.h"
#include "scenes/PlayLinks.h"
#include "scenes/ScreensBuilder.h"
#include "scenes/WorldPopupsBuilder.h"

namespace floe {

namespace {

using engine::SceneObject;

// ---- designer values of the game scene -------------------------------------------------------------
constexpr float kGameStartAnimationSeconds = 0.9f;  // the slide-in, a little longer than its 0.8 s move
constexpr float kGameOverAnimationSeconds = 1.4f;   // time to watch the spin or the splash before the dialog
constexpr float kGameContinueAnimationSeconds = 1.0f;
constexpr float kPlayerMoveSpeed = 3.4f;      // units per second; faster than every penguin
constexpr float kInvulnerableSeconds = 1.2f;  // after a hit, before the next one counts
// The rewarded video pays the price of the fourth scarf: enough to make a first purchase feel near.
constexpr ShopItemType kRewardedVideoPriceItem = ShopItemType(3);
constexpr size_t kTweenPoolSize = 128;
// Effects are normalised near full scale and played at 0.6-0.9, so a hit, a splash and a crack landing
// together with the music would sum past it; the whole mix sits this far down to leave room for them.
// The sliders' own decibel curve sits on the Music and Effects groups, above this.
constexpr float kMixHeadroomDecibels = -9.0f;

// The mixer lives as long as the process, like the audio controller that uses it.
engine::AudioMixer& Mixer() {
    static engine::AudioMixer mixer(GameMixerDef());
    return mixer;
}

void BuildControllers(const Arena& arena) {
    SceneObject::Create("Asset Controller")->AddComponent<AssetController>();
    SceneObject::Create("Save Game Controller")->AddComponent<SaveGameController>();

    AudioController::Def audio;
    audio.audioMixer = &Mixer();
    audio.backgroundMusicAudioMixerGroup = Mixer().FindGroup("Music");
    audio.soundEffectsAudioMixerGroup = Mixer().FindGroup("Effects");
    audio.firstBackgroundMusicToPlay = BackgroundMusicType::BackgroundMusic1;
    audio.links = AudioLinksToScreens();
    SceneObject::Create("Audio Controller")->AddComponent<AudioController>(audio);

    const GameplayPrefabs& p = Prefabs();
    const WorldPopupPrefabs& popups = PopupPrefabs();
    // Sizes cover what bot runs of ten seeds use at once (up to 12 fish and 6 hearts left on the ice,
    // 9 regrowth puffs, 6 ice breaks), so that play makes no copy.
    constexpr int kFishDrops = 14;
    constexpr int kHeartDrops = 10;
    constexpr int kSnowballs = 30;
    constexpr int kSplashes = 4;
    PoolController::Def pools;
    pools.pools = {
        {PoolType::Snowball, PoolData::Of(&p.snowball, kSnowballs)},
        {PoolType::Penguin, PoolData::Of(&p.penguin, 6)},
        {PoolType::FishDrop, PoolData::Of(&p.fishDrop, kFishDrops)},
        {PoolType::HeartDrop, PoolData::Of(&p.heartDrop, kHeartDrops)},
        {PoolType::Splash, PoolData::Of(&p.splash, kSplashes)},
        {PoolType::WorldUIImageAndText, PoolData::Of(&popups.score, kScorePopupPoolSize)},
        {PoolType::WorldUIGameObject, PoolData::Of(&popups.fish, kFishPopupPoolSize)},
    };
    pools.particlePools = {
        {PoolParticleType::Spawn, PoolParticleData::Of(&p.spawnPuff, 4)},
        {PoolParticleType::SnowballHit, PoolParticleData::Of(&p.snowballHit, 6)},
        {PoolParticleType::SnowballSpawn, PoolParticleData::Of(&p.snowballSpawn, 10)},
        {PoolParticleType::IceBreak, PoolParticleData::Of(&p.iceBreak, 8)},
    };
    SceneObject::Create("Pool Controller")->AddComponent<PoolController>(std::move(pools));
    // Tween objects for the most that play keeps alive at once (about 90 in long bot runs), made now
    // rather than one by one mid-run.
    if (engine::TweenManager* tweens = engine::TweenManager::Current()) tweens->Reserve(kTweenPoolSize);
    // Every drop can lie on the ice at once, and every snowball and splash fly at once.
    if (arena.dropsContainer) arena.dropsContainer->ReserveChildren(kFishDrops + kHeartDrops);
    if (arena.ammoContainer) arena.ammoContainer->ReserveChildren(kSnowballs + kSplashes);
}

std::vector<UIRectTransformPunchScaleAnimator*> PunchAnimators(const std::vector<SceneObject*>& targets) {
    std::vector<UIRectTransformPunchScaleAnimator*> animators;
    UIRectTransformPunchScaleAnimator::Def d;
    d.animateOnPause = false;
    for (SceneObject* t : targets)
        animators.push_back(t ? t->AddComponent<UIRectTransformPunchScaleAnimator>(d) : nullptr);
    return animators;
}

void BuildGame(engine::Scene&) {
    const HostSettings& hosts = HostSettings::Current();
    // The log comes first, so everything after it can report problems into Debug.dat.
    DebugOverlay debug = BuildDebugOverlay(nullptr);

    Arena arena = BuildArena();
    BuildControllers(arena);

    ScreensDef screensDef;
    screensDef.heartCount = 3;
    screensDef.ammoSlotCount = 5;
    ScreensReferences ui = BuildScreens(screensDef);
    // The age gate shows the first screen once it is answered; the shop and the tutorial join the stack.
    BuildGateShopTutorial(ui);

    GameController::Def game;
    game.debugControllerGameObject = debug.object;
    game.links = GameLinks(ui.coinView, ui.scoreView);
    game.currencyName = "Fish";
    game.currencySprite = engine::Sprite::Load("ui/coin.svg");
    game.currencyColorText = ui.coinText;
    // The currency's name reads in fish gold inside the dialogs' white panels.
    game.currencyColorType = GameController::CurrencyColorType::SetToColor;
    game.currencyColor = engine::Color::FromRgb(0xF2A541);
    game.currencyRewardVideoAdShopItemType = kRewardedVideoPriceItem;
    game.warningColor = engine::Color::FromRgb(0xE5484D);
    game.rewardColor = engine::Color::FromRgb(0xF2A541);
    game.buildType = hosts.buildType;
    SceneObject::Create("Game Controller")->AddComponent<GameController>(std::move(game));

    WorldController::Def world;
    world.enemyContainer = arena.enemyContainer;
    world.spawnpoints = arena.spawnpoints;
    world.deathText = ui.deathText;
    world.ammoContainer = arena.ammoContainer;
    world.dropsContainer = arena.dropsContainer;
    world.worldTransform = arena.world;
    world.worldCanvasRectTransform = arena.worldCanvas;
    world.gameStartAnimationTime = kGameStartAnimationSeconds;
    world.gameContinueAnimationTime = kGameContinueAnimationSeconds;
    world.gameOverAnimationTime = kGameOverAnimationSeconds;
    world.links = WorldLinks();
    SceneObject::Create("World Controller")->AddComponent<WorldController>(std::move(world));

    PlayerController::Def player;
    player.moveSpeed = kPlayerMoveSpeed;
    player.invincibiltyTimeMax = kInvulnerableSeconds;
    player.launchPoint = arena.player.launchPoint;
    player.healthImages = ui.heartImages;
    player.ammoImages = ui.ammoImages;
    player.rectScript = PunchAnimators(ui.heartPunchTargets);
    player.rectScriptAmmo = PunchAnimators(ui.ammoPunchTargets);
    player.thrownButton = ui.throwButton;
    player.slideCooldownImage = ui.slideCooldownImage;
    player.scarfSprite = arena.player.scarf;
    player.rigidbody = arena.player.rigidbody;
    player.footAnimator = arena.player.footAnimator;
    player.bodyAnimator = arena.player.bodyAnimator;
    player.armAnimator = arena.player.armAnimator;
    player.head = arena.player.head;
    player.body = arena.player.body;
    player.arm = arena.player.arm;
    player.feet = arena.player.feet;
    player.links.activeUI = ActiveScreen;
    player.links.fishPickedUp = ShowFishPopup;
    PlayerController* playerController =
        arena.player.object->AddComponent<PlayerController>(std::move(player));
    if (ui.throwButton)
        ui.throwButton->onClick().AddListener([playerController] { playerController->ThrowSnowball(); });
    if (ui.slideButton)
        ui.slideButton->onClick().AddListener([playerController] { playerController->EnterSlide(); });

    JoystickBuilderDef stick;
    stick.throwButton = ui.throwButton;
    stick.slideButton = ui.slideButton;
    stick.pauseButton = ui.pauseButton;
    if (ui.joystickArea) BuildJoystick(*ui.joystickArea, stick);

    AdController* ads = BuildAdvertising(ui.controller ? ui.controller->sceneObject() : nullptr);
    if (ads) {
        LinkAdvertising(*ads, ui);
        LinkAdsToGate(*ads);
        ads->links().stopAudio = [] {
            if (AudioController* audio = AudioController::Instance()) audio->StopAudio();
        };
        ads->links().setAudioToNormalValue = [] {
            if (AudioController* audio = AudioController::Instance()) audio->SetAudioToNormalValue();
        };
    }
}

// Work for the loader's progress bar: read the art and the sound bank while the logo shows. The data
// assets' sounds and pictures wait until the logo has faded in and then take a few milliseconds a
// frame, so that the fade stays smooth and the logo, standing still, hides the rest.
std::shared_ptr<AssetWarmUp> MakeAssetWarmUp() {
    constexpr std::chrono::microseconds kWarmUpPerFrame{4000};
    const AssetController::Def files;
    AssetWarmUp::Def def;
    def.dataFiles = {files.audioAssetFile, files.shopItemAssetFile, files.spriteAssetFile};
    def.budgetPerStep = kWarmUpPerFrame;
    def.firstFrameArt = GameSceneFirstFrameArt();
    return std::make_shared<AssetWarmUp>(def);
}

std::shared_ptr<FirstFrameRasters> MakeFirstFrameRasters() {
    constexpr std::chrono::microseconds kRastersPerFrame{4000};
    // A raster begun just before the logo's time runs out would hold the switch: the largest take a
    // third of a second in the browser.
    constexpr float kLastRasterBeforeSeconds = 0.5f;
    FirstFrameRasters::Def def;
    def.budgetPerFrame = kRastersPerFrame;
    def.lastStartSeconds = LoadSceneController::Def{}.minimumDisplaySeconds - kLastRasterBeforeSeconds;
    return std::make_shared<FirstFrameRasters>(def);
}

std::vector<std::function<bool()>> PreloadSteps(const std::shared_ptr<AssetWarmUp>& assets,
                                                const std::shared_ptr<FirstFrameRasters>& rasters) {
    const float fadeSeconds = LoadSceneController::Def{}.logoFadeSeconds;
    const float minimumSeconds = LoadSceneController::Def{}.minimumDisplaySeconds;
    return {
        [] {
            (void)Prefabs();
            return true;
        },
        [assets, rasters, fadeSeconds, minimumSeconds] {
            const float seconds = engine::Time::timeSinceLevelLoad();
            if (seconds < fadeSeconds) return false;
            // With the first frame's rasters remembered from the last launch they are made whole
            // behind the logo, so its pictures need not be decoded ahead on their own.
            if (rasters->Begin()) assets->SkipArt();
            // Art still undecoded when the logo may go is left to the first frame: it never holds the
            // logo longer.
            if (seconds >= minimumSeconds) assets->SkipArt();
            const bool loaded = assets->Step();
            return loaded && rasters->Done();
        },
    };
}

}  // namespace

const std::vector<std::string>& GameSceneFirstFrameArt() {
    // Largest first: the floe's picture alone is over a hundred milliseconds of decoding in the
    // browser, the rest together about as much again.
    static const std::vector<std::string> kArt = {
        // The arena and the player, as they stand behind the menu.
        "world/floe.svg", "world/water.svg", "world/igloo.svg", "world/ice_crack_0.svg",
        "world/scarves/card_01.svg", "world/player_arm.svg", "world/player_body.svg", "world/player_feet.svg",
        "world/player_head.svg", "world/scarves/scarf_01.svg", "world/snowpile_5.svg",
        // The main menu, the HUD and the screens laid out under them.
        "ui/game_title.svg", "ui/shop_card.svg", "ui/tutorial_steer.svg", "ui/throw_button.svg",
        "ui/button_danger.svg", "ui/button_primary.svg", "ui/button_secondary.svg", "ui/button_round.svg",
        "ui/slide_button.svg", "ui/price_badge.svg", "ui/hud_coin_badge.svg", "ui/icons/back.svg",
        "ui/icons/check.svg", "ui/icons/chevron_left.svg", "ui/icons/chevron_right.svg", "ui/icons/close.svg",
        "ui/icons/credits.svg", "ui/icons/gamepad.svg", "ui/icons/home.svg", "ui/icons/options.svg",
        "ui/icons/pause.svg", "ui/icons/play.svg", "ui/icons/quit.svg", "ui/icons/restart.svg",
        "ui/icons/shop.svg", "ui/icons/tutorial.svg", "ui/icons/video.svg",
        // The gate over the menu on a first visit (held for nothing a little while otherwise).
        "ui/panel.svg", "ui/age_cake.svg", "ui/toggle_off.svg", "ui/toggle_on.svg", "ui/privacy_shield.svg"};
    return kArt;
}

engine::AudioMixer::Def GameMixerDef() {
    engine::AudioMixer::Def d;
    d.name = "Game Mixer";
    d.masterVolumeDecibels = kMixHeadroomDecibels;
    d.groups = {{"Music", "Master", 0}, {"Effects", "Master", 0}};
    d.exposedParameters = {{"BGMControllerVolume", "Music"}, {"SFXControllerVolume", "Effects"}};
    return d;
}

engine::SceneDefinition GameSceneDefinition(std::function<void()> addToScene) {
    engine::SceneDefinition def;
    def.name = kGameSceneName;
    std::shared_ptr<AssetWarmUp> assets = MakeAssetWarmUp();
    std::shared_ptr<FirstFrameRasters> rasters = MakeFirstFrameRasters();
    def.build = [addToScene = std::move(addToScene), assets, rasters](engine::Scene& scene) {
        BuildGame(scene);
        rasters->SceneBuilt();
        // What was made ahead for the first frame is let go once it is drawn, and what it drew is
        // remembered for the next launch.
        engine::SceneObject::Create("First Frame Art")
            ->AddComponent<AfterFirstFrame>(AfterFirstFrame::Def{[assets, rasters] {
                assets->ReleaseArt();
                rasters->FirstFrameDrawn();
            }});
        if (addToScene) addToScene();
    };
    def.preload = PreloadSteps(assets, rasters);
    return def;
}

}  // namespace floe
