#pragma once
// Owns the run: the nine-state machine of a game, the three animated transitions (start, continue, game
// over) timed while the HUD is on top, the world reset when a run starts or is cleared, and penguins
// spawned at random spawn points. Also keeps the world's containers that other parts parent objects under,
// and makes the world canvas's "Pool World UI Container" for floating popups.

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Singleton.h"
#include "game/kit/types/GameEnums.h"

namespace engine {
class Canvas;
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine

namespace floe {

class WorldController final : public engine::Singleton<WorldController> {
  public:
    using GameStateType = floe::GameStateType;
    using EnemyType = floe::EnemyType;

    // What the run needs from the screens and the arena, wired by the scene builders. An empty link is a
    // scene without that part: the HUD is never on top, nothing to pause, show, reset or spawn.
    struct Links {
        std::function<std::optional<UIType>()> activeUI;  // nullopt: no screen controller yet
        std::function<void()> displayUIGameOver;
        std::function<void(bool)> setPause;       // the pause button is usable
        std::function<void()> returnPooledWorld;  // every pooled object and particle effect back
        std::function<void()> resetIce;
        std::function<void()> resetSnowpiles;
        std::function<void()> playerSetup;
        std::function<void()> playerReset;
        std::function<void()> playerGameStartAnimation;  // the slide-in
        std::function<void()> playerGameOver;
        std::function<bool()> playerDiedToSnowball;         // how the last run ended; false: fell in
        std::function<engine::SceneObject*()> takePenguin;  // a free pooled penguin or nullptr
        // After the penguin is placed: the spawn puff at it, then its setup as that kind.
        std::function<void(engine::SceneObject*, EnemyType)> penguinPlaced;
    };

    struct Def {
        engine::SceneObject* enemyContainer = nullptr;
        std::vector<engine::SceneObject*> spawnpoints;
        engine::Text* deathText = nullptr;
        engine::SceneObject* ammoContainer = nullptr;
        engine::SceneObject* dropsContainer = nullptr;
        engine::SceneObject* worldTransform = nullptr;
        engine::RectTransform* worldCanvasRectTransform = nullptr;
        float gameStartAnimationTime = 0.8f;
        float gameContinueAnimationTime = 1.0f;
        float gameOverAnimationTime = 1.2f;
        Links links;
    };
    WorldController() = default;
    explicit WorldController(Def def);

    void StartGame();
    void GameOver();
    void ClearGame();
    void UIGameContinuePassed();
    void UIGameContinueFailed();
    void SpawnPenguin();

    Links& links() { return _links; }

    // The HUD is the active screen and the run is live.
    bool GamePlaying() const;
    GameStateType CurrentGameState() const { return _currentGameState; }
    GameStateType PreviousGameState() const { return _previousGameState; }
    engine::SceneObject* WorldTransform() const { return _worldTransform; }
    engine::RectTransform* WorldCanvasRectTransform() const { return _worldCanvasRectTransform; }
    engine::Canvas* WorldCanvas() const { return _worldCanvas; }
    engine::RectTransform* PoolWorldUIContainerRectTransform() const {
        return _poolWorldUIContainerRectTransform;
    }
    engine::SceneObject* EnemyContainer() const { return _enemyContainer; }
    engine::SceneObject* AmmoContainer() const { return _ammoContainer; }
    engine::SceneObject* DropsContainer() const { return _dropsContainer; }
    float CurrentGameStartAnimationTime() const { return _currentGameStartAnimationTime; }
    float CurrentGameOverAnimationTime() const { return _currentGameOverAnimationTime; }
    float CurrentGameContinueAnimationTime() const { return _currentGameContinueAnimationTime; }

  protected:
    void Awake() override;
    void Update() override;

  private:
    void SetGameState(GameStateType newGameState);
    void NewGameReset();
    void ReturnPooledWorld();
    static void Call(const std::function<void()>& link);
    bool HudOnTop() const;

    Links _links;
    engine::SceneObject* _enemyContainer = nullptr;
    std::vector<engine::SceneObject*> _spawnpoints;
    engine::Text* _deathText = nullptr;
    engine::SceneObject* _ammoContainer = nullptr;
    engine::SceneObject* _dropsContainer = nullptr;
    engine::SceneObject* _worldTransform = nullptr;
    engine::RectTransform* _worldCanvasRectTransform = nullptr;
    engine::Canvas* _worldCanvas = nullptr;
    engine::RectTransform* _poolWorldUIContainerRectTransform = nullptr;
    float _gameStartAnimationTime = 0.8f;
    float _currentGameStartAnimationTime = 0;
    float _gameContinueAnimationTime = 1.0f;
    float _currentGameContinueAnimationTime = 0;
    float _gameOverAnimationTime = 1.2f;
    float _currentGameOverAnimationTime = 0;
    GameStateType _currentGameState = GameStateType::GameNotPlaying;
    GameStateType _previousGameState = GameStateType::GameNotPlaying;
};

}  // namespace floe
