/*
 * Puts together a running game for a test and takes it apart afterwards. SetUp builds the arena,
 * then the save, pool, game, UI, world and player components, linking them through the pointers
 * BuildArena returns; it then opens the game screen, starts the run and lets a second pass. Tests
 * place penguins from the pool and move the player through the helpers, and reach the controllers
 * through the members. TearDown unloads the scenes before the physics world goes.
 */
#pragma once
// A live arena for gameplay tests: the real arena, pools, controllers and player, with the physics world,
// the HUD on top of the screen stack and the run in play. Penguins spawned by the start are sent back so
// each test places its own.

#include <memory>

#include "engine/physics/PhysicsWorld2D.h"
#include "engine/platform/Application.h"
#include "engine/ui/Text.h"
#include "game/play/game_flow/AssetController.h"
#include "game/play/game_flow/GameController.h"
#include "game/play/game_flow/SaveGameController.h"
#include "game/play/game_flow/WorldController.h"
#include "game/play/gameplay/EnemyView.h"
#include "game/play/gameplay/PlayerController.h"
#include "game/play/gameplay/PoolController.h"
#include "game/presentation/ui/UIController.h"
#include "scenes/ArenaBuilder.h"
#include "scenes/GameplayPrefabs.h"
#include "scenes/PlayLinks.h"
#include "tests/support/TestSupport.h"

namespace floe::test {

// Derive a test fixture from this and override TunePlayer to change the player's values. The
// members are filled in by SetUp, so they are of no use in a constructor.
class GameplayFixture : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Set before the save controller is added below, because that one loads and writes its
        // file under this path.
        engine::Application::SetPersistentDataPath(_dir.str());
        _physics = std::make_unique<engine::PhysicsWorld2D>();
        {
            engine::Engine::ConstructionScope scope;
            _arena = BuildArena();
            engine::SceneObject::Create("Assets")->AddComponent<AssetController>();
            engine::SceneObject::Create("Save")->AddComponent<SaveGameController>();
            const GameplayPrefabs& p = Prefabs();
            PoolController::Def pools;
            pools.pools = {{PoolType::Snowball, PoolData::Of(&p.snowball, 8)},
                           {PoolType::Penguin, PoolData::Of(&p.penguin, 4)},
                           {PoolType::FishDrop, PoolData::Of(&p.fishDrop, 2)},
                           {PoolType::HeartDrop, PoolData::Of(&p.heartDrop, 2)},
                           {PoolType::Splash, PoolData::Of(&p.splash, 2)}};
            pools.particlePools = {
                {PoolParticleType::Spawn, PoolParticleData::Of(&p.spawnPuff, 1)},
                {PoolParticleType::SnowballHit, PoolParticleData::Of(&p.snowballHit, 1)},
                {PoolParticleType::SnowballSpawn, PoolParticleData::Of(&p.snowballSpawn, 1)},
                {PoolParticleType::IceBreak, PoolParticleData::Of(&p.iceBreak, 1)}};
            engine::SceneObject::Create("Pools")->AddComponent<PoolController>(std::move(pools));
            GameController::Def game;
            game.links = GameLinks(nullptr, nullptr);
            engine::SceneObject::Create("Game")->AddComponent<GameController>(std::move(game));
            _ui = engine::SceneObject::CreateWithRect("UI")->AddComponent<UIController>();
            WorldController::Def world;
            world.enemyContainer = _arena.enemyContainer;
            world.spawnpoints = _arena.spawnpoints;
            world.ammoContainer = _arena.ammoContainer;
            world.dropsContainer = _arena.dropsContainer;
            world.worldTransform = _arena.world;
            world.worldCanvasRectTransform = _arena.worldCanvas;
            // Shorter than the one second that SetUp runs after StartGame, so the animation time
            // has passed when a test begins.
            world.gameStartAnimationTime = 0.9f;
            _deathText = engine::SceneObject::CreateWithRect("Death Text")->AddComponent<engine::Text>();
            // Also kept as a member, so a test can read the text the world controller is given to
            // work with.
            world.deathText = _deathText;
            world.links = WorldLinks();
            _world = engine::SceneObject::Create("World")->AddComponent<WorldController>(std::move(world));
            PlayerController::Def pd;
            pd.moveSpeed = 3;
            pd.invincibiltyTimeMax = 1;
            pd.launchPoint = _arena.player.launchPoint;
            pd.rigidbody = _arena.player.rigidbody;
            pd.footAnimator = _arena.player.footAnimator;
            pd.bodyAnimator = _arena.player.bodyAnimator;
            pd.armAnimator = _arena.player.armAnimator;
            pd.head = _arena.player.head;
            pd.body = _arena.player.body;
            pd.arm = _arena.player.arm;
            pd.feet = _arena.player.feet;
            pd.scarfSprite = _arena.player.scarf;
            pd.links.activeUI = ActiveScreen;
            // Called last, so a test's changes win over the values set above, and before pd is
            // moved into the player. The arena exists at this point, but _player is still null.
            TunePlayer(pd);
            _player = _arena.player.object->AddComponent<PlayerController>(std::move(pd));
        }
        Tick();
        _ui->PushUI(UIType::Game);
        _world->StartGame();
        RunFor(1.0f);
        // Clear the four penguins of the start: each test places its own.
        PoolController::Instance()->ReturnAllPooledObjects(PoolType::Penguin);
        Tick();
    }
    // A test may change the player's designer values before the player is made.
    virtual void TunePlayer(PlayerController::Def&) {}
    void TearDown() override {
        // The scenes' objects go first, so the physics world outlives the bodies in them.
        _engine->UnloadAllScenes();
        _physics.reset();
        EngineFixture::TearDown();
    }

    // Takes a penguin from the pool, as the game's own pool users do, instead of creating one.
    // Setup comes last, when the penguin is active and in its place.
    EnemyView* PlacePenguin(EnemyType kind, engine::Vector2 at) {
        engine::SceneObject* o = PoolController::Instance()->GetPooledObject(PoolType::Penguin);
        o->SetActive(true);
        o->SetParent(_arena.enemyContainer, true);
        // Set after the parent, so the penguin ends up at `at` whatever the change of parent did
        // to its position.
        o->transform().SetPosition({at.x, at.y, 0});
        auto* view = o->GetComponent<EnemyView>();
        view->Setup(kind);
        return view;
    }
    void PlacePlayer(engine::Vector2 at) { _player->transform().SetPosition({at.x, at.y, 0}); }
    // Counts direct children only. Inactive ones are left out, so pooled objects that are switched
    // off do not add to the number.
    int ActiveChildren(engine::SceneObject* container) const {
        int n = 0;
        for (auto* c : container->children())
            n += c->activeInHierarchy() ? 1 : 0;
        return n;
    }

    TempDir _dir;
    std::unique_ptr<engine::PhysicsWorld2D> _physics;
    // The pointers in here and the four below belong to the scene, not to the fixture, and must
    // not be used once TearDown has unloaded it.
    Arena _arena;
    UIController* _ui = nullptr;
    WorldController* _world = nullptr;
    PlayerController* _player = nullptr;
    engine::Text* _deathText = nullptr;
};

}  // namespace floe::test
