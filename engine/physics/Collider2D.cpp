#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {
PhysicsWorld2D* WorldFor(const Collider2D& c) {
    PhysicsWorld2D* world = PhysicsWorld2D::Current();
    // Process-wide: only keeps the warning to once a run.
    static bool warned = false;
    if (!world && !warned) {
        warned = true;
        Log::Warning("Collider2D on " + c.sceneObject()->name() +
                     ": there is no physics world; it touches nothing");
    }
    return world;
}
}  // namespace

Collider2D::Collider2D(const Common& common)
    : _offset(common.offset),
      _isTrigger(common.isTrigger),
      _density(common.density),
      _friction(common.friction),
      _bounciness(common.bounciness) {}

Collider2D::~Collider2D() {
    // Normally OnDestroy has done this; a collider that never woke or outlived its engine's hooks has not.
    if (PhysicsWorld2D* world = PhysicsWorld2D::Current()) world->ForgetCollider(*this, false);
}

void Collider2D::OnEnable() {
    if (PhysicsWorld2D* world = WorldFor(*this)) world->AttachCollider(*this);
}

void Collider2D::OnDisable() {
    if (PhysicsWorld2D* world = PhysicsWorld2D::Current()) world->DetachCollider(*this);
}

void Collider2D::OnDestroy() {
    if (PhysicsWorld2D* world = PhysicsWorld2D::Current()) world->ForgetCollider(*this, true);
}

void Collider2D::SetTrigger(bool isTrigger) {
    if (isTrigger == _isTrigger) return;
    _isTrigger = isTrigger;
    // A different kind of contact: end the old ones and start over.
    PhysicsWorld2D* world = PhysicsWorld2D::Current();
    if (!world || !_fixture) return;
    world->DetachCollider(*this);
    world->AttachCollider(*this);
}

void Collider2D::SetDensity(float density) {
    _density = density;
    if (!_fixture) return;
    _fixture->SetDensity(density > 0 ? density : 0);
    if (_attachedRigidbody) _attachedRigidbody->ApplyMass();
}

void Collider2D::RefreshShape() {
    PhysicsWorld2D* world = PhysicsWorld2D::Current();
    if (world && _fixture) world->RefreshShape(*this);
}

bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
    return _fixture && _fixture->TestPoint({worldPoint.x, worldPoint.y});
}

bool Collider2D::IsTouching(const Collider2D& other) const {
    if (!_fixture || !other._fixture) return false;
    for (const b2ContactEdge* edge = _body->GetContactList(); edge; edge = edge->next) {
        const b2Contact* contact = edge->contact;
        if (!contact->IsTouching()) continue;
        const b2Fixture* a = contact->GetFixtureA();
        const b2Fixture* b = contact->GetFixtureB();
        if ((a == _fixture && b == other._fixture) || (a == other._fixture && b == _fixture)) return true;
    }
    return false;
}

}  // namespace engine
