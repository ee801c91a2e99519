#pragma once
// Ready-made copies of what a run spawns often (penguins, snowballs, drops, splashes, popups) and of the
// particle effects, so play never creates or destroys objects once the pools are warm.
//
// A pooled object is free exactly when it is a child of its pool's container. Taking one does not move
// it; the caller re-parents it at once. Giving it back puts it under the container and deactivates it.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/core/Singleton.h"
#include "game/kit/types/GameEnums.h"

namespace engine {
class ParticleSystem;
}

namespace floe {

struct PoolData {
    const engine::Prefab* GameObjectPrefab = nullptr;
    int32_t Amount = 1;
    bool CanGrow = true;
    engine::SceneObject* ContainerTransform = nullptr;
    std::vector<engine::SceneObject*> PooledGameObjectList;

    static PoolData Of(const engine::Prefab* prefab, int32_t amount, bool canGrow = true) {
        PoolData d;
        d.GameObjectPrefab = prefab;
        d.Amount = amount;
        d.CanGrow = canGrow;
        return d;
    }
};

struct PoolParticleData {
    const engine::Prefab* GameObjectPrefab = nullptr;
    int32_t Amount = 0;
    bool CanGrow = true;  // particle pools always grow; kept for designers
    engine::SceneObject* ContainerTransform = nullptr;
    std::vector<engine::ParticleSystem*> ParticleSystemList;
    std::vector<engine::SceneObject*> ParticleTransformList;

    static PoolParticleData Of(const engine::Prefab* prefab, int32_t amount) {
        PoolParticleData d;
        d.GameObjectPrefab = prefab;
        d.Amount = amount;
        return d;
    }
};

class PoolController final : public engine::Singleton<PoolController> {
  public:
    using PoolType = floe::PoolType;
    using PoolParticleType = floe::PoolParticleType;

    struct Def {
        // Walked in this order; only kinds listed here exist.
        std::vector<std::pair<PoolType, PoolData>> pools;
        std::vector<std::pair<PoolParticleType, PoolParticleData>> particlePools;
        bool excludeObjectsFromReturnAllPoolMethod = false;
        std::vector<PoolType> excludedObjectsFromPoolList;
    };
    PoolController() = default;
    explicit PoolController(Def def);

    // A free object of the kind (inactive, still under its container), a new one when the pool may grow,
    // or nullptr.
    engine::SceneObject* GetPooledObject(PoolType poolType);
    void ReturnPooledObject(PoolType poolType, engine::SceneObject* tempGameObject);
    void PlayParticleSystemAtLocation(PoolParticleType poolParticleType, engine::Vector3 targetPosition);
    void ReturnAllPooledObjects(PoolType poolType);
    void ReturnAllPooledObjects();
    void ReturnAllPooledParticleSystems(PoolParticleType poolParticleType);
    void ReturnAllPooledParticleSystems();
    void ReturnEverything();

    const PoolData* Pool(PoolType poolType) const;
    const PoolParticleData* ParticlePool(PoolParticleType poolParticleType) const;

  protected:
    void Awake() override;

  private:
    PoolData* FindPool(PoolType poolType);
    PoolParticleData* FindParticlePool(PoolParticleType poolParticleType);
    engine::SceneObject* MakeCopy(PoolType poolType, PoolData& pool);
    static void PrepareArt(engine::SceneObject& copy);
    engine::ParticleSystem* MakeParticleCopy(PoolParticleType type, PoolParticleData& pool);

    std::vector<std::pair<PoolType, PoolData>> _poolDictionary;
    std::vector<std::pair<PoolParticleType, PoolParticleData>> _poolParticleDictionary;
    bool _excludeObjectsFromReturnAllPoolMethod = false;
    std::vector<PoolType> _excludedObjectsFromPoolList;
};

}  // namespace floe
