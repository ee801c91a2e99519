#include "engine/physics/PhysicsWorld2D.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {

// Below these a transform counts as where the body left it (float noise of parent chains).
constexpr float kPositionTolerance = 1e-5f;
constexpr float kAngleTolerance = 1e-5f;  // radians
// A shape is rebuilt when the object's scale changes by more than this fraction (a shrinking penguin).
constexpr float kScaleTolerance = 1e-3f;
// Box2D needs shapes with some area.
constexpr float kMinExtent = 1e-3f;

b2Vec2 ToB2(Vector2 v) {
    return {v.x, v.y};
}
Vector2 FromB2(const b2Vec2& v) {
    return {v.x, v.y};
}
float WrapAngle(float radians) {
    return std::remainder(radians, 2.0f * kPi);
}

bool Moved(Vector2 now, Vector2 before) {
    auto differs = [](float a, float b) {
        return std::fabs(a - b) > kPositionTolerance * std::max(1.0f, std::fabs(b));
    };
    return differs(now.x, before.x) || differs(now.y, before.y);
}
bool Turned(float now, float before) {
    return std::fabs(WrapAngle(now - before)) > kAngleTolerance;
}
bool Rescaled(Vector2 now, Vector2 before) {
    auto differs = [](float a, float b) {
        return std::fabs(a - b) > kScaleTolerance * std::max(std::fabs(b), 1e-3f);
    };
    return differs(now.x, before.x) || differs(now.y, before.y);
}

class FixtureCollector final : public b2QueryCallback {
  public:
    explicit FixtureCollector(std::vector<b2Fixture*>& hits) : _hits(hits) {}
    bool ReportFixture(b2Fixture* fixture) override {
        _hits.push_back(fixture);
        return true;
    }

  private:
    std::vector<b2Fixture*>& _hits;
};

}  // namespace

PhysicsWorld2D::PhysicsWorld2D() : PhysicsWorld2D(Def{}) {}

PhysicsWorld2D::PhysicsWorld2D(const Def& def, Engine* engine)
    : _engine(engine), _def(def), _world(ToB2(def.gravity)) {
    std::fill(std::begin(_layerMasks), std::end(_layerMasks), kAllLayers);
    // Room for a busy step's trigger pairs and events up front rather than grown mid-run.
    _pairs.reserve(256);
    _events.reserve(256);
    _world.SetContactListener(this);
    _world.SetContactFilter(this);
    if (_current) Log::Error("A second physics world was created; the newest one is now current");
    _current = this;
    if (!_engine) return;
    _engine->AddModule(this);
    // Bodies and colliders made before the world join it now.
    std::vector<Rigidbody2D*> bodies;
    _engine->FindObjectsOfType(bodies);
    for (Rigidbody2D* b : bodies)
        if (b->isActiveAndEnabled()) EnableBody(*b);
    std::vector<Collider2D*> colliders;
    _engine->FindObjectsOfType(colliders);
    for (Collider2D* c : colliders)
        if (c->isActiveAndEnabled()) AttachCollider(*c);
}

PhysicsWorld2D::~PhysicsWorld2D() {
    // Box2D frees its own objects with the world; the components only forget them.
    _world.SetContactListener(nullptr);
    _world.SetContactFilter(nullptr);
    for (Collider2D* c : _colliders) {
        c->_fixture = nullptr;
        c->_body = nullptr;
        c->_ownBody = nullptr;
        c->_attachedRigidbody = nullptr;
    }
    for (Rigidbody2D* b : _bodies) {
        b->_velocity = FromB2(b->_body->GetLinearVelocity());
        b->_angularVelocityDeg = b->_body->GetAngularVelocity() * kRad2Deg;
        b->_body = nullptr;
    }
    if (_engine && Engine::Current() == _engine) _engine->RemoveModule(this);
    if (_current == this) _current = nullptr;
}

// ---- layers -----------------------------------------------------------------------------------------

void PhysicsWorld2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) {
        Log::Error("IgnoreLayerCollision: layers must be 0-31, got " + std::to_string(layerA) + " and " +
                   std::to_string(layerB));
        return;
    }
    if (ignore == GetIgnoreLayerCollision(layerA, layerB)) return;
    if (ignore) {
        _layerMasks[layerA] &= ~(1u << layerB);
        _layerMasks[layerB] &= ~(1u << layerA);
    } else {
        _layerMasks[layerA] |= 1u << layerB;
        _layerMasks[layerB] |= 1u << layerA;
    }
    RefilterLayers(layerA, layerB);
}

bool PhysicsWorld2D::GetIgnoreLayerCollision(int layerA, int layerB) const {
    if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) return false;
    return !LayersMeet(layerA, layerB);
}

uint32_t PhysicsWorld2D::GetLayerCollisionMask(int layer) const {
    return layer >= 0 && layer < kLayerCount ? _layerMasks[layer] : 0u;
}

bool PhysicsWorld2D::LayersMeet(int layerA, int layerB) const {
    return (_layerMasks[layerA] >> layerB) & 1u;
}

void PhysicsWorld2D::RefilterLayers(int layerA, int layerB) {
    for (Collider2D* c : _colliders) {
        int layer = c->layer();
        if (layer == layerA || layer == layerB) c->_fixture->Refilter();
    }
    _needNewContacts = true;
}

void PhysicsWorld2D::OnLayerChanged(SceneObject* object) {
    // Contacts the new layer may not have end at the next step; ones it may have begin then.
    for (Collider2D* c : _colliders)
        if (c->sceneObject() == object) {
            c->_fixture->Refilter();
            _needNewContacts = true;
        }
}

Vector2 PhysicsWorld2D::gravity() const {
    return FromB2(_world.GetGravity());
}
void PhysicsWorld2D::SetGravity(Vector2 gravity) {
    _world.SetGravity(ToB2(gravity));
}

// ---- Box2D callbacks --------------------------------------------------------------------------------

Collider2D* PhysicsWorld2D::ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

bool PhysicsWorld2D::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
    const Collider2D* a = ColliderOf(fixtureA);
    const Collider2D* b = ColliderOf(fixtureB);
    if (!a || !b) return true;
    return LayersMeet(a->layer(), b->layer());
}

void PhysicsWorld2D::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    if (!fa->IsSensor() && !fb->IsSensor()) return;
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b || FindPair(a, b) >= 0) return;
    auto compoundBody = [](const Collider2D* c) {
        Rigidbody2D* rb = c->_attachedRigidbody;
        return rb && rb->sceneObject() != c->sceneObject() ? rb : nullptr;
    };
    _pairs.push_back({a, b, compoundBody(a), compoundBody(b), _steps, true, false});
    _events.push_back({TriggerKind::Enter, false, static_cast<uint32_t>(_pairs.size() - 1)});
}

void PhysicsWorld2D::EndContact(b2Contact* contact) {
    // Also called outside the step when Box2D drops contacts (a body disabled or retyped); pairs this
    // bridge already ended are not found again.
    int index = FindPair(ColliderOf(contact->GetFixtureA()), ColliderOf(contact->GetFixtureB()));
    if (index >= 0) EndPair(static_cast<uint32_t>(index));
}

int PhysicsWorld2D::FindPair(const Collider2D* a, const Collider2D* b) const {
    for (size_t i = 0; i < _pairs.size(); ++i) {
        const TriggerPair& p = _pairs[i];
        if (p.alive && ((p.a == a && p.b == b) || (p.a == b && p.b == a))) return static_cast<int>(i);
    }
    return -1;
}

void PhysicsWorld2D::EndPair(uint32_t index) {
    TriggerPair& p = _pairs[index];
    if (!p.alive) return;
    p.alive = false;
    // A pair whose enter was never delivered ends silently (its enter is skipped).
    if (p.entered) _events.push_back({TriggerKind::Exit, false, index});
}

void PhysicsWorld2D::EndPairsOf(const Collider2D& collider) {
    for (size_t i = 0; i < _pairs.size(); ++i)
        if (_pairs[i].alive && (_pairs[i].a == &collider || _pairs[i].b == &collider))
            EndPair(static_cast<uint32_t>(i));
}

void PhysicsWorld2D::EndPairsOfBody(const b2Body* body) {
    for (Collider2D* c : _colliders)
        if (c->_body == body) EndPairsOf(*c);
}

int PhysicsWorld2D::triggerPairCount() const {
    return static_cast<int>(std::count_if(_pairs.begin(), _pairs.end(),
                                          [](const TriggerPair& p) { return p.alive && p.entered; }));
}

// ---- bodies -----------------------------------------------------------------------------------------

float PhysicsWorld2D::PlanarAngle(const Transform& transform) {
    Quaternion q = transform.rotation();
    Vector3 right = q * Vector3{1, 0, 0};
    if (right.x * right.x + right.y * right.y > 1e-8f) return std::atan2(right.y, right.x);
    Vector3 up = q * Vector3{0, 1, 0};
    return std::atan2(-up.x, up.y);
}

Rigidbody2D* PhysicsWorld2D::FindRigidbody(const SceneObject* object) {
    for (const SceneObject* o = object; o; o = o->parent())
        if (Rigidbody2D* rb = o->GetComponent<Rigidbody2D>()) return rb;
    return nullptr;
}

bool PhysicsWorld2D::IsRegistered(const Rigidbody2D* body) const {
    return std::find(_bodies.begin(), _bodies.end(), body) != _bodies.end();
}

b2Body* PhysicsWorld2D::EnsureBody(Rigidbody2D& rb) {
    if (rb._body) return rb._body;
    const Transform& t = rb.transform();
    Vector3 p = t.position();
    b2BodyDef bd;
    // Starts dynamic; UpdateBodyType settles the type once the colliders are known.
    bd.type = b2_dynamicBody;
    bd.position = {p.x, p.y};
    bd.angle = PlanarAngle(t);
    bd.linearVelocity = ToB2(rb._velocity);
    bd.angularVelocity = rb._angularVelocityDeg * kDeg2Rad;
    bd.enabled = rb.isActiveAndEnabled();
    bd.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb._body = _world.CreateBody(&bd);
    rb._syncedPosition = {p.x, p.y};
    rb._syncedAngle = bd.angle;
    rb._syncedVersion = 0;
    rb._worldIndex = _bodies.size();
    _bodies.push_back(&rb);
    rb.ApplySettings();
    rb.ApplyMass();
    AdoptColliders(rb);
    UpdateBodyType(rb._body);
    return rb._body;
}

void PhysicsWorld2D::AdoptColliders(Rigidbody2D& rb) {
    // Colliders that were on a static body of their own (or a body further up) move to the new body.
    std::vector<Collider2D*> moving;
    for (Collider2D* c : _colliders)
        if (c->_attachedRigidbody != &rb && FindRigidbody(c->sceneObject()) == &rb) moving.push_back(c);
    for (Collider2D* c : moving) {
        DetachCollider(*c);
        AttachCollider(*c);
    }
}

void PhysicsWorld2D::EnableBody(Rigidbody2D& rb) {
    b2Body* body = EnsureBody(rb);
    if (!body->IsEnabled()) body->SetEnabled(true);
    // A pooled object is usually placed while inactive: start from where its transform is now.
    const Transform& t = rb.transform();
    Vector3 p = t.position();
    rb._syncedPosition = {p.x, p.y};
    rb._syncedAngle = PlanarAngle(t);
    rb._syncedVersion = 0;
    body->SetTransform(ToB2(rb._syncedPosition), rb._syncedAngle);
    body->SetAwake(true);
    _needNewContacts = true;
}

void PhysicsWorld2D::DisableBody(Rigidbody2D& rb) {
    if (!rb._body || !rb._body->IsEnabled()) return;
    EndPairsOfBody(rb._body);
    rb._body->SetEnabled(false);
}

void PhysicsWorld2D::DestroyBody(Rigidbody2D& rb, bool reattachColliders) {
    if (!rb._body) return;
    std::vector<Collider2D*> riders;
    for (Collider2D* c : _colliders)
        if (c->_body == rb._body) riders.push_back(c);
    for (Collider2D* c : riders)
        DetachCollider(*c);
    rb._velocity = FromB2(rb._body->GetLinearVelocity());
    rb._angularVelocityDeg = rb._body->GetAngularVelocity() * kRad2Deg;
    _world.DestroyBody(rb._body);
    rb._body = nullptr;
    Rigidbody2D* last = _bodies.back();
    _bodies[rb._worldIndex] = last;
    last->_worldIndex = rb._worldIndex;
    _bodies.pop_back();
    if (!reattachColliders) return;
    // Colliders that stay (only the body was removed) go on a static body of their own, or a body above.
    for (Collider2D* c : riders)
        if (c->isActiveAndEnabled() && !c->sceneObject()->isDestroyed()) AttachCollider(*c);
}

void PhysicsWorld2D::UpdateBodyType(b2Body* body) {
    // Box2D makes no contacts between two non-dynamic bodies. A kinematic or static body that carries only
    // triggers is therefore simulated as a dynamic one: sensors neither push nor get pushed, and with no
    // gravity, damping or forces it moves only as the game moves it.
    auto* rb = reinterpret_cast<Rigidbody2D*>(body->GetUserData().pointer);
    bool solid = false;
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        solid = solid || !f->IsSensor();
    b2BodyType want = solid ? b2_staticBody : b2_dynamicBody;
    if (rb) {
        switch (rb->_bodyType) {
            case Rigidbody2D::BodyType::Dynamic:
                want = b2_dynamicBody;
                break;
            case Rigidbody2D::BodyType::Kinematic:
                want = solid ? b2_kinematicBody : b2_dynamicBody;
                break;
            case Rigidbody2D::BodyType::Static:
                want = solid ? b2_staticBody : b2_dynamicBody;
                break;
        }
    }
    if (body->GetType() == want) return;
    body->SetType(want);
    if (rb) {
        rb->ApplySettings();
        rb->ApplyMass();
    } else {
        body->SetGravityScale(0);
    }
    _needNewContacts = true;
}

bool PhysicsWorld2D::PlaceRigidbody(Rigidbody2D& rb) {
    const Transform& t = rb.transform();
    // Nothing moved it since it was last placed (most bodies, most steps): the answer would be the same.
    if (t.worldVersion() == rb._syncedVersion) return false;
    rb._syncedVersion = t.worldVersion();
    Vector3 p = t.position();
    Vector2 position{p.x, p.y};
    float angle = PlanarAngle(t);
    bool moved = Moved(position, rb._syncedPosition);
    bool turned = Turned(angle, rb._syncedAngle);
    if (!moved && !turned) return false;
    if (moved) rb._syncedPosition = position;
    if (turned) rb._syncedAngle = angle;
    rb._body->SetTransform(ToB2(rb._syncedPosition), rb._syncedAngle);
    rb._body->SetAwake(true);
    return true;
}

bool PhysicsWorld2D::PlaceOwnBody(Collider2D& c) {
    const Transform& t = c.transform();
    Vector3 p = t.position();
    Vector2 position{p.x, p.y};
    float angle = PlanarAngle(t);
    bool moved = Moved(position, c._syncedPosition);
    bool turned = Turned(angle, c._syncedAngle);
    if (!moved && !turned) return false;
    if (moved) c._syncedPosition = position;
    if (turned) c._syncedAngle = angle;
    c._ownBody->SetTransform(ToB2(c._syncedPosition), c._syncedAngle);
    c._ownBody->SetAwake(true);
    return true;
}

// ---- colliders --------------------------------------------------------------------------------------

void PhysicsWorld2D::Placement(const Collider2D& c, Vector2& center, float& angle, Vector2& scale) const {
    const Transform& ct = c.transform();
    Vector3 ls = ct.lossyScale();
    scale = {std::fabs(ls.x), std::fabs(ls.y)};
    const SceneObject* owner = c._attachedRigidbody ? c._attachedRigidbody->sceneObject() : c.sceneObject();
    if (owner == c.sceneObject()) {
        center = {c._offset.x * ls.x, c._offset.y * ls.y};
        angle = 0;
        return;
    }
    // A child's collider sits in the parent body's frame.
    const Transform& bt = owner->transform();
    Vector3 w = ct.TransformPoint({c._offset.x, c._offset.y, 0});
    Vector3 bp = bt.position();
    float ba = PlanarAngle(bt);
    float dx = w.x - bp.x, dy = w.y - bp.y;
    float cs = std::cos(ba), sn = std::sin(ba);
    center = {cs * dx + sn * dy, -sn * dx + cs * dy};
    angle = WrapAngle(PlanarAngle(ct) - ba);
}

const b2Shape* PhysicsWorld2D::BuildShape(Collider2D& c, b2CircleShape& circle, b2PolygonShape& box) {
    Vector2 center, scale;
    float angle = 0;
    Placement(c, center, angle, scale);
    c._builtCenter = center;
    c._builtAngle = angle;
    c._builtScale = scale;
    c._placedVersion = 0;
    Collider2D::ShapeDesc shape = c.shapeDesc();
    if (shape.kind == Collider2D::ShapeKind::Circle) {
        circle.m_radius = std::max(std::fabs(shape.size.x) * std::max(scale.x, scale.y), kMinExtent);
        circle.m_p = ToB2(center);
        return &circle;
    }
    float hx = std::max(std::fabs(shape.size.x) * 0.5f * scale.x, kMinExtent);
    float hy = std::max(std::fabs(shape.size.y) * 0.5f * scale.y, kMinExtent);
    box.SetAsBox(hx, hy, ToB2(center), angle);
    return &box;
}

void PhysicsWorld2D::AttachCollider(Collider2D& c) {
    if (c._fixture || c.isDestroyed() || !c.isActiveAndEnabled() || c.sceneObject()->isDestroyed()) return;
    Rigidbody2D* rb = FindRigidbody(c.sceneObject());
    b2Body* body = rb ? EnsureBody(*rb) : nullptr;
    if (c._fixture) return;  // adopted while the body was made
    if (!body) {
        const Transform& t = c.transform();
        Vector3 p = t.position();
        b2BodyDef bd;
        bd.type = c._isTrigger ? b2_dynamicBody : b2_staticBody;
        bd.position = {p.x, p.y};
        bd.angle = PlanarAngle(t);
        bd.gravityScale = 0;
        bd.fixedRotation = true;
        c._ownBody = _world.CreateBody(&bd);
        c._syncedPosition = {p.x, p.y};
        c._syncedAngle = bd.angle;
        c._placedVersion = 0;
        body = c._ownBody;
    }
    c._body = body;
    c._attachedRigidbody = rb;
    c._parentAtAttach = c.sceneObject()->parent();

    b2CircleShape circle;
    b2PolygonShape box;
    b2FixtureDef fd;
    fd.shape = BuildShape(c, circle, box);
    fd.density = std::max(c._density, 0.0f);
    fd.friction = c._friction;
    fd.restitution = c._bounciness;
    fd.isSensor = c._isTrigger;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    c._fixture = body->CreateFixture(&fd);
    c._worldIndex = _colliders.size();
    _colliders.push_back(&c);

    UpdateBodyType(body);
    if (rb) rb->ApplyMass();
    body->SetAwake(true);
    _needNewContacts = true;
}

void PhysicsWorld2D::DetachCollider(Collider2D& c) {
    if (!c._fixture) return;
    EndPairsOf(c);
    b2Body* body = c._body;
    body->DestroyFixture(c._fixture);
    c._fixture = nullptr;
    Collider2D* last = _colliders.back();
    _colliders[c._worldIndex] = last;
    last->_worldIndex = c._worldIndex;
    _colliders.pop_back();
    if (c._ownBody) {
        _world.DestroyBody(c._ownBody);
        c._ownBody = nullptr;
    } else {
        UpdateBodyType(body);
        if (c._attachedRigidbody) c._attachedRigidbody->ApplyMass();
    }
    c._body = nullptr;
    c._attachedRigidbody = nullptr;
}

void PhysicsWorld2D::ForgetCollider(Collider2D& c, bool deliverExits) {
    DetachCollider(c);
    EndPairsOf(c);
    // The collider's memory goes away after this: exits still owed to the other side are delivered now
    // (only during a frame: a scene torn down at shutdown tells nobody), and nothing queued keeps it.
    bool deliver = deliverExits && _engine && Engine::Current() == _engine && _engine->inFrame();
    for (size_t i = 0; i < _events.size(); ++i) {
        TriggerEvent e = _events[i];
        if (e.done || (_pairs[e.pair].a != &c && _pairs[e.pair].b != &c)) continue;
        _events[i].done = true;
        if (deliver && e.kind == TriggerKind::Exit) {
            TriggerPair pair = _pairs[e.pair];
            Send(TriggerKind::Exit, pair);
        }
    }
}

void PhysicsWorld2D::RefreshShape(Collider2D& c) {
    if (!c._fixture) return;
    b2CircleShape circle;
    b2PolygonShape box;
    const b2Shape* shape = BuildShape(c, circle, box);
    // Changing the shape in place keeps the fixture's contacts, so a walker that shrinks while standing
    // on a patch does not leave and re-enter it.
    b2Shape* target = c._fixture->GetShape();
    if (shape == &circle)
        *static_cast<b2CircleShape*>(target) = circle;
    else
        *static_cast<b2PolygonShape*>(target) = box;
    b2Body* body = c._body;
    body->SetTransform(body->GetPosition(), body->GetAngle());  // refreshes the fixtures' bounds
    if (c._attachedRigidbody) c._attachedRigidbody->ApplyMass();
    body->SetAwake(true);
    _needNewContacts = true;
}

bool PhysicsWorld2D::CheckShape(Collider2D& c) {
    Vector2 center, scale;
    float angle = 0;
    Placement(c, center, angle, scale);
    if (!Moved(center, c._builtCenter) && !Turned(angle, c._builtAngle) && !Rescaled(scale, c._builtScale))
        return false;
    RefreshShape(c);
    return true;
}

// ---- the step ---------------------------------------------------------------------------------------

void PhysicsWorld2D::FindNewContacts() {
    // Box2D finds pairs for new and moved fixtures when the step starts, but pairs a layer change allows
    // again only at the end of the step: they would meet a step late. Finding them now lets this step's
    // contact update see them. (The contact manager is reachable only const through the world's interface;
    // the world itself is ours and not const.)
    const_cast<b2ContactManager&>(_world.GetContactManager()).FindNewContacts();
}

void PhysicsWorld2D::SyncTransforms() {
    if (_world.IsLocked()) return;
    bool changed = _needNewContacts;
    for (Rigidbody2D* rb : _bodies)
        if (rb->_body->IsEnabled()) changed = PlaceRigidbody(*rb) || changed;
    std::vector<Collider2D*> reseat;  // stays empty (no allocation) unless an object changed parents
    for (Collider2D* c : _colliders) {
        SceneObject* parent = c->sceneObject()->parent();
        if (parent != c->_parentAtAttach) {
            c->_parentAtAttach = parent;
            if (FindRigidbody(c->sceneObject()) != c->_attachedRigidbody) {
                reseat.push_back(c);
                continue;
            }
        }
        // The collider did not move since the last check: nothing would change. (Its body's object is its
        // own or a parent, whose moves move this version too.)
        const uint64_t version = c->transform().worldVersion();
        if (version == c->_placedVersion) continue;
        if (c->_ownBody) changed = PlaceOwnBody(*c) || changed;
        changed = CheckShape(*c) || changed;
        c->_placedVersion = version;
    }
    for (Collider2D* c : reseat) {
        DetachCollider(*c);
        AttachCollider(*c);
        changed = true;
    }
    if (changed) FindNewContacts();
    _needNewContacts = false;
}

void PhysicsWorld2D::ApplyMoves(float dt) {
    for (Rigidbody2D* rb : _bodies) {
        if (!rb->_hasMoveTarget && !rb->_hasRotateTarget) continue;
        b2Body* body = rb->_body;
        if (!body->IsEnabled() || body->GetType() == b2_staticBody) {
            rb->_hasMoveTarget = rb->_hasRotateTarget = false;
            continue;
        }
        // A velocity that covers the distance in this step, undone after it; damping is allowed for so
        // the body lands on the target.
        if (rb->_hasMoveTarget) {
            rb->_savedVelocity = FromB2(body->GetLinearVelocity());
            rb->_restoreVelocity = true;
            b2Vec2 d = ToB2(rb->_moveTarget) - body->GetPosition();
            body->SetLinearVelocity(((1.0f + dt * body->GetLinearDamping()) / dt) * d);
            rb->_hasMoveTarget = false;
        }
        if (rb->_hasRotateTarget) {
            rb->_savedAngular = body->GetAngularVelocity();
            rb->_restoreAngular = true;
            float d = WrapAngle(rb->_rotateTargetRad - body->GetAngle());
            body->SetAngularVelocity(d * (1.0f + dt * body->GetAngularDamping()) / dt);
            rb->_hasRotateTarget = false;
        }
        body->SetAwake(true);
    }
}

void PhysicsWorld2D::RestoreMoveVelocities() {
    for (Rigidbody2D* rb : _bodies) {
        if (rb->_restoreVelocity) rb->_body->SetLinearVelocity(ToB2(rb->_savedVelocity));
        if (rb->_restoreAngular) rb->_body->SetAngularVelocity(rb->_savedAngular);
        rb->_restoreVelocity = rb->_restoreAngular = false;
    }
}

void PhysicsWorld2D::WriteBack() {
    for (Rigidbody2D* rb : _bodies) {
        b2Body* body = rb->_body;
        // A body asleep before and after the step did not move; one that fell asleep in it came to rest
        // there and is written once more.
        if (!body->IsEnabled() || body->GetType() == b2_staticBody) continue;
        if (!rb->_awakeBeforeStep && !body->IsAwake()) continue;
        Vector2 position = FromB2(body->GetPosition());
        float angle = body->GetAngle();
        bool moved = Moved(position, rb->_syncedPosition);
        bool turned = Turned(angle, rb->_syncedAngle);
        if (!moved && !turned) continue;
        Transform& t = rb->transform();
        if (moved) {
            t.SetPosition({position.x, position.y, t.position().z});
            rb->_syncedPosition = position;
            rb->_syncedVersion = 0;
        }
        if (turned) {
            // Turn about the world z axis only, keeping any tilt the object has.
            float delta = WrapAngle(angle - rb->_syncedAngle);
            t.SetRotation(Quaternion::AngleAxis(delta * kRad2Deg, {0, 0, 1}) * t.rotation());
            rb->_syncedAngle = angle;
            rb->_syncedVersion = 0;
        }
    }
}

void PhysicsWorld2D::FixedStep(float dt) {
    SyncTransforms();
    ApplyMoves(dt);
    for (Rigidbody2D* rb : _bodies)
        rb->_awakeBeforeStep = rb->_body->IsAwake();
    ++_steps;
    _world.Step(dt, _def.velocityIterations, _def.positionIterations);
    RestoreMoveVelocities();
    WriteBack();
    Deliver();
}

// ---- delivery ---------------------------------------------------------------------------------------

void PhysicsWorld2D::Deliver() {
    if (_delivering) return;
    _delivering = true;
    // Exits queued since the last step (colliders disabled, objects deactivated), then this step's
    // enters and exits, in the order Box2D reported them.
    DrainEvents();
    // Stay for every pair that began in an earlier step and still touches. Pairs are not moved during
    // delivery (new ones only come from a step), so indices stay valid while handlers end pairs.
    const size_t count = _pairs.size();
    for (size_t i = 0; i < count; ++i) {
        if (!_pairs[i].alive || !_pairs[i].entered || _pairs[i].beganStep >= _steps) continue;
        TriggerPair pair = _pairs[i];
        Send(TriggerKind::Stay, pair);
    }
    DrainEvents();  // exits caused by stay handlers
    CompactPairs();
    _delivering = false;
}

void PhysicsWorld2D::DrainEvents() {
    // Handlers may queue more events while this runs; the index walk picks them up in order.
    for (size_t i = 0; i < _events.size(); ++i) {
        TriggerEvent e = _events[i];
        if (e.done) continue;
        _events[i].done = true;
        if (e.kind == TriggerKind::Enter) {
            if (!_pairs[e.pair].alive) continue;  // ended before anyone heard of it
            _pairs[e.pair].entered = true;
        }
        TriggerPair pair = _pairs[e.pair];
        Send(e.kind, pair);
    }
    _events.clear();
}

void PhysicsWorld2D::CompactPairs() {
    if (!_events.empty()) return;
    _pairs.erase(std::remove_if(_pairs.begin(), _pairs.end(), [](const TriggerPair& p) { return !p.alive; }),
                 _pairs.end());
}

void PhysicsWorld2D::Send(TriggerKind kind, const TriggerPair& pair) {
    SendTo(kind, pair.a->sceneObject(), *pair.b);
    if (pair.bodyA && IsRegistered(pair.bodyA)) SendTo(kind, pair.bodyA->sceneObject(), *pair.b);
    SendTo(kind, pair.b->sceneObject(), *pair.a);
    if (pair.bodyB && IsRegistered(pair.bodyB)) SendTo(kind, pair.bodyB->sceneObject(), *pair.a);
}

void PhysicsWorld2D::SendTo(TriggerKind kind, SceneObject* object, Collider2D& other) {
    if (!object || object->isDestroyed() || !object->activeInHierarchy()) return;
    // A handler may add components to the object or deliver again (a scene torn down from a handler):
    // walk a copy, one per depth, and reach it by index.
    const size_t depth = _recipientDepth++;
    if (_recipients.size() <= depth) _recipients.emplace_back();
    _recipients[depth].clear();
    for (const auto& c : object->components())
        _recipients[depth].push_back(c.get());
    const size_t count = _recipients[depth].size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = _recipients[depth][i];
        if (c->isDestroyed() || !c->isActiveAndEnabled() || object->isDestroyed()) continue;
        switch (kind) {
            case TriggerKind::Enter:
                ComponentHooks::TriggerEnter(*c, other);
                break;
            case TriggerKind::Stay:
                ComponentHooks::TriggerStay(*c, other);
                break;
            case TriggerKind::Exit:
                ComponentHooks::TriggerExit(*c, other);
                break;
        }
    }
    --_recipientDepth;
}

// ---- queries ----------------------------------------------------------------------------------------

void PhysicsWorld2D::Query(const b2AABB& box) {
    _queryHits.clear();
    FixtureCollector collector(_queryHits);
    _world.QueryAABB(&collector, box);
}

int PhysicsWorld2D::OverlapPointAll(Vector2 point, std::vector<Collider2D*>& results, uint32_t layerMask) {
    results.clear();
    SyncTransforms();
    b2Vec2 p = ToB2(point);
    b2AABB box;
    box.lowerBound = p - b2Vec2(kMinExtent, kMinExtent);
    box.upperBound = p + b2Vec2(kMinExtent, kMinExtent);
    Query(box);
    for (b2Fixture* f : _queryHits) {
        Collider2D* c = ColliderOf(f);
        if (c && (layerMask >> c->layer() & 1u) && f->TestPoint(p)) results.push_back(c);
    }
    return static_cast<int>(results.size());
}

int PhysicsWorld2D::OverlapCircleAll(Vector2 center, float radius, std::vector<Collider2D*>& results,
                                     uint32_t layerMask) {
    results.clear();
    SyncTransforms();
    b2CircleShape circle;
    circle.m_p = ToB2(center);
    circle.m_radius = std::max(radius, kMinExtent);
    b2AABB box;
    box.lowerBound = circle.m_p - b2Vec2(circle.m_radius, circle.m_radius);
    box.upperBound = circle.m_p + b2Vec2(circle.m_radius, circle.m_radius);
    Query(box);
    b2Transform identity;
    identity.SetIdentity();
    for (b2Fixture* f : _queryHits) {
        Collider2D* c = ColliderOf(f);
        if (!c || !(layerMask >> c->layer() & 1u)) continue;
        if (b2TestOverlap(&circle, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform()))
            results.push_back(c);
    }
    return static_cast<int>(results.size());
}

namespace {
Collider2D* Nearest(const std::vector<Collider2D*>& hits, Vector2 point) {
    Collider2D* best = nullptr;
    float bestDistance = 0;
    for (Collider2D* c : hits) {
        Vector3 p = c->transform().TransformPoint({c->offset().x, c->offset().y, 0});
        float d = (Vector2{p.x, p.y} - point).SqrMagnitude();
        if (!best || d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    return best;
}
}  // namespace

Collider2D* PhysicsWorld2D::OverlapPoint(Vector2 point, uint32_t layerMask) {
    OverlapPointAll(point, _queryResults, layerMask);
    return Nearest(_queryResults, point);
}

Collider2D* PhysicsWorld2D::OverlapCircle(Vector2 center, float radius, uint32_t layerMask) {
    OverlapCircleAll(center, radius, _queryResults, layerMask);
    return Nearest(_queryResults, center);
}

}  // namespace engine
