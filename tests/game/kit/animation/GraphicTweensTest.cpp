/*
 * Runs the colour, fade, kill and fill tween helpers against real components and checks the values
 * they leave. A Kind wraps one component type behind plain functions, so the same three colour
 * tests run for images, labels and sprite renderers. The fixture adds the component and turns it
 * white, the tests start tweens through the Kind, and Play moves time on. Fill has a test of its
 * own, since it is tried on images alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/kit/animation/GraphicTweens.h"
#include "tests/game/kit/animation/AnimationFixture.h"

namespace floe::test {
namespace {

using engine::Color;
using engine::SceneObject;

// Opaque like the white start, so a colour tween to it leaves the alpha at 1 and a lower alpha can
// only come from the fade.
constexpr Color kBlue{0, 0, 1, 1};

// One colourful thing of each kind, with its colour read back and its helpers called.
struct Kind {
    // The name becomes part of the test's name, so it must be unique and made of characters gtest
    // accepts.
    const char* name;
    std::function<engine::Component*(SceneObject*)> add;
    std::function<Color(engine::Component*)> color;
    std::function<engine::Tween(engine::Component*, Color, float)> doColor;
    std::function<engine::Tween(engine::Component*, float, float)> doFade;
    std::function<int(engine::Component*)> doKill;
};

template <class T>
Kind KindOf(const char* name) {
    // The casts are unchecked: a component may only be passed to the functions of the Kind whose
    // add made it.
    return {name,
            [](SceneObject* o) -> engine::Component* { return o->AddComponent<T>(); },
            [](engine::Component* c) { return static_cast<T*>(c)->color(); },
            [](engine::Component* c, Color to, float d) { return DOColor(*static_cast<T*>(c), to, d); },
            [](engine::Component* c, float a, float d) { return DOFade(*static_cast<T*>(c), a, d); },
            [](engine::Component* c) { return DOKill(*static_cast<T*>(c)); }};
}

class GraphicTweensTest : public AnimationFixture, public ::testing::WithParamInterface<Kind> {
  protected:
    void SetUp() override {
        AnimationFixture::SetUp();
        _object = SceneObject::CreateWithRect("Thing");
        _thing = GetParam().add(_object);
        // A zero duration sets white through the helper under test, giving the kinds the same
        // start whatever their default colour is.
        GetParam().doColor(_thing, Color::White(), 0);
        Tick(1, kFrame);
    }
    Color ColorNow() const { return GetParam().color(_thing); }
    SceneObject* _object = nullptr;
    engine::Component* _thing = nullptr;
};

TEST_P(GraphicTweensTest, ColourTweensAllFourChannelsAndDOKillStopsItWhereItStands) {
    // Halfway from white, red, green and alpha have fallen from 1 to 0.5 while blue stays at 1.
    GetParam().doColor(_thing, {0, 0, 1, 0}, 0.5f).SetEase(engine::Ease::Linear);
    Play(0.25f);
    ExpectNear(ColorNow(), {0.5f, 0.5f, 1, 0.5f});
    // DOKill returns how many tweens it stopped. The half second played afterwards would finish
    // the tween if it were still alive.
    EXPECT_EQ(GetParam().doKill(_thing), 1);
    Play(0.5f);
    ExpectNear(ColorNow(), {0.5f, 0.5f, 1, 0.5f});
}

TEST_P(GraphicTweensTest, FadeMovesOnlyTheAlphaAndSharesTheColourWithAColourTween) {
    GetParam().doColor(_thing, kBlue, 0.5f).SetEase(engine::Ease::Linear);
    // Both tweens run on one colour at once. If either wrote back the channels of the other, the
    // end would not be blue with zero alpha.
    GetParam().doFade(_thing, 0, 0.5f).SetEase(engine::Ease::Linear);
    Play(0.5f);
    ExpectNear(ColorNow(), {0, 0, 1, 0});
}

TEST_P(GraphicTweensTest, DestroyingTheObjectEndsItsTweens) {
    GetParam().doColor(_thing, kBlue, 1);
    Play(0.25f);
    SceneObject::Destroy(_object);
    Tick(1, kFrame);
    EXPECT_EQ(tweens().activeCount(), 0u);
    // Plays past the tween's original end, where a survivor would write to a component that is
    // gone.
    Play(1);
}

INSTANTIATE_TEST_SUITE_P(Components, GraphicTweensTest,
                         ::testing::Values(KindOf<engine::Image>("Image"), KindOf<engine::Text>("Text"),
                                           KindOf<engine::SpriteRenderer>("SpriteRenderer")),
                         [](const auto& info) { return std::string(info.param.name); });

class FillTweenTest : public AnimationFixture {};

TEST_F(FillTweenTest, FillAmountTweensTheImagesFill) {
    engine::Image::Def def;
    def.type = engine::Image::Type::Filled;
    def.fillAmount = 0;
    auto* image = SceneObject::CreateWithRect("Bar")->AddComponent<engine::Image>(def);
    // Linear from 0 to 0.8, so half the time gives 0.4. IsTweening is asked with the image itself,
    // which checks that the tween is registered under its target.
    DOFillAmount(*image, 0.8f, 0.5f).SetEase(engine::Ease::Linear);
    Play(0.25f);
    EXPECT_NEAR(image->fillAmount(), 0.4f, 1e-4f);
    EXPECT_TRUE(engine::Tweens::IsTweening(image));
    Play(0.25f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.8f);
}

}  // namespace
}  // namespace floe::test
