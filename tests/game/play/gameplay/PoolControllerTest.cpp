#include <gtest/gtest.h>

// Counts every heap allocation of this test binary, so the warm-pool test can see one.
#include "bench/support/CountingAllocator.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "game/play/gameplay/PoolController.h"
#include "scenes/GameplayPrefabs.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::SceneObject;
using floe::PoolController;
using floe::PoolParticleType;
using floe::PoolType;

class PoolControllerTest : public floe::test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        _inPlay = SceneObject::Create("In play");
    }
    PoolController* Make(int amount, bool canGrow, int particleAmount = 1, bool excludeSnowballs = false) {
        PoolController::Def def;
        def.pools.push_back({PoolType::Penguin, floe::PoolData::Of(&_penguin, amount, canGrow)});
        def.pools.push_back({PoolType::Snowball, floe::PoolData::Of(&_snowball, amount, canGrow)});
        def.particlePools.push_back(
            {PoolParticleType::Spawn, floe::PoolParticleData::Of(&_puff, particleAmount)});
        if (excludeSnowballs) {
            def.excludeObjectsFromReturnAllPoolMethod = true;
            def.excludedObjectsFromPoolList = {PoolType::Snowball};
        }
        return SceneObject::Create("Pools")->AddComponent<PoolController>(std::move(def));
    }
    // Takes an object the way every caller does: activate it and move it out of the container.
    SceneObject* Take(PoolController* pools, PoolType type) {
        SceneObject* o = pools->GetPooledObject(type);
        if (o) {
            o->SetActive(true);
            o->SetParent(_inPlay, true);
        }
        return o;
    }

    engine::Prefab _penguin{"Penguin", [](SceneObject* p) { return SceneObject::Create("Penguin", p); }};
    engine::Prefab _snowball{"Snowball", [](SceneObject* p) { return SceneObject::Create("Snowball", p); }};
    engine::Prefab _puff{"Puff", [](SceneObject* p) {
                             SceneObject* o = SceneObject::Create("Puff", p);
                             engine::ParticleSystem::Def d;
                             d.bursts = {{0, 5, 5}};
                             d.startLifetime = 0.5f;
                             o->AddComponent<engine::ParticleSystem>(d);
                             return o;
                         }};
    SceneObject* _inPlay = nullptr;
};

TEST_F(PoolControllerTest, ContainersAndCopiesAreNamedAndIdle) {
    PoolController* pools = Make(2, true);
    SceneObject* root = pools->sceneObject();
    ASSERT_EQ(root->childCount(), 3);
    EXPECT_EQ(root->GetChild(0)->name(), "Penguin Container");
    EXPECT_EQ(root->GetChild(1)->name(), "Snowball Container");
    EXPECT_EQ(root->GetChild(2)->name(), "Spawn Particle Container");
    EXPECT_EQ(root->GetChild(0)->GetChild(0)->name(), "Pool Penguin (0)");
    EXPECT_FALSE(root->GetChild(0)->GetChild(0)->activeSelf());
    SceneObject* particle = root->GetChild(2)->GetChild(0);
    EXPECT_EQ(particle->name(), "Pool Particle System Spawn (0)");
    EXPECT_TRUE(particle->activeSelf());
    Tick(3);
    EXPECT_FALSE(particle->GetComponent<engine::ParticleSystem>()->isPlaying());
}

TEST_F(PoolControllerTest, GrowsByOneCopyPerEmptyRequestAndReusesReturns) {
    PoolController* pools = Make(3, true);
    std::vector<SceneObject*> taken;
    for (int i = 0; i < 4; ++i)
        taken.push_back(Take(pools, PoolType::Penguin));
    EXPECT_EQ(taken[3]->name(), "Pool Penguin (3)");
    EXPECT_EQ(pools->Pool(PoolType::Penguin)->PooledGameObjectList.size(), 4u);
    pools->ReturnPooledObject(PoolType::Penguin, taken[1]);
    EXPECT_FALSE(taken[1]->activeSelf());
    EXPECT_EQ(Take(pools, PoolType::Penguin), taken[1]);
    EXPECT_EQ(pools->Pool(PoolType::Penguin)->PooledGameObjectList.size(), 4u);
}

TEST_F(PoolControllerTest, FixedPoolRunsDryAndUnmovedObjectsComeBackAgain) {
    PoolController* pools = Make(1, false);
    SceneObject* first = pools->GetPooledObject(PoolType::Penguin);
    // Not re-parented: still free, so the next request yields it again.
    EXPECT_EQ(pools->GetPooledObject(PoolType::Penguin), first);
    first->SetParent(_inPlay);
    EXPECT_EQ(pools->GetPooledObject(PoolType::Penguin), nullptr);
}

TEST_F(PoolControllerTest, ReturnAllHonoursTheExclusionListAndLeavesFreeObjectsAlone) {
    PoolController* pools = Make(2, true, 1, true);
    SceneObject* penguin = Take(pools, PoolType::Penguin);
    SceneObject* snowball = Take(pools, PoolType::Snowball);
    pools->ReturnAllPooledObjects();
    EXPECT_EQ(penguin->parent(), pools->Pool(PoolType::Penguin)->ContainerTransform);
    EXPECT_FALSE(penguin->activeSelf());
    EXPECT_EQ(snowball->parent(), _inPlay);  // excluded: keeps flying
    pools->ReturnAllPooledObjects(PoolType::Snowball);
    EXPECT_FALSE(snowball->activeSelf());
    // Returning an already free object keeps it free and inactive.
    pools->ReturnPooledObject(PoolType::Snowball, snowball);
    EXPECT_FALSE(snowball->activeSelf());
    EXPECT_EQ(snowball->parent(), pools->Pool(PoolType::Snowball)->ContainerTransform);
}

TEST_F(PoolControllerTest, BusyParticlePoolShowsNothingButAddsAnIdleSystem) {
    PoolController* pools = Make(1, true, 1);
    pools->PlayParticleSystemAtLocation(PoolParticleType::Spawn, {3, 4, 0});
    const auto* pool = pools->ParticlePool(PoolParticleType::Spawn);
    ASSERT_EQ(pool->ParticleSystemList.size(), 1u);
    EXPECT_TRUE(pool->ParticleSystemList[0]->isPlaying());
    EXPECT_EQ(pool->ParticleTransformList[0]->transform().position(), engine::Vector3(3, 4, 0));

    pools->PlayParticleSystemAtLocation(PoolParticleType::Spawn, {1, 1, 0});
    ASSERT_EQ(pool->ParticleSystemList.size(), 2u);
    EXPECT_FALSE(pool->ParticleSystemList[1]->isPlaying());
    EXPECT_EQ(pool->ParticleTransformList[1]->name(), "Pool Particle System Spawn (1)");
    pools->PlayParticleSystemAtLocation(PoolParticleType::Spawn, {1, 1, 0});
    EXPECT_TRUE(pool->ParticleSystemList[1]->isPlaying());

    Tick();
    pools->ReturnAllPooledParticleSystems();
    for (auto* s : pool->ParticleSystemList) {
        EXPECT_FALSE(s->isPlaying());
        EXPECT_EQ(s->particleCount(), 0);
    }
}

TEST_F(PoolControllerTest, WarmPoolsAllocateNothingWhileCyclingObjects) {
    PoolController* pools = Make(4, true);
    for (int i = 0; i < 3; ++i)
        pools->ReturnPooledObject(PoolType::Snowball, Take(pools, PoolType::Snowball));
    const auto warm = pools->Pool(PoolType::Snowball)->PooledGameObjectList;
    const size_t objects = _engine->objectCount();
    const size_t allocationsBefore = floe::bench::AllocationCount();
    for (int i = 0; i < 1000; ++i)
        pools->ReturnPooledObject(PoolType::Snowball, Take(pools, PoolType::Snowball));
    EXPECT_EQ(floe::bench::AllocationCount() - allocationsBefore, 0u) << "heap allocations while cycling";
    EXPECT_EQ(pools->Pool(PoolType::Snowball)->PooledGameObjectList, warm) << "the same objects go round";
    EXPECT_EQ(_engine->objectCount(), objects);
}

// The game's animated templates: a copy's animators, those on children hidden in the template too, build
// their tables when the pool makes it, so a penguin (and its big snowball), a drop or a splash coming
// into play for the first time takes nothing from the heap for them.
TEST_F(PoolControllerTest, AnimatedCopiesComeIntoPlayTheFirstTimeWithoutAllocating) {
    engine::PhysicsWorld2D physics;
    const floe::GameplayPrefabs& prefabs = floe::Prefabs();
    PoolController::Def def;
    def.pools = {{PoolType::Penguin, floe::PoolData::Of(&prefabs.penguin, 3)},
                 {PoolType::FishDrop, floe::PoolData::Of(&prefabs.fishDrop, 3)},
                 {PoolType::HeartDrop, floe::PoolData::Of(&prefabs.heartDrop, 3)},
                 {PoolType::Splash, floe::PoolData::Of(&prefabs.splash, 3)}};
    PoolController* pools = SceneObject::Create("Pools")->AddComponent<PoolController>(std::move(def));
    // The world's lists and Box2D's get their room as a run's first objects come and go: copies made
    // outside the pools, in play for a frame and destroyed.
    _inPlay->ReserveChildren(64);
    std::vector<SceneObject*> early;
    for (const engine::Prefab* prefab :
         {&prefabs.penguin, &prefabs.fishDrop, &prefabs.heartDrop, &prefabs.splash})
        for (int i = 0; i < 6; ++i) {
            early.push_back(prefab->Instantiate(_inPlay));
            early.back()->SetActive(true);
            if (SceneObject* big = early.back()->FindChild("Big Snowball")) big->SetActive(true);
        }
    Tick(3);
    for (SceneObject* o : early)
        SceneObject::Destroy(o);
    RunFor(1);  // their tweens run out
    Tick();
    size_t animators = 0;
    for (PoolType type : {PoolType::Penguin, PoolType::FishDrop, PoolType::HeartDrop, PoolType::Splash})
        for (SceneObject* copy : pools->Pool(type)->PooledGameObjectList) {
            std::vector<engine::Animator*> found;
            copy->GetComponentsInChildren(found, true);
            animators += found.size();
        }
    ASSERT_GE(animators, 12u) << "every template is animated";
    const size_t before = floe::bench::AllocationCount();
    for (int i = 0; i < 3; ++i)
        for (PoolType type : {PoolType::Penguin, PoolType::FishDrop, PoolType::HeartDrop, PoolType::Splash}) {
            SceneObject* copy = Take(pools, type);
            // A penguin of the big kind shows the snowball it carries, an animated child hidden till then.
            if (SceneObject* big = copy->FindChild("Big Snowball")) big->SetActive(true);
        }
    Tick();
    EXPECT_EQ(floe::bench::AllocationCount() - before, 0u) << "heap allocations as copies came into play";
}

// A pooled object first shows in the middle of a run; the frame that first drew its art would parse the
// SVG (hundreds of allocations in librsvg). The pools parse the art their copies can show while the
// scene loads: every sprite of the templates, and those their animations swap in.
TEST_F(PoolControllerTest, PooledArtIsParsedWhenThePoolsAreMade) {
    engine::PhysicsWorld2D physics;
    const floe::GameplayPrefabs& prefabs = floe::Prefabs();
    PoolController::Def def;
    def.pools = {{PoolType::FishDrop, floe::PoolData::Of(&prefabs.fishDrop, 2)},
                 {PoolType::Splash, floe::PoolData::Of(&prefabs.splash, 2)}};
    const engine::SpritePtr fish = engine::Sprite::Load("world/fish.svg");
    const engine::SpritePtr lastSplash = engine::Sprite::Load("world/splash_2.svg");
    const engine::SpritePtr notPooled = engine::Sprite::Load("ui/shop_card.svg");
    ASSERT_TRUE(fish->loaded() && lastSplash->loaded() && notPooled->loaded());
    ASSERT_FALSE(fish->parsed() || lastSplash->parsed()) << "nothing in this test drew them before";
    PoolController* pools = SceneObject::Create("Pools")->AddComponent<PoolController>(std::move(def));
    ASSERT_EQ(pools->Pool(PoolType::FishDrop)->PooledGameObjectList.size(), 2u);
    EXPECT_TRUE(fish->parsed()) << "the fish drop's own sprite";
    EXPECT_TRUE(lastSplash->parsed()) << "a look the splash's animation swaps in at its end";
    EXPECT_FALSE(notPooled->parsed()) << "art no pool shows stays unparsed until it is drawn";
}

}  // namespace
