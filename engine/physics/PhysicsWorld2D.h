#pragma once
// The Box2D world of the game, as an engine module. It is stepped in the engine's fixed steps (0.02 s of
// scaled time each, so never while the game is paused), and around every step it:
//   1. moves bodies whose transforms the game set since the last step (walking, tweens, pools);
//   2. steps Box2D, gathering trigger contacts as they begin and end;
//   3. writes the new positions and turns of moving bodies back to their transforms;
//   4. delivers OnTriggerEnter2D, OnTriggerStay2D (once per step for every pair still touching, from the
//      step after it began) and OnTriggerExit2D to the enabled components of both objects. A collider on
//      a child of a body's object is heard by its own object and by the body's object.
//
// Any collider pair on layers that meet produces trigger contacts, whatever their bodies: a trigger on an
// object moved only by its transform touches another such trigger. (Box2D itself makes no contacts
// between two kinematic or static bodies, so a non-dynamic body that carries only triggers is simulated
// as a dynamic body that never moves by itself. A kinematic or static body that mixes solid colliders and
// triggers stays what it is, and its triggers then miss other non-dynamic bodies, as in Box2D.)
//
// Contact handlers may deactivate or destroy objects, change layers, disable colliders or return objects
// to pools: every contact that ends reports one exit, none is reported twice, and nothing is delivered to
// components that are disabled, on inactive objects or being destroyed. An exit owed because a collider
// was switched off comes with the next step's delivery; one owed because it was destroyed comes when it
// is destroyed (at the end of the frame), while the other side can still read it. Objects torn down
// outside a frame (engine shutdown) tell nobody.
//
// Create one after the Engine; it registers itself as a module and unregisters when destroyed.

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

class PhysicsWorld2D final : public EngineModule, private b2ContactListener, private b2ContactFilter {
  public:
    static constexpr int kLayerCount = 32;
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

    struct Def {
        Vector2 gravity{0, 0};
        int velocityIterations = 8;
        int positionIterations = 3;
    };

    PhysicsWorld2D();
    explicit PhysicsWorld2D(const Def& def, Engine* engine = Engine::Current());
    ~PhysicsWorld2D() override;
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    // The world colliders and bodies join; nullptr when there is none.
    static PhysicsWorld2D* Current() { return _current; }

    // The layer matrix: every pair of layers meets unless told otherwise. Symmetric.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    // Bit i set when `layer` meets layer i.
    uint32_t GetLayerCollisionMask(int layer) const;

    Vector2 gravity() const;
    void SetGravity(Vector2 gravity);

    // Moves bodies to where their transforms are now; steps and queries do this themselves.
    void SyncTransforms();

    // Colliders (triggers included) whose shape contains the point or overlaps the circle, on the layers
    // of the mask. The single forms return the one whose centre is nearest, or nullptr; the All forms fill
    // `results` (cleared first) and return the count.
    Collider2D* OverlapPoint(Vector2 point, uint32_t layerMask = kAllLayers);
    int OverlapPointAll(Vector2 point, std::vector<Collider2D*>& results, uint32_t layerMask = kAllLayers);
    Collider2D* OverlapCircle(Vector2 center, float radius, uint32_t layerMask = kAllLayers);
    int OverlapCircleAll(Vector2 center, float radius, std::vector<Collider2D*>& results,
                         uint32_t layerMask = kAllLayers);

    // Trigger pairs touching now, as the contact handlers have been told.
    int triggerPairCount() const;
    int64_t stepCount() const { return _steps; }

    void FixedStep(float dt) override;
    void OnLayerChanged(SceneObject* object) override;

  private:
    friend class Collider2D;
    friend class Rigidbody2D;

    enum class TriggerKind : uint8_t { Enter, Stay, Exit };

    struct TriggerPair {
        Collider2D* a;
        Collider2D* b;
        // The bodies' objects hear a compound collider's contacts too; null when the same object.
        Rigidbody2D* bodyA;
        Rigidbody2D* bodyB;
        int64_t beganStep;
        bool alive;
        bool entered;  // the enter was delivered, so the end owes an exit
    };

    struct TriggerEvent {
        TriggerKind kind;
        bool done;
        uint32_t pair;
    };

    // Box2D callbacks (during the step, and when fixtures or bodies go away).
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;

    // Membership, called by the components.
    void AttachCollider(Collider2D& collider);
    void DetachCollider(Collider2D& collider);
    void ForgetCollider(Collider2D& collider, bool deliverExits);
    void RefreshShape(Collider2D& collider);
    b2Body* EnsureBody(Rigidbody2D& body);
    void EnableBody(Rigidbody2D& body);
    void DisableBody(Rigidbody2D& body);
    void DestroyBody(Rigidbody2D& body, bool reattachColliders);
    void UpdateBodyType(b2Body* body);
    void AdoptColliders(Rigidbody2D& body);

    // Step phases.
    void ApplyMoves(float dt);
    void RestoreMoveVelocities();
    void WriteBack();
    void Deliver();
    void DrainEvents();
    void Send(TriggerKind kind, const TriggerPair& pair);
    void SendTo(TriggerKind kind, SceneObject* object, Collider2D& other);
    void CompactPairs();

    int FindPair(const Collider2D* a, const Collider2D* b) const;
    void EndPair(uint32_t index);
    void EndPairsOf(const Collider2D& collider);
    void EndPairsOfBody(const b2Body* body);
    bool IsRegistered(const Rigidbody2D* body) const;
    bool LayersMeet(int layerA, int layerB) const;
    void RefilterLayers(int layerA, int layerB);
    bool PlaceOwnBody(Collider2D& collider);
    bool PlaceRigidbody(Rigidbody2D& body);
    bool CheckShape(Collider2D& collider);
    // Where the collider's shape sits in its body's frame, and its scale.
    void Placement(const Collider2D& collider, Vector2& center, float& angle, Vector2& scale) const;
    // Fills one of the two shapes for the collider as placed now and returns it.
    const b2Shape* BuildShape(Collider2D& collider, b2CircleShape& circle, b2PolygonShape& box);
    void FindNewContacts();
    void Query(const b2AABB& box);

    static Collider2D* ColliderOf(b2Fixture* fixture);
    static Rigidbody2D* FindRigidbody(const SceneObject* object);
    static float PlanarAngle(const Transform& transform);

    static inline PhysicsWorld2D* _current = nullptr;

    Engine* _engine;
    Def _def;
    b2World _world;
    uint32_t _layerMasks[kLayerCount];
    std::vector<Rigidbody2D*> _bodies;
    std::vector<Collider2D*> _colliders;
    std::vector<TriggerPair> _pairs;
    std::vector<TriggerEvent> _events;
    std::vector<std::vector<Component*>> _recipients;  // one list per delivery depth
    size_t _recipientDepth = 0;
    std::vector<b2Fixture*> _queryHits;
    std::vector<Collider2D*> _queryResults;
    int64_t _steps = 0;
    bool _delivering = false;
    bool _needNewContacts = false;
};

}  // namespace engine
