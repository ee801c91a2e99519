#include <gtest/gtest.h>

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/TestSupport.h"

namespace floe::test {
namespace {

using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorController;
using Mode = AnimatorController::ConditionMode;
using Type = AnimatorController::ParameterType;

std::shared_ptr<AnimationClip> Clip(const char* name, float length, bool loop) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->length = length;
    c->loop = loop;
    return c;
}

// A character part like the player's feet and arm: idle, walking on "Walking", sliding on "isSliding",
// a one-shot throw on "Throw" that returns to idle when it ends.
std::shared_ptr<AnimatorController> Character() {
    auto walk = Clip("Walk", 0.5f, true);
    walk->transforms = {{"Feet", AnimationClip::Property::Position, {{0, {0, 0, 0}}, {0.5f, {0, 1, 0}}}}};
    auto throwClip = Clip("Throw", 0.3f, false);
    throwClip->transforms = {{"", AnimationClip::Property::Rotation, {{0, {0, 0, 0}}, {0.3f, {0, 0, 90}}}}};
    throwClip->events = {{0.2f, "Release"}};
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"Walking", Type::Bool}, {"isSliding", Type::Bool}, {"Throw", Type::Trigger}};
    c->states = {{"Idle", Clip("Idle", 1, true)},
                 {"Walk", walk},
                 {"Slide", Clip("Slide", 1, true)},
                 {"Throw", throwClip}};
    c->transitions = {
        {"Idle", "Walk", {{"Walking", Mode::If}}},
        {"Walk", "Idle", {{"Walking", Mode::IfNot}}},
        {AnimatorController::kAnyState, "Slide", {{"isSliding", Mode::If}}},
        {"Slide", "Idle", {{"isSliding", Mode::IfNot}}},
        {AnimatorController::kAnyState, "Throw", {{"Throw", Mode::If}}},
        {"Throw", "Idle", {}, true, 1},
    };
    return c;
}

class Animators : public EngineFixture {
  protected:
    Animator* MakeAnimator(engine::AnimatorControllerPtr controller) {
        engine::Engine::ConstructionScope scope;
        _root = engine::SceneObject::Create("Player");
        _feet = engine::SceneObject::Create("Feet", _root);
        return _root->AddComponent<Animator>(std::move(controller));
    }
    engine::SceneObject* _root = nullptr;
    engine::SceneObject* _feet = nullptr;
};

TEST_F(Animators, BoolsAndTriggersDriveTheTransitions) {
    Animator* a = MakeAnimator(Character());
    Tick();
    EXPECT_EQ(a->currentStateName(), "Idle");

    struct Step {
        const char* action;
        const char* expected;
    };
    const Step steps[] = {
        {"Walking=1", "Walk"},    {"", "Walk"},  {"Walking=0", "Idle"},
        {"isSliding=1", "Slide"}, {"", "Slide"}, {"isSliding=0", "Idle"},
        {"Throw", "Throw"},       {"", "Throw"},
    };
    for (const Step& s : steps) {
        std::string act = s.action;
        if (act == "Throw")
            a->SetTrigger("Throw");
        else if (!act.empty())
            a->SetBool(act.substr(0, act.find('=')), act.back() == '1');
        Tick();
        EXPECT_EQ(a->currentStateName(), s.expected) << "after '" << s.action << "'";
    }
    Tick(20);  // the throw clip ends (exit time 1) and goes back to idle
    EXPECT_EQ(a->currentStateName(), "Idle");
    Tick(5);
    EXPECT_EQ(a->currentStateName(), "Idle") << "the trigger was used up by the first throw";
}

// Parameters set on an animator whose object has not been woken yet (a hidden pooled part) are kept
// and used once it is, whether or not its tables were built in advance.
TEST_F(Animators, ParametersSetBeforeTheFirstWakeAreKept) {
    for (bool prepared : {false, true}) {
        Animator* a = nullptr;
        {
            engine::Engine::ConstructionScope scope;
            _root = engine::SceneObject::Create("Player");
            _feet = engine::SceneObject::Create("Feet", _root);
            a = _root->AddComponent<Animator>(Character());
            _root->SetActive(false);
        }
        Tick();
        if (prepared) a->Prepare();
        EXPECT_FALSE(a->GetBool("Walking"));
        a->SetBool("Walking", true);
        EXPECT_TRUE(a->GetBool("Walking")) << "prepared " << prepared;
        _root->SetActive(true);
        Tick(2);
        EXPECT_EQ(a->currentStateName(), "Walk") << "prepared " << prepared;
        engine::SceneObject::Destroy(_root);
        Tick();
    }
}

TEST_F(Animators, ClipsPoseTheObjectAndItsNamedChildren) {
    Animator* a = MakeAnimator(Character());
    a->SetBool("Walking", true);
    Tick(1, 0.0f);
    ASSERT_EQ(a->currentStateName(), "Walk");
    Tick(1, 0.25f);
    EXPECT_NEAR(_feet->transform().localPosition().y, 0.5f, 1e-4f);
    a->SetTrigger("Throw");
    Tick(1, 0.0f);
    Tick(1, 0.15f);
    EXPECT_NEAR(_root->transform().localEulerAngles().z, 45, 0.01f);
}

TEST_F(Animators, SpriteKeysSwapTheSpriteOfANamedChild) {
    auto a1 = engine::Sprite::Load("/nonexistent/frame1.svg");
    auto a2 = engine::Sprite::Load("/nonexistent/frame2.svg");
    auto clip = Clip("Burst", 0.2f, false);
    clip->sprites = {{"Feet", {{0, a1}, {0.1f, a2}}}};
    auto c = std::make_shared<AnimatorController>();
    c->states = {{"Burst", clip}};
    Animator* a = MakeAnimator(c);
    auto* sprite = _feet->AddComponent<engine::SpriteRenderer>();
    Tick(1, 0.05f);
    EXPECT_EQ(sprite->sprite(), a1);
    Tick(1, 0.06f);
    EXPECT_EQ(sprite->sprite(), a2);
    (void)a;
}

// An event fires once per pass through its time: once for a one-shot clip however long it then sits at
// its end, once per loop for a looping one, and not at all while the game is paused.
TEST_F(Animators, EventsFireOncePerPass) {
    struct Case {
        bool loop;
        float eventTime;
        int ticks;
        int expected;
    };
    const Case cases[] = {
        {false, 0.2f, 60, 1},  // one second at 60 fps; the clip lasts 0.5 s
        {false, 0.5f, 60, 1},  // an event at the very end still fires, once
        {false, 0.0f, 60, 1},  // and one at the start
        {true, 0.2f, 60, 2},   // two loops of 0.5 s
    };
    for (const Case& k : cases) {
        auto clip = Clip("Impact", 0.5f, k.loop);
        clip->events = {{k.eventTime, "Done"}};
        auto c = std::make_shared<AnimatorController>();
        c->states = {{"Impact", clip}};
        Animator* a = MakeAnimator(c);
        int fired = 0;
        a->AddEventListener("Done", [&] { ++fired; });
        a->AddEventListener("Other", [] { FAIL() << "only listeners of the event's name are called"; });
        Tick(k.ticks);
        EXPECT_EQ(fired, k.expected) << "loop " << k.loop << ", event at " << k.eventTime;
        engine::SceneObject::Destroy(_root);
        Tick();
    }
}

TEST_F(Animators, AnEventListenerMayPutTheObjectAway) {
    auto clip = Clip("Impact", 0.3f, true);
    clip->events = {{0.1f, "Burst"}, {0.1f, "Burst"}};
    auto c = std::make_shared<AnimatorController>();
    c->states = {{"Impact", clip}};
    Animator* a = MakeAnimator(c);
    int calls = 0;
    a->AddEventListener("Burst", [&] {
        ++calls;
        _root->SetActive(false);  // back to its pool
    });
    Tick(30);
    EXPECT_EQ(calls, 1);
    _root->SetActive(true);
    a->Play("Impact");
    Tick(10);
    EXPECT_EQ(calls, 2);
}

TEST_F(Animators, PausedAnimationsStandStill) {
    Animator* a = MakeAnimator(Character());
    a->SetBool("Walking", true);
    Tick(1, 0.0f);
    Tick(1, 0.1f);
    float y = _feet->transform().localPosition().y;
    engine::Time::SetTimeScale(0);
    Tick(10);
    EXPECT_FLOAT_EQ(_feet->transform().localPosition().y, y);
    engine::Time::SetTimeScale(1);
}

}  // namespace
}  // namespace floe::test
