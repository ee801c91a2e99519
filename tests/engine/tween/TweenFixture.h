#pragma once
// A fresh engine per test, stepping in eighths of a second (exact in binary, so times add up without
// rounding), with helpers for the properties the tween tests animate.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "tests/support/TestSupport.h"

namespace floe::test {

inline constexpr float kEighth = 0.125f;

class TweenFixture : public EngineFixture {
  protected:
    // Ticks `seconds` of real time in eighths.
    void Play(float seconds) { Tick(static_cast<int>(seconds / kEighth + 0.5f), kEighth); }
    engine::TweenManager& manager() { return _engine->Own<engine::TweenManager>(); }
    engine::Tween FloatTo(float to, float duration) {
        return engine::Tweens::To([this] { return _value; }, [this](float v) { _value = v; }, to, duration);
    }
    static engine::SceneObject* Object(const char* name = "Thing") {
        return engine::SceneObject::Create(name);
    }

    float _value = 0;
    std::vector<std::string> _events;
};

inline void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace floe::test
