/*
 * Makes objects and particle systems ahead of use and hands them out again instead of creating new
 * ones during play. For objects the scene tree is the bookkeeping: a child of a pool's container
 * is free, and a copy parented elsewhere is in use. GetPooledObject just points at a free copy, so
 * the caller has to activate it and move it out of the container, and ReturnPooledObject undoes
 * both. Particle systems stay in their container and count as free when they are not playing.
 * Awake must have run first, as it creates the containers.
 */
#include "game/play/gameplay/PoolController.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/kit/animation/PoolWorldUIGameObjectAnimator.h"
#include "game/kit/animation/PoolWorldUIImageAndTextAnimator.h"
#include "game/kit/diagnostics/Debug.h"

namespace floe {

PoolController::PoolController(Def def)
    : _poolDictionary(std::move(def.pools)),
      _poolParticleDictionary(std::move(def.particlePools)),
      _excludeObjectsFromReturnAllPoolMethod(def.excludeObjectsFromReturnAllPoolMethod),
      _excludedObjectsFromPoolList(std::move(def.excludedObjectsFromPoolList)) {}

void PoolController::Awake() {
    if (!ClaimInstance()) return;
    for (auto& [type, pool] : _poolDictionary) {
        const std::string name(ToString(type));
        pool.ContainerTransform = engine::SceneObject::Create(name + " Container", sceneObject());
        pool.ContainerTransform->SetAsLastSibling();
        // Leaves room for eight copies beyond the starting number before the list must reallocate;
        // a negative amount counts as 0, and the loop below then makes none.
        pool.PooledGameObjectList.reserve(static_cast<size_t>(std::max(pool.Amount, 0)) + 8);
        for (int k = 0; k < pool.Amount; ++k)
            MakeCopy(type, pool);
    }
    for (auto& [type, pool] : _poolParticleDictionary) {
        const std::string name(ToString(type));
        pool.ContainerTransform = engine::SceneObject::Create(name + " Particle Container", sceneObject());
        pool.ContainerTransform->SetAsLastSibling();
        // Both lists start empty and grow together, so index i names the same copy in each;
        // PlayParticleSystemAtLocation depends on that.
        pool.ParticleSystemList.clear();
        pool.ParticleTransformList.clear();
        for (int k = 0; k < pool.Amount; ++k)
            MakeParticleCopy(type, pool);
    }
}

PoolData* PoolController::FindPool(PoolType poolType) {
    for (auto& [type, pool] : _poolDictionary)
        if (type == poolType) return &pool;
    return nullptr;
}

PoolParticleData* PoolController::FindParticlePool(PoolParticleType poolParticleType) {
    for (auto& [type, pool] : _poolParticleDictionary)
        if (type == poolParticleType) return &pool;
    return nullptr;
}

const PoolData* PoolController::Pool(PoolType poolType) const {
    return const_cast<PoolController*>(this)->FindPool(poolType);
}

const PoolParticleData* PoolController::ParticlePool(PoolParticleType poolParticleType) const {
    return const_cast<PoolController*>(this)->FindParticlePool(poolParticleType);
}

// Adds one hidden copy to the container and to the pool's list, both for the starting stock in
// Awake and when GetPooledObject has to grow the pool. Returns null without touching the list when
// there is no template or copying it fails.
engine::SceneObject* PoolController::MakeCopy(PoolType poolType, PoolData& pool) {
    if (!pool.GameObjectPrefab) {
        Debug::LogError("PoolController - the " + std::string(ToString(poolType)) + " pool has no template");
        return nullptr;
    }
    engine::SceneObject* copy = pool.GameObjectPrefab->Instantiate(pool.ContainerTransform);
    if (!copy) return nullptr;
    copy->SetName("Pool " + std::string(ToString(poolType)) + " (" +
                  std::to_string(pool.PooledGameObjectList.size()) + ")");
    // Popups find their way back through the live pool controller, not this one: a popup still out in
    // the world when this controller goes away only hides itself.
    const PoolWorldUIAnimator::Links back{[](PoolType type, engine::SceneObject* object) {
        if (PoolController* pools = PoolController::Instance())
            pools->ReturnPooledObject(type, object);
        else
            object->SetActive(false);
    }};
    if (auto* popup = copy->GetComponent<PoolWorldUIGameObjectAnimator>()) popup->SetLinks(back);
    if (auto* popup = copy->GetComponent<PoolWorldUIImageAndTextAnimator>()) popup->SetLinks(back);
    // Its animators build their tables now, not when the copy first comes into play.
    std::vector<engine::Animator*> animators;
    copy->GetComponentsInChildren(animators, true);
    for (engine::Animator* animator : animators)
        animator->Prepare();
    // The copies of a pool share their art: the first one's is parsed now, while the scene loads.
    if (pool.PooledGameObjectList.empty()) PrepareArt(*copy);
    copy->SetActive(false);
    pool.PooledGameObjectList.push_back(copy);
    return copy;
}

void PoolController::PrepareArt(engine::SceneObject& copy) {
    // A pooled object first shows in the middle of a run (a fish dropped, a splash, a coin's popup),
    // and the frame that first drew its art would parse it.
    std::vector<engine::SpriteRenderer*> renderers;
    copy.GetComponentsInChildren(renderers, true);
    for (const engine::SpriteRenderer* r : renderers)
        if (r->sprite()) r->sprite()->Prepare();
    std::vector<engine::Image*> images;
    copy.GetComponentsInChildren(images, true);
    for (const engine::Image* image : images)
        if (image->sprite()) image->sprite()->Prepare();
    std::vector<engine::Animator*> animators;
    copy.GetComponentsInChildren(animators, true);
    for (const engine::Animator* animator : animators) {
        if (!animator->controller()) continue;
        // Sprites that a clip swaps in later need not be on a renderer yet, so the keys of each
        // state's clip are walked as well.
        for (const auto& state : animator->controller()->states) {
            if (!state.clip) continue;
            for (const auto& curve : state.clip->sprites)
                for (const auto& key : curve.keys)
                    if (key.sprite) key.sprite->Prepare();
        }
    }
}

engine::ParticleSystem* PoolController::MakeParticleCopy(PoolParticleType type, PoolParticleData& pool) {
    if (!pool.GameObjectPrefab) {
        Debug::LogError("PoolController - the " + std::string(ToString(type)) +
                        " particle pool has no template");
        return nullptr;
    }
    engine::SceneObject* copy = pool.GameObjectPrefab->Instantiate(nullptr);
    if (!copy) return nullptr;
    copy->SetName("Pool Particle System " + std::string(ToString(type)) + " (" +
                  std::to_string(pool.ParticleSystemList.size()) + ")");
    copy->SetParent(pool.ContainerTransform, true);
    auto* system = copy->GetComponent<engine::ParticleSystem>();
    // A copy without a particle system is destroyed before it reaches either list, so the loops
    // over them need no null check.
    if (!system) {
        Debug::LogError("PoolController - the " + std::string(ToString(type)) +
                        " template has no particle system");
        engine::SceneObject::Destroy(copy);
        return nullptr;
    }
    std::vector<engine::ParticleSystem*> systems;
    copy->GetComponentsInChildren(systems, true);
    // Turned off before the copy is activated, so that making a spare one does not set off a
    // burst.
    for (engine::ParticleSystem* s : systems)
        s->SetPlayOnAwake(false);
    copy->SetActive(true);
    pool.ParticleSystemList.push_back(system);
    pool.ParticleTransformList.push_back(copy);
    return system;
}

// Takes the first child of the container and leaves it there, without activating it. With an
// amount of 2 and both copies out, the container has no children: a pool that can grow makes a
// third, and one that cannot returns null, which callers have to check.
engine::SceneObject* PoolController::GetPooledObject(PoolType poolType) {
    PoolData* pool = FindPool(poolType);
    if (!pool) {
        Debug::LogError("PoolController - no pool of kind " + std::string(ToString(poolType)));
        return nullptr;
    }
    if (pool->ContainerTransform->childCount() > 0) return pool->ContainerTransform->GetChild(0);
    if (!pool->CanGrow) return nullptr;
    return MakeCopy(poolType, *pool);
}

// The kind is not compared with the object, so the caller must pass the one it came from;
// otherwise the object lands in another pool and is later handed out as that kind. An object
// already returned can be passed again and stays hidden in its container.
void PoolController::ReturnPooledObject(PoolType poolType, engine::SceneObject* tempGameObject) {
    PoolData* pool = FindPool(poolType);
    if (!pool || !tempGameObject) return;
    tempGameObject->SetParent(pool->ContainerTransform, true);
    tempGameObject->SetActive(false);
}

void PoolController::ReturnAllPooledObjects(PoolType poolType) {
    PoolData* pool = FindPool(poolType);
    if (!pool) return;
    // Walks the list of copies instead of the container, because those in use have been moved out
    // of it.
    for (engine::SceneObject* o : pool->PooledGameObjectList) {
        if (!o->activeInHierarchy()) continue;
        // Popups stop their tracks and put scale, rotation and colours back on the way.
        if (poolType == PoolType::WorldUIGameObject) {
            if (auto* popup = o->GetComponent<PoolWorldUIGameObjectAnimator>()) popup->StopAnimationAndPool();
        } else if (poolType == PoolType::WorldUIImageAndText) {
            if (auto* popup = o->GetComponent<PoolWorldUIImageAndTextAnimator>())
                popup->StopAnimationAndPool();
        }
        // Popups come through here too: if stopping one has already sent it back, a second return
        // ends in the same place.
        ReturnPooledObject(poolType, o);
    }
}

void PoolController::ReturnAllPooledObjects() {
    for (auto& [type, pool] : _poolDictionary) {
        // Exclusions count only with the flag set, and only in this overload; a direct call for
        // one kind returns its objects even if that kind is on the list.
        if (_excludeObjectsFromReturnAllPoolMethod &&
            std::find(_excludedObjectsFromPoolList.begin(), _excludedObjectsFromPoolList.end(), type) !=
                _excludedObjectsFromPoolList.end())
            continue;
        ReturnAllPooledObjects(type);
    }
}

void PoolController::ReturnAllPooledParticleSystems(PoolParticleType poolParticleType) {
    PoolParticleData* pool = FindParticlePool(poolParticleType);
    if (!pool) return;
    // Clearing removes particles still on show, and a stopped system counts as free in the next
    // search.
    for (engine::ParticleSystem* s : pool->ParticleSystemList)
        s->Stop(true, engine::ParticleSystem::StopBehavior::StopEmittingAndClear);
}

void PoolController::ReturnAllPooledParticleSystems() {
    for (auto& [type, pool] : _poolParticleDictionary)
        ReturnAllPooledParticleSystems(type);
}

void PoolController::ReturnEverything() {
    ReturnAllPooledObjects();
    ReturnAllPooledParticleSystems();
}

// Uses the first system that is not playing, and adds one to the pool when there is none. With
// three systems, all busy, a fourth request adds another and a fifth can play on it; a pool with
// an amount of 0 gets its first system the same way.
void PoolController::PlayParticleSystemAtLocation(PoolParticleType poolParticleType,
                                                  engine::Vector3 targetPosition) {
    PoolParticleData* pool = FindParticlePool(poolParticleType);
    if (!pool) {
        Debug::LogError("PoolController - no particle pool of kind " +
                        std::string(ToString(poolParticleType)));
        return;
    }
    for (size_t i = 0; i < pool->ParticleSystemList.size(); ++i) {
        engine::ParticleSystem* s = pool->ParticleSystemList[i];
        if (s->isPlaying()) continue;
        // Moved before Play(), so the burst starts at the new place.
        pool->ParticleTransformList[i]->transform().SetPosition(targetPosition);
        s->Play(true);
        return;
    }
    // All busy: this request shows nothing, but the next one has a fresh system.
    MakeParticleCopy(poolParticleType, *pool);
}

}  // namespace floe
