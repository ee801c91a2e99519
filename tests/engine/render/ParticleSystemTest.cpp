/*
 * Drives particle systems with ticks of fixed length and checks how many particles live, whether
 * emission runs and, at the end, what is drawn. Most expected counts follow from one shared effect
 * definition, so changing its times or counts shifts the numbers in several tests. A system is
 * made, usually started with Play, and then moves on only through Tick, so the checks read the
 * state after a known amount of effect time.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/TestSupport.h"

namespace floe::test {
namespace {

using engine::ParticleSystem;

class Particles : public EngineFixture {
  protected:
    ParticleSystem* Make(ParticleSystem::Def def, engine::SceneObject* parent = nullptr) {
        auto* o = engine::SceneObject::Create("Effect", parent);
        return o->AddComponent<ParticleSystem>(def);
    }
    // Equal minimum and maximum counts leave nothing to chance. The second burst comes while the
    // first still lives, so 14 are alive between 0.25 s and 0.5 s.
    static ParticleSystem::Def Puff() {
        ParticleSystem::Def d;
        d.duration = 1;
        d.startLifetime = 0.5f;
        d.bursts = {{.time = 0, .minCount = 10, .maxCount = 10},
                    {.time = 0.25f, .minCount = 4, .maxCount = 4}};
        d.playOnAwake = false;
        return d;
    }
};

TEST_F(Particles, BurstsEmitTheirCountsAtTheirTimesAndDie) {
    ParticleSystem* ps = Make(Puff());
    Tick();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0) << "playOnAwake off waits for Play";
    ps->Play();
    struct Step {
        float seconds;  // time since Play after this many ticks of 0.05 s
        int alive;
        bool playing;
    };
    // 0.00: 10; 0.25: +4; 0.50: first ten die; 0.75: the four die; emission ends at 1.0.
    const Step steps[] = {
        {0.05f, 10, true}, {0.30f, 14, true}, {0.55f, 4, true}, {0.80f, 0, true}, {1.05f, 0, false}};
    float t = 0;
    for (const Step& s : steps) {
        // t carries over between steps, giving 1, 6, 11, 16 and 21 ticks in total. The small slack
        // keeps a rounded sum just short of the target from adding one tick too many.
        while (t < s.seconds - 1e-4f) {
            Tick(1, 0.05f);
            t += 0.05f;
        }
        EXPECT_EQ(ps->particleCount(), s.alive) << "at " << s.seconds << " s";
        EXPECT_EQ(ps->isPlaying(), s.playing) << "at " << s.seconds << " s";
    }
}

TEST_F(Particles, StopWithClearEndsEverythingAndStopAloneLetsParticlesLive) {
    ParticleSystem* ps = Make(Puff());
    ps->Play();
    Tick(1, 0.05f);
    ASSERT_EQ(ps->particleCount(), 10);

    ps->Stop(true, ParticleSystem::StopBehavior::StopEmitting);
    EXPECT_FALSE(ps->isPlaying());
    // Brings the time since Play to 0.30 s: past the burst at 0.25 s, which would make 14, but
    // before the first ten die at 0.5 s.
    Tick(5, 0.05f);
    EXPECT_EQ(ps->particleCount(), 10) << "no new burst, but the live ones go on";

    ps->Play();
    Tick(1, 0.05f);
    ps->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    Tick(10, 0.05f);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(Particles, PlayAndStopReachChildSystems) {
    ParticleSystem* parent = Make(Puff());
    ParticleSystem* child = Make(Puff(), parent->sceneObject());
    ParticleSystem* grandchild = Make(Puff(), child->sceneObject());
    parent->Play();
    Tick(1, 0.05f);
    EXPECT_TRUE(child->isPlaying());
    EXPECT_EQ(grandchild->particleCount(), 10);
    parent->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_EQ(child->particleCount() + grandchild->particleCount(), 0);

    // The child was stopped by the call above, so it could only be playing now if Play(false) had
    // reached it.
    parent->Play(false);
    Tick(1, 0.05f);
    EXPECT_FALSE(child->isPlaying());
}

TEST_F(Particles, StorageIsFixedAndEmissionBeyondItIsDropped) {
    ParticleSystem::Def d = Puff();
    d.maxParticles = 12;
    d.looping = true;
    d.rateOverTime = 100;
    ParticleSystem* ps = Make(d);
    ps->Play();
    // Runs 1.5 s, beyond the duration of 1 s, so looping has to keep the emission going. Particles
    // die after 0.5 s, so the full count at the end also shows that their places are used again.
    Tick(30, 0.05f);
    EXPECT_EQ(ps->particleCount(), 12);
    EXPECT_EQ(ps->maxParticles(), 12);
}

TEST_F(Particles, PlayOnAwakeStartsByItselfUnlessSwitchedOffFirst) {
    ParticleSystem::Def d = Puff();
    d.playOnAwake = true;
    ParticleSystem* automatic = Make(d);
    ParticleSystem* pooled = Make(d);
    pooled->SetPlayOnAwake(false);  // as a pool does right after making its copy
    Tick(1, 0.05f);
    EXPECT_TRUE(automatic->isPlaying());
    EXPECT_EQ(automatic->particleCount(), 10);
    EXPECT_FALSE(pooled->isPlaying());
}

TEST_F(Particles, PausedTimeFreezesTheEffect) {
    ParticleSystem* ps = Make(Puff());
    ps->Play();
    Tick(1, 0.05f);
    engine::Time::SetTimeScale(0);
    // Two seconds of unscaled time, enough for the second burst and for every particle to die if
    // the effect still moved.
    Tick(40, 0.05f);
    EXPECT_EQ(ps->particleCount(), 10);
    EXPECT_NEAR(ps->time(), 0.05f, 1e-4f);
    engine::Time::SetTimeScale(1);
}

using ParticleDrawing = RenderFixture;

// Gravity pulls particles down over time; they are drawn where they are, in their colour over life.
TEST_F(ParticleDrawing, ParticlesFallUnderGravityAndAreDrawnInTheirColour) {
    MakeCamera(engine::Color::Black());
    ParticleSystem::Def d;
    d.playOnAwake = false;
    d.bursts = {{.time = 0, .minCount = 1, .maxCount = 1}};
    d.startSpeed = 0;
    d.startSize = 0.3f;
    d.startLifetime = 10;
    d.gravity = {0, -2};
    d.startColor = engine::Color::FromRgb(0xFFC857);
    auto* o = engine::SceneObject::Create("Sparks");
    o->transform().SetPosition({0, 1});
    auto* ps = o->AddComponent<ParticleSystem>(d);
    ps->Play();
    // A tick of no length lets the burst at time 0 come out before any time passes, so the
    // particle then falls for the whole second.
    Tick(1, 0.0f);
    Tick(50, 0.02f);  // one second: y = 1 - 0.5 * 2 * 1^2 = 0
    SDL_Surface* picture = Draw();
    // The particle is 0.3 wide, so it still covers this point if stepwise motion ends slightly off
    // 0: adding speed before position in each of the 50 steps would give -0.02.
    EXPECT_TRUE(ColorNear(At(picture, {0, 0}), 0xFFC857, 4));
    EXPECT_TRUE(ColorNear(At(picture, {0, 1}), 0x000000, 0)) << "nothing left at the start point";
    SDL_FreeSurface(picture);
}

}  // namespace
}  // namespace floe::test
