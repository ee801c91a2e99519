#pragma once
// A fresh engine per test stepping at 1/64 s (exact in binary, so waits and tween times add up without
// rounding drift), with quick ways to build UI elements and read what the animators change.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/support/TestSupport.h"

namespace floe::test {

inline constexpr float kFrame = 1.0f / 64;

class AnimationFixture : public EngineFixture {
  protected:
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        EngineFixture::TearDown();
    }
    // Ticks `seconds` of real time in frames of kFrame.
    void Play(float seconds) { Tick(static_cast<int>(seconds / kFrame + 0.5f), kFrame); }
    engine::TweenManager& tweens() { return _engine->Own<engine::TweenManager>(); }

    // A UI element with a white image and a white label on it (every UI member finds its target).
    static engine::SceneObject* UiElement(const std::string& name = "Element",
                                          engine::SceneObject* parent = nullptr) {
        engine::SceneObject* o = engine::SceneObject::CreateWithRect(name, parent);
        o->AddComponent<engine::Image>();
        engine::Text::Def text;
        text.color = engine::Color::White();
        o->AddComponent<engine::Text>(text);
        return o;
    }

    // Pictures from the game's own art.
    static engine::SpritePtr Art(const std::string& file) {
        return engine::Sprite::Load(std::string(FLOE_TEST_DATA_DIR) + "/../../assets/art/ui/" + file);
    }
};

inline void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline void ExpectNear(engine::Color actual, engine::Color expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

}  // namespace floe::test
