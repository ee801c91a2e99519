/*
 * Runs one engine session, leaves input, window, time, camera and canvas state behind on purpose,
 * then starts a second Engine and expects defaults. Push and Window put made-up events into SDL's
 * queue, and the EventPump, added as a module, carries them into Input and WindowSignals during
 * Tick. The asserts closing the first session prove that the state was really dirty; without them
 * the later checks could pass for nothing. The block scope destroys the first engine before the
 * second is built.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/Input.h"
#include "engine/platform/WindowSignals.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "tests/support/TestSupport.h"

namespace floe::test {
namespace {

using engine::Input;
using engine::WindowSignals;

// SDL_PushEvent gives 1 when the event is queued, 0 when a filter drops it and a negative number
// on error, so 1 alone passes.
void Push(SDL_Event e) {
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}
void Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    Push(e);
}

// One session leaves the world in the middle of things: a key and a button held, the window in the
// background with someone listening, a slowed clock, a camera and a canvas up. The next Engine sees none
// of it, so one engine per test is all a test needs for a clean start.
TEST(FreshEngine, StartsCleanWhateverThePreviousOneLeft) {
    // The driver is chosen when video starts, so the hint has to come first; the dummy one needs
    // no display.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    engine::EventPump pump;
    int heard = 0;
    {
        engine::Engine first;
        first.AddModule(&pump);
        // The counter lives outside the block, so a listener that outlasted its session would
        // still have a valid target and would raise it to 2 below.
        WindowSignals::OnFocusChanged([&heard](bool) { ++heard; });
        Window(SDL_WINDOWEVENT_FOCUS_LOST);
        Window(SDL_WINDOWEVENT_MINIMIZED);
        first.Tick(kStep);
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.scancode = SDL_SCANCODE_SPACE;
        key.key.state = SDL_PRESSED;
        Push(key);
        SDL_Event button{};
        button.type = SDL_MOUSEBUTTONDOWN;
        button.button.button = SDL_BUTTON_LEFT;
        Push(button);
        engine::Time::SetTimeScale(0.25f);
        first.Tick(kStep);
        engine::SceneObject::Create("Camera")->AddComponent<engine::Camera>(engine::Camera::Def{});
        engine::SceneObject::Create("Canvas")->AddComponent<engine::Canvas>();
        first.Tick(kStep);
        ASSERT_TRUE(Input::GetKey(SDL_SCANCODE_SPACE));
        // SDL numbers the left button 1, while Input counts it as 0.
        ASSERT_TRUE(Input::GetMouseButton(0));
        ASSERT_FALSE(WindowSignals::focused());
        ASSERT_FALSE(WindowSignals::visible());
        ASSERT_EQ(heard, 1);
        ASSERT_GT(engine::Time::time(), 0);
        ASSERT_EQ(engine::Camera::allCameras().size(), 1u);
        ASSERT_EQ(engine::Canvas::activeCanvases().size(), 1u);
        first.RemoveModule(&pump);
    }

    engine::Engine second;
    EXPECT_FALSE(Input::GetKey(SDL_SCANCODE_SPACE));
    EXPECT_FALSE(Input::anyKey());
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(WindowSignals::focused());
    EXPECT_TRUE(WindowSignals::visible());
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(engine::Time::time(), 0);
    EXPECT_EQ(engine::Time::unscaledTime(), 0);
    EXPECT_EQ(engine::Time::frameCount(), 0);
    EXPECT_TRUE(engine::Camera::allCameras().empty());
    EXPECT_TRUE(engine::Canvas::activeCanvases().empty());

    second.AddModule(&pump);
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    second.Tick(kStep);
    EXPECT_EQ(heard, 1) << "the first session's listener went with it";
    EXPECT_FALSE(WindowSignals::focused());
    second.RemoveModule(&pump);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

}  // namespace
}  // namespace floe::test
