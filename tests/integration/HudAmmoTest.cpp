// The HUD's snowball counter as a player reads it in a run: a snowball in hand is a filled ball with a
// dark outline, a used slot is a hollow ring with nothing dark in it. Judged on the drawn frame, so the
// difference is in the shapes, whatever the colours.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/play/game_flow/WorldController.h"
#include "game/play/gameplay/PlayerController.h"
#include "game/presentation/ui/UIController.h"
#include "tests/integration/GameProcess.h"
#include "tests/integration/InProcessGame.h"
#include "tests/support/SdlEvents.h"
#include "tests/support/TestSupport.h"

namespace floe::test {
namespace {

// What is drawn in one ammo slot of the frame.
struct SlotLook {
    int outlinePixels = 0;  // outline ink (#1F2428) in the ring where a ball's outline runs
    bool whiteCentre = false;
};

SlotLook LookAt(SDL_Surface* frame, const std::string& slot) {
    engine::Canvas::ForceUpdateCanvases();
    const engine::Rect r =
        engine::RectTransformUtility::ScreenRect(*engine::SceneObject::Find(slot)->rectTransform());
    const float cx = r.x + r.width / 2, cy = r.y + r.height / 2, half = r.width / 2;
    auto pixel = [frame](int x, int y) {
        const Uint8* row = static_cast<const Uint8*>(frame->pixels) + (frame->h - 1 - y) * frame->pitch;
        Uint32 value = 0;
        SDL_memcpy(&value, row + x * frame->format->BytesPerPixel, frame->format->BytesPerPixel);
        SDL_Color c{};
        SDL_GetRGB(value, frame->format, &c.r, &c.g, &c.b);
        return c;
    };
    SlotLook look;
    for (int y = static_cast<int>(cy - half); y <= static_cast<int>(cy + half); ++y)
        for (int x = static_cast<int>(cx - half); x <= static_cast<int>(cx + half); ++x) {
            const float d = std::hypot(x - cx, y - cy) / half;
            if (d < 0.6f || d > 0.8f) continue;
            const SDL_Color c = pixel(x, y);
            if (c.r < 60 && c.g < 60 && c.b < 70) ++look.outlinePixels;
        }
    const SDL_Color centre = pixel(static_cast<int>(cx), static_cast<int>(cy));
    look.whiteCentre = centre.r > 235 && centre.g > 235 && centre.b > 235;
    return look;
}

TEST(HudAmmo, SnowballsInHandAreFilledBallsAndUsedSlotsAreHollow) {
    TempDir dir;
    WriteSaveFile(dir.path(), ReturningPlayer());
    InProcessGame game(dir.path(), {});
    ASSERT_EQ(game.error(), "");
    UIController::Instance()->DisplayUIGame();
    game.RunFor(3);
    ASSERT_TRUE(WorldController::Instance()->GamePlaying());
    PlayerController& player = *PlayerController::Instance();
    const int slots = player.MaxAmmo();
    ASSERT_EQ(player.CurrentAmmo(), slots);

    for (int thrown = 1; thrown <= 2; ++thrown) {
        PushKey(SDL_SCANCODE_SPACE, true);
        game.Tick();
        PushKey(SDL_SCANCODE_SPACE, false);
        game.RunFor(0.6f);  // past the slots' punch
    }
    ASSERT_EQ(player.CurrentAmmo(), slots - 2);

    SDL_Surface* frame = game.Draw();
    ASSERT_TRUE(frame);
    for (int i = 0; i < slots; ++i) {
        const bool inHand = i < player.CurrentAmmo();
        SCOPED_TRACE("slot " + std::to_string(i + 1) + (inHand ? " (a snowball in hand)" : " (used)"));
        const SlotLook look = LookAt(frame, "Ammo Slot " + std::to_string(i + 1));
        if (inHand) {
            EXPECT_GT(look.outlinePixels, 20) << "no ball outline: the snowball does not read as a ball";
            EXPECT_TRUE(look.whiteCentre) << "the snowball is not filled";
        } else {
            EXPECT_LT(look.outlinePixels, 3) << "the used slot draws something that looks like a ball";
            EXPECT_FALSE(look.whiteCentre) << "the used slot is filled white";
        }
    }
    SDL_FreeSurface(frame);
}

}  // namespace
}  // namespace floe::test
