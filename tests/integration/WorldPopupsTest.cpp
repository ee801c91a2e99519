#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/kit/animation/PoolWorldUIGameObjectAnimator.h"
#include "game/kit/animation/PoolWorldUIImageAndTextAnimator.h"
#include "game/kit/types/GameEnums.h"
#include "game/play/game_flow/SaveGameController.h"
#include "game/play/game_flow/WorldController.h"
#include "game/play/gameplay/PlayerController.h"
#include "game/play/gameplay/PoolController.h"
#include "game/presentation/ui/UIController.h"
#include "tests/integration/GameProcess.h"
#include "tests/integration/InProcessGame.h"
#include "tests/support/SdlEvents.h"
#include "tests/support/TestSupport.h"

// The popups a player sees during a run: a "+1" over a penguin a snowball knocks out and over a fish the
// player walks onto, each drawn on the world canvas and back in its pool once its animation is over.

namespace floe::test {
namespace {

using engine::SceneObject;
using engine::Vector3;

class WorldPopups : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteSaveFile(_dir.path(), ReturningPlayer());
        _game = std::make_unique<InProcessGame>(_dir.path(), InProcessGame::Options{});
        ASSERT_EQ(_game->error(), "");
        UIController::Instance()->DisplayUIGame();
        _game->RunFor(3);
        ASSERT_EQ(WorldController::Instance()->CurrentGameState(), GameStateType::GamePlaying);
        ASSERT_EQ(ShownPopup(), nullptr);
    }

    static SceneObject* PopupContainer() {
        engine::RectTransform* rect = WorldController::Instance()->PoolWorldUIContainerRectTransform();
        return rect ? rect->sceneObject() : nullptr;
    }
    static SceneObject* ShownPopup() {
        SceneObject* container = PopupContainer();
        if (!container) return nullptr;
        for (SceneObject* o : container->children())
            if (o->activeInHierarchy()) return o;
        return nullptr;
    }
    // Ticks until a popup is up, for at most `seconds`.
    SceneObject* WaitForPopup(float seconds) {
        for (float t = 0; t < seconds; t += InProcessGame::kStep) {
            _game->Tick();
            if (SceneObject* o = ShownPopup()) return o;
        }
        return nullptr;
    }
    // How many pixels of the frame the popup paints: the frame with its icon and text and without them,
    // nothing ticked. (Its own object stays active: that would end its animation.)
    int PixelsPaintedBy(SceneObject* popup) {
        SDL_Surface* with = _game->Draw();
        for (SceneObject* part : popup->children())
            part->SetActive(false);
        SDL_Surface* without = _game->Draw();
        for (SceneObject* part : popup->children())
            part->SetActive(true);
        int differing = 0;
        if (with && without && with->w == without->w && with->h == without->h &&
            with->format->BytesPerPixel == 4 && without->format->BytesPerPixel == 4) {
            for (int y = 0; y < with->h; ++y) {
                auto* a = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(with->pixels) +
                                                            y * with->pitch);
                auto* b = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(without->pixels) +
                                                            y * without->pitch);
                for (int x = 0; x < with->w; ++x)
                    if (a[x] != b[x]) ++differing;
            }
        }
        SDL_FreeSurface(with);
        SDL_FreeSurface(without);
        return differing;
    }
    // The popup's width in world units: about a penguin's, not a speck and not the whole floe.
    static float WorldWidth(SceneObject* popup) {
        Vector3 corners[4];
        popup->rectTransform()->GetWorldCorners(corners);
        return corners[2].x - corners[0].x;
    }
    static std::string PopupText(SceneObject* popup) {
        auto* label = popup->GetComponentInChildren<engine::Text>(true);
        return label ? label->text() : "(no label)";
    }

    TempDir _dir;
    std::unique_ptr<InProcessGame> _game;
};

TEST_F(WorldPopups, ASnowballThatKnocksOutAPenguinRaisesAPointOverItThatGoesBackToItsPool) {
    PlayerController& player = *PlayerController::Instance();
    SceneObject* launch = player.LaunchPoint() ? player.LaunchPoint() : player.PlayerTransform();
    const Vector3 from = launch->transform().position();
    const Vector3 ahead = launch->transform().up().Normalized();
    // One penguin stands in the throw's path; the others wait behind the player.
    SceneObject* target = nullptr;
    for (SceneObject* penguin : WorldController::Instance()->EnemyContainer()->children()) {
        if (!penguin->activeInHierarchy()) continue;
        if (!target) {
            target = penguin;
            penguin->transform().SetPosition(from + ahead * 1.5f);
        } else {
            penguin->transform().SetPosition(from - ahead * 3.0f);
        }
    }
    ASSERT_TRUE(target);
    ASSERT_GT(player.CurrentAmmo(), 0);

    PushKey(SDL_SCANCODE_SPACE, true);
    _game->Tick();
    PushKey(SDL_SCANCODE_SPACE, false);
    SceneObject* popup = WaitForPopup(1.0f);
    ASSERT_TRUE(popup) << "no popup after the hit";
    EXPECT_EQ(SaveGameController::Instance()->SaveGameData().Score, 1);
    ASSERT_TRUE(popup->GetComponent<PoolWorldUIImageAndTextAnimator>());
    EXPECT_EQ(PopupText(popup), "+1");
    // Just above the knocked-out penguin, which holds still.
    const Vector3 at = popup->transform().position();
    const Vector3 penguin = target->transform().position();
    EXPECT_NEAR(at.x, penguin.x, 0.01f);
    EXPECT_NEAR(at.y, penguin.y + 0.7f, 0.01f);
    // Drawn, and at its full size once it has popped in.
    _game->RunFor(0.3f);
    EXPECT_GT(PixelsPaintedBy(popup), 200);
    EXPECT_GT(WorldWidth(popup), 1.0f);
    EXPECT_LT(WorldWidth(popup), 2.0f);

    _game->RunFor(0.9f);
    EXPECT_FALSE(popup->activeSelf());
    ASSERT_TRUE(popup->parent());
    EXPECT_EQ(popup->parent()->name(), "WorldUIImageAndText Container");
    EXPECT_EQ(ShownPopup(), nullptr);
}

TEST_F(WorldPopups, AFishThePlayerWalksOntoRaisesACoinThatGoesBackToItsPool) {
    PlayerController& player = *PlayerController::Instance();
    SceneObject* fish = PoolController::Instance()->GetPooledObject(PoolType::FishDrop);
    ASSERT_TRUE(fish);
    fish->SetActive(true);
    fish->SetParent(WorldController::Instance()->DropsContainer(), true);
    const Vector3 fishAt = player.PlayerTransform()->transform().position() + Vector3{1.0f, 0, 0};
    fish->transform().SetPosition(fishAt);
    const int32_t coins = SaveGameController::Instance()->SaveGameData().Coin;

    PushKey(SDL_SCANCODE_D, true);
    SceneObject* popup = WaitForPopup(1.5f);
    PushKey(SDL_SCANCODE_D, false);
    ASSERT_TRUE(popup) << "no popup after the pickup";
    EXPECT_EQ(SaveGameController::Instance()->SaveGameData().Coin, coins + 1);
    auto* animator = popup->GetComponent<PoolWorldUIGameObjectAnimator>();
    ASSERT_TRUE(animator);
    EXPECT_EQ(animator->ReturnPoolType(), PoolType::WorldUIGameObject);
    EXPECT_EQ(PopupText(popup), "+1");
    const Vector3 at = popup->transform().position();
    EXPECT_NEAR(at.x, fishAt.x, 0.01f);
    EXPECT_NEAR(at.y, fishAt.y + 0.45f, 0.01f);
    // Drawn, and at its full size once it has popped in.
    _game->RunFor(0.3f);
    EXPECT_GT(PixelsPaintedBy(popup), 200);
    EXPECT_GT(WorldWidth(popup), 1.0f);
    EXPECT_LT(WorldWidth(popup), 2.0f);

    _game->RunFor(1.0f);
    EXPECT_FALSE(popup->activeSelf());
    ASSERT_TRUE(popup->parent());
    EXPECT_EQ(popup->parent()->name(), "WorldUIGameObject Container");
    EXPECT_EQ(ShownPopup(), nullptr);
}

}  // namespace
}  // namespace floe::test
