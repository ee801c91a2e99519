/*
 * Runs a game as a chain of states. A public call such as StartGame fills a countdown and enters
 * an animation state; Update runs the countdown and enters the state that follows. SetGameState
 * does the work that belongs to entering a state, and for GameStart and GameContinue it moves
 * straight on to a playing state. A start therefore goes GameStartAnimation, GameStart,
 * GamePlaying, and entering the playing and game-over states is what feeds SessionStats. The arena
 * and the player are reached through optional links.
 */
#include "game/play/game_flow/WorldController.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/kit/util/RandomExtension.h"
#include "game/play/game_flow/GameController.h"
#include "game/play/game_flow/SaveGameController.h"
#include "game/play/game_flow/SessionStats.h"

namespace floe {

namespace {
constexpr const char* kDiedToSnowballText = "Ouch, you got hit by too many snowballs!";
constexpr const char* kFellInText = "Splash! You fell off the ice!";
}  // namespace

WorldController::WorldController(Def def)
    : _links(std::move(def.links)),
      _enemyContainer(def.enemyContainer),
      _spawnpoints(std::move(def.spawnpoints)),
      _deathText(def.deathText),
      _ammoContainer(def.ammoContainer),
      _dropsContainer(def.dropsContainer),
      _worldTransform(def.worldTransform),
      _worldCanvasRectTransform(def.worldCanvasRectTransform),
      _gameStartAnimationTime(def.gameStartAnimationTime),
      _gameContinueAnimationTime(def.gameContinueAnimationTime),
      _gameOverAnimationTime(def.gameOverAnimationTime) {}

void WorldController::Awake() {
    // When the claim fails, nothing below runs, so this object makes no popup container and does
    // not replace the one GameController holds.
    if (!ClaimInstance()) return;
    if (_worldCanvasRectTransform) {
        _worldCanvas = _worldCanvasRectTransform->sceneObject()->GetComponent<engine::Canvas>();
        engine::SceneObject* container = engine::SceneObject::CreateWithRect(
            "Pool World UI Container", _worldCanvasRectTransform->sceneObject());
        container->SetAsLastSibling();
        _poolWorldUIContainerRectTransform = container->rectTransform();
        _poolWorldUIContainerRectTransform->SetSizeDelta({1, 1});
        if (GameController* game = GameController::Instance()) game->SetPoolWorldUIContainer(container);
    }
}

// With no screen controller the link gives nullopt, which compares unequal to Game, so that case
// counts as not on top.
bool WorldController::HudOnTop() const {
    return _links.activeUI && _links.activeUI() == UIType::Game;
}

bool WorldController::GamePlaying() const {
    return HudOnTop() && (_currentGameState == GameStateType::GamePlaying ||
                          _currentGameState == GameStateType::GameContinuePlaying);
}

void WorldController::StartGame() {
    // A repeated call during the animation is ignored; it would otherwise refill the countdown and
    // reset the world again.
    if (_currentGameState == GameStateType::GameStartAnimation) return;
    // Has to be refilled for each start, because Update leaves the countdown at 0 and the next
    // frame would end the animation at once.
    _currentGameStartAnimationTime = _gameStartAnimationTime;
    SetGameState(GameStateType::GameStartAnimation);
}

void WorldController::GameOver() {
    // May be called repeatedly for one death. Without this check a second call would restart the
    // animation, and one made on the game-over screen would lead to the run being recorded twice.
    if (_currentGameState == GameStateType::GameOverAnimation || _currentGameState == GameStateType::GameOver)
        return;
    _currentGameOverAnimationTime = _gameOverAnimationTime;
    SetGameState(GameStateType::GameOverAnimation);
}

// Works from any state. A countdown in progress is simply dropped, since Update has no case for
// GameNotPlaying.
void WorldController::ClearGame() {
    SetGameState(GameStateType::GameNotPlaying);
}

void WorldController::UIGameContinuePassed() {
    _currentGameContinueAnimationTime = _gameContinueAnimationTime;
    SetGameState(GameStateType::GameContinueAnimation);
}

void WorldController::UIGameContinueFailed() {
    SetGameState(GameStateType::GameOver);
}

void WorldController::ReturnPooledWorld() {
    if (_links.returnPooledWorld) _links.returnPooledWorld();
}

// Calling an empty std::function throws, so a link that was not wired is skipped here.
void WorldController::Call(const std::function<void()>& link) {
    if (link) link();
}

// Both state fields are written before any link runs, so a link that asks for the current state
// sees the new one. The function calls itself for the pass-through states: after a start, the
// previous state reads GameStart and not GameStartAnimation.
void WorldController::SetGameState(GameStateType newGameState) {
    _previousGameState = _currentGameState;
    _currentGameState = newGameState;

    // Pausing is off in the three timed states only; the game-over and not-playing states pass
    // true as well.
    const bool pauseEnabled = newGameState != GameStateType::GameStartAnimation &&
                              newGameState != GameStateType::GameContinueAnimation &&
                              newGameState != GameStateType::GameOverAnimation;
    if (_links.setPause) _links.setPause(pauseEnabled);

    switch (newGameState) {
        case GameStateType::GameNotPlaying:
            Call(_links.playerReset);
            ReturnPooledWorld();
            break;
        case GameStateType::GameStartAnimation:
            if (SaveGameController* save = SaveGameController::Instance())
                save->SaveGameData().NewGameReset();
            if (GameController* game = GameController::Instance()) game->SetScore(0, 0);
            // The old penguins go back to the pool here, well before NewGameReset takes new ones.
            // Returning the pooled world after that spawn would remove the new penguins too.
            ReturnPooledWorld();
            Call(_links.resetIce);
            Call(_links.resetSnowpiles);
            Call(_links.playerSetup);
            Call(_links.playerReset);
            Call(_links.playerGameStartAnimation);
            break;
        case GameStateType::GameStart:
            NewGameReset();
            SetGameState(GameStateType::GamePlaying);
            break;
        case GameStateType::GameContinueAnimation:
            ReturnPooledWorld();
            break;
        case GameStateType::GameContinue:
            SetGameState(GameStateType::GameContinuePlaying);
            break;
        case GameStateType::GameOverAnimation:
            Call(_links.playerGameOver);
            break;
        case GameStateType::GameOver:
            // Entered after the game-over animation, so the recorded run length includes that
            // animation. Without a save controller no run is recorded.
            if (SaveGameController* save = SaveGameController::Instance())
                SessionStats::RunEnded(save->SaveGameData().Score);
            if (_links.displayUIGameOver) _links.displayUIGameOver();
            // An unwired link and a false answer both give the fell-in text.
            if (_deathText)
                _deathText->SetText(_links.playerDiedToSnowball && _links.playerDiedToSnowball()
                                        ? kDiedToSnowballText
                                        : kFellInText);
            break;
        case GameStateType::GamePlaying:
            SessionStats::RunStarted();
            break;
        case GameStateType::GameContinuePlaying:
            SessionStats::RunContinued();
            break;
    }
}

void WorldController::NewGameReset() {
    Call(_links.playerSetup);
    Call(_links.playerReset);
    Call(_links.resetIce);
    // Sets the population for the run: a knocked-out penguin asks for one replacement in
    // EnemyView::Despawn, so the count stays at four as long as a spawn point and a free penguin
    // are found.
    for (int i = 0; i < 4; ++i)
        SpawnPenguin();
}

// Picks the countdown and the following state from the current state, then shares one piece of
// timing code. States without a countdown leave at once.
void WorldController::Update() {
    float* timer = nullptr;
    GameStateType next = GameStateType::GameNotPlaying;
    switch (_currentGameState) {
        case GameStateType::GameOverAnimation:
            timer = &_currentGameOverAnimationTime;
            next = GameStateType::GameOver;
            break;
        case GameStateType::GameContinueAnimation:
            timer = &_currentGameContinueAnimationTime;
            next = GameStateType::GameContinue;
            break;
        case GameStateType::GameStartAnimation:
            timer = &_currentGameStartAnimationTime;
            next = GameStateType::GameStart;
            break;
        default:
            return;
    }
    // Another screen on top holds the countdown where it is, and it resumes when the HUD returns.
    if (!HudOnTop()) return;
    *timer -= engine::Time::deltaTime();
    // With 0.8 seconds and frames of 0.25, the countdown goes 0.55, 0.30, 0.05, -0.20, so the
    // fourth frame ends the animation. It is set to 0 before the state changes, so the getters do
    // not show the negative rest.
    if (*timer <= 0) {
        *timer = 0;
        SetGameState(next);
    }
}

void WorldController::SpawnPenguin() {
    EnemyType kind = EnemyType::Kamikaze;
    // The second draw happens only when the first fails. If WeightedBool(p) is true with chance p,
    // that makes 40% soldiers, 0.6 x 0.35 = 21% sliders and the remaining 39% kamikazes.
    if (RandomExtension::WeightedBool(0.4f))
        kind = EnemyType::Soldier;
    else if (RandomExtension::WeightedBool(0.35f))
        kind = EnemyType::Slider;
    // Checked before a penguin is taken, so none leaves the pool without a place to put it.
    if (_spawnpoints.empty()) return;
    engine::SceneObject* point =
        _spawnpoints[static_cast<size_t>(engine::Random::Range(static_cast<int>(_spawnpoints.size())))];
    engine::SceneObject* penguin = _links.takePenguin ? _links.takePenguin() : nullptr;
    if (!penguin) return;
    penguin->SetActive(true);
    penguin->SetParent(_enemyContainer, true);
    engine::Vector3 at = point->transform().position();
    penguin->transform().SetPosition(at);
    // Spreads penguins that share a spawn point by up to one unit on each axis: a point at x = 5
    // with dx = -0.4 gives 4.6. The depth stays that of the point.
    float dx = engine::Random::Range(-1.0f, 1.0f);
    float dy = engine::Random::Range(-1.0f, 1.0f);
    penguin->transform().SetPosition({at.x + dx, at.y + dy, at.z});
    if (_links.penguinPlaced) _links.penguinPlaced(penguin, kind);
}

}  // namespace floe
