#pragma once
// Game-facing door to the physics world: the layer matrix and overlap queries. Layers are 0-31 (the
// object's SceneObject::layer); masks have bit i set for layer i. Calls without a PhysicsWorld2D log an
// error and do nothing.

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider2D;

class Physics2D {
  public:
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

    static constexpr uint32_t LayerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }
    static constexpr uint32_t LayerMask(std::initializer_list<int> layers) {
        uint32_t mask = 0;
        for (int layer : layers)
            mask |= LayerBit(layer);
        return mask;
    }

    // Colliders on layers a and b stop (or start again) touching each other. Contacts already touching
    // end with an exit at the next step.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    static Vector2 gravity();
    static void SetGravity(Vector2 gravity);
    static void SyncTransforms();

    static Collider2D* OverlapPoint(Vector2 point, uint32_t layerMask = kAllLayers);
    static int OverlapPointAll(Vector2 point, std::vector<Collider2D*>& results,
                               uint32_t layerMask = kAllLayers);
    static Collider2D* OverlapCircle(Vector2 center, float radius, uint32_t layerMask = kAllLayers);
    static int OverlapCircleAll(Vector2 center, float radius, std::vector<Collider2D*>& results,
                                uint32_t layerMask = kAllLayers);
};

}  // namespace engine
