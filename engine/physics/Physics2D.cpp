#include "engine/physics/Physics2D.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace engine {

namespace {
PhysicsWorld2D* World(const char* call) {
    PhysicsWorld2D* world = PhysicsWorld2D::Current();
    if (!world) Log::Error(std::string("Physics2D.") + call + ": there is no physics world");
    return world;
}
}  // namespace

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (PhysicsWorld2D* w = World("IgnoreLayerCollision")) w->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
    PhysicsWorld2D* w = World("GetIgnoreLayerCollision");
    return w && w->GetIgnoreLayerCollision(layerA, layerB);
}

Vector2 Physics2D::gravity() {
    PhysicsWorld2D* w = World("gravity");
    return w ? w->gravity() : Vector2{};
}

void Physics2D::SetGravity(Vector2 gravity) {
    if (PhysicsWorld2D* w = World("SetGravity")) w->SetGravity(gravity);
}

void Physics2D::SyncTransforms() {
    if (PhysicsWorld2D* w = World("SyncTransforms")) w->SyncTransforms();
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, uint32_t layerMask) {
    PhysicsWorld2D* w = World("OverlapPoint");
    return w ? w->OverlapPoint(point, layerMask) : nullptr;
}

int Physics2D::OverlapPointAll(Vector2 point, std::vector<Collider2D*>& results, uint32_t layerMask) {
    results.clear();
    PhysicsWorld2D* w = World("OverlapPointAll");
    return w ? w->OverlapPointAll(point, results, layerMask) : 0;
}

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, uint32_t layerMask) {
    PhysicsWorld2D* w = World("OverlapCircle");
    return w ? w->OverlapCircle(center, radius, layerMask) : nullptr;
}

int Physics2D::OverlapCircleAll(Vector2 center, float radius, std::vector<Collider2D*>& results,
                                uint32_t layerMask) {
    results.clear();
    PhysicsWorld2D* w = World("OverlapCircleAll");
    return w ? w->OverlapCircleAll(center, radius, results, layerMask) : 0;
}

}  // namespace engine
