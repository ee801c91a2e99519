/*
 * Holds a scene object's 2D body settings and passes them to a Box2D body that the physics world
 * creates and destroys through the enable, disable and destroy hooks. The body pointer may be
 * null, so each accessor either falls back to stored values or the transform, or returns early.
 * Angles are degrees in the public calls and radians in Box2D. Setters that place the body change
 * transform and body together, while the move calls only record a target.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace engine {

namespace {
// NaN fails the comparison too, so it also becomes 0.
float NonNegative(float v) {
    return v > 0 ? v : 0;
}
}  // namespace

Rigidbody2D::Rigidbody2D() : Rigidbody2D(Def{}) {}

// A zero, negative or NaN mass becomes 1, which keeps the division by mass in AddForce defined.
Rigidbody2D::Rigidbody2D(const Def& def)
    : _bodyType(def.bodyType),
      _mass(def.mass > 0 ? def.mass : 1.0f),
      _useAutoMass(def.useAutoMass),
      _linearDrag(NonNegative(def.linearDrag)),
      _angularDrag(NonNegative(def.angularDrag)),
      _gravityScale(def.gravityScale),
      _fixedRotation(def.fixedRotation) {}

Rigidbody2D::~Rigidbody2D() {
    if (PhysicsWorld2D* world = PhysicsWorld2D::Current()) world->DestroyBody(*this, false);
}

void Rigidbody2D::OnEnable() {
    PhysicsWorld2D* world = PhysicsWorld2D::Current();
    // Process-wide: only keeps the warning to once a run.
    static bool warned = false;
    if (!world && !warned) {
        warned = true;
        Log::Warning("Rigidbody2D on " + sceneObject()->name() +
                     ": there is no physics world; it will not move");
    }
    if (world) world->EnableBody(*this);
}

void Rigidbody2D::OnDisable() {
    if (PhysicsWorld2D* world = PhysicsWorld2D::Current()) world->DisableBody(*this);
}

void Rigidbody2D::OnDestroy() {
    if (PhysicsWorld2D* world = PhysicsWorld2D::Current()) world->DestroyBody(*this, true);
}

void Rigidbody2D::ApplySettings() {
    if (!_body) return;
    // Kinematic and static bodies simulated as dynamic ones (see PhysicsWorld2D) must not slow down or fall.
    const bool dynamic = _bodyType == BodyType::Dynamic;
    _body->SetLinearDamping(dynamic ? _linearDrag : 0.0f);
    _body->SetAngularDamping(dynamic ? _angularDrag : 0.0f);
    _body->SetGravityScale(dynamic ? _gravityScale : 0.0f);
    _body->SetFixedRotation(_fixedRotation);
}

void Rigidbody2D::ApplyMass() {
    if (!_body || _body->GetType() != b2_dynamicBody) return;
    // Recomputes mass from the fixtures, discarding what an earlier SetMassData left, so the ratio
    // below starts from the shapes.
    _body->ResetMassData();
    if (_bodyType != BodyType::Dynamic || _useAutoMass) return;
    b2MassData data;
    _body->GetMassData(&data);
    // Keep the shape's distribution (centre, inertia) and scale it to the mass the designer set.
    if (data.mass > 0) data.I *= _mass / data.mass;
    // Overwritten only after the ratio has used the old value: fixtures of mass 2 and inertia 0.5
    // with a set mass of 6 give inertia 1.5.
    data.mass = _mass;
    _body->SetMassData(&data);
}

Vector2 Rigidbody2D::velocity() const {
    if (!_body) return _velocity;
    b2Vec2 v = _body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
    // Box2D ignores velocity only on its own static type; a static body simulated as dynamic would
    // drift without this.
    if (_bodyType == BodyType::Static) velocity = {};
    if (_body)
        _body->SetLinearVelocity({velocity.x, velocity.y});
    else
        _velocity = velocity;
}

float Rigidbody2D::angularVelocity() const {
    return _body ? _body->GetAngularVelocity() * kRad2Deg : _angularVelocityDeg;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (_bodyType == BodyType::Static) degreesPerSecond = 0;
    if (_body)
        _body->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
    else
        _angularVelocityDeg = degreesPerSecond;
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (_bodyType != BodyType::Dynamic) return;
    // An impulse of (6, 0) on mass 2 adds (3, 0) to the stored velocity.
    if (!_body) {
        // Before the body exists an impulse still counts; a force has no step to act in yet.
        if (mode == ForceMode2D::Impulse) _velocity += force / _mass;
        return;
    }
    if (mode == ForceMode2D::Impulse)
        _body->ApplyLinearImpulseToCenter({force.x, force.y}, true);
    else
        _body->ApplyForceToCenter({force.x, force.y}, true);
}

// Nothing moves here; a second call before the target is consumed replaces the first.
void Rigidbody2D::MovePosition(Vector2 position) {
    _hasMoveTarget = true;
    _moveTarget = position;
}

void Rigidbody2D::MoveRotation(float degrees) {
    _hasRotateTarget = true;
    _rotateTargetRad = degrees * kDeg2Rad;
}

Vector2 Rigidbody2D::position() const {
    if (_body) {
        b2Vec2 p = _body->GetPosition();
        return {p.x, p.y};
    }
    Vector3 p = transform().position();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    // Box2D does not wrap a body's angle, so after two full turns this can return 730 rather than
    // 10.
    return (_body ? _body->GetAngle() : PhysicsWorld2D::PlanarAngle(transform())) * kRad2Deg;
}

void Rigidbody2D::SetPosition(Vector2 position) {
    Transform& t = transform();
    t.SetPosition({position.x, position.y, t.position().z});
    if (!_body) return;
    _body->SetTransform({position.x, position.y}, _body->GetAngle());
    // SetTransform does not wake a sleeping body.
    _body->SetAwake(true);
    _syncedPosition = position;
    _syncedVersion = 0;
}

void Rigidbody2D::SetRotation(float degrees) {
    Transform& t = transform();
    float current = PhysicsWorld2D::PlanarAngle(t) * kRad2Deg;
    // Turns by the difference only, so tilt out of the plane survives: from 30 to 90 degrees
    // applies 60 about z.
    t.SetRotation(Quaternion::AngleAxis(degrees - current, {0, 0, 1}) * t.rotation());
    if (!_body) return;
    _body->SetTransform(_body->GetPosition(), degrees * kDeg2Rad);
    _body->SetAwake(true);
    _syncedAngle = degrees * kDeg2Rad;
    _syncedVersion = 0;
}

float Rigidbody2D::mass() const {
    // A kinematic or static body simulated as dynamic reports the configured mass, not Box2D's.
    if (_body && _body->GetType() == b2_dynamicBody && _bodyType == BodyType::Dynamic)
        return _body->GetMass();
    return _mass;
}

void Rigidbody2D::SetGravityScale(float scale) {
    _gravityScale = scale;
    ApplySettings();
}

void Rigidbody2D::SetFixedRotation(bool fixed) {
    _fixedRotation = fixed;
    ApplySettings();
    // Changing the fixed-rotation flag makes Box2D reset the mass data from the fixtures, so the
    // configured mass must be applied again afterwards.
    ApplyMass();
}

}  // namespace engine
