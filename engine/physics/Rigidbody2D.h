#pragma once
// A 2D rigid body on a scene object. The physics world steps it and, after each fixed step, writes its
// position and turn back to the object's transform. Colliders on the object and on its children belong
// to it (their offsets are kept in the body's frame).
//
// Game code may also place the object by setting its transform (walking, tweens): the body is moved there
// before the next step, keeping its velocity. The arena is seen from above, so gravity is off by default.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;

namespace engine {

class PhysicsWorld2D;

// How AddForce applies its vector.
enum class ForceMode2D {
    Force,    // mass × units/s², acts during the next fixed step
    Impulse,  // mass × units/s, changes the velocity at once
};

class Rigidbody2D : public Component {
  public:
    enum class BodyType {
        Dynamic,    // moved by velocity, forces and impulses; touches everything
        Kinematic,  // moved by its velocity or MovePosition only; pushes dynamic bodies, is never pushed
        Static,     // does not move under simulation
    };

    struct Def {
        BodyType bodyType = BodyType::Dynamic;
        // Mass in kilograms. With useAutoMass the colliders' area × density decides it instead.
        float mass = 1.0f;
        bool useAutoMass = false;
        // Linear damping, 1/s. A body coasting at v units/s travels about v / linearDrag units before it
        // stops (Box2D's damping: v ← v / (1 + dt × drag) each step).
        float linearDrag = 0.0f;
        // Angular damping, 1/s.
        float angularDrag = 0.05f;
        float gravityScale = 0.0f;
        // The body never turns under simulation; the game turns the transform itself.
        bool fixedRotation = false;
    };

    Rigidbody2D();
    explicit Rigidbody2D(const Def& def);
    ~Rigidbody2D() override;

    BodyType bodyType() const { return _bodyType; }

    // Units per second, world space.
    Vector2 velocity() const;
    void SetVelocity(Vector2 velocity);
    // Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    // Only dynamic bodies respond; kinematic and static bodies ignore forces, as in Box2D.
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);

    // Moves the body to `position` during the next fixed step, sweeping through what lies between (so
    // triggers on the way are touched), then carries on with the velocity it had.
    void MovePosition(Vector2 position);
    void MoveRotation(float degrees);

    // The body's position and turn in world space (the transform's, before the body first exists).
    Vector2 position() const;
    float rotation() const;
    // Teleports the body and its transform at once (z is kept).
    void SetPosition(Vector2 position);
    void SetRotation(float degrees);

    float mass() const;
    bool useAutoMass() const { return _useAutoMass; }
    float linearDrag() const { return _linearDrag; }
    float angularDrag() const { return _angularDrag; }
    float gravityScale() const { return _gravityScale; }
    void SetGravityScale(float scale);
    bool fixedRotation() const { return _fixedRotation; }
    void SetFixedRotation(bool fixed);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class PhysicsWorld2D;
    friend class Collider2D;

    // Applies the drag, gravity and rotation settings to the Box2D body for its current internal type.
    void ApplySettings();
    // Mass from the Def, or from the colliders with useAutoMass.
    void ApplyMass();

    BodyType _bodyType;
    float _mass;
    bool _useAutoMass;
    float _linearDrag;
    float _angularDrag;
    float _gravityScale;
    bool _fixedRotation;

    b2Body* _body = nullptr;
    size_t _worldIndex = 0;
    // Values kept while the body does not exist yet.
    Vector2 _velocity{};
    float _angularVelocityDeg = 0;
    // Where the body was last placed or read, to tell game moves of the transform from physics moves.
    Vector2 _syncedPosition{};
    float _syncedAngle = 0;
    // The transform's world version when the body was last placed from it; 0 once the values above were
    // set another way. An unchanged version means nothing to place.
    uint64_t _syncedVersion = 0;
    // Whether the body was awake going into the step: one asleep before and after it did not move.
    bool _awakeBeforeStep = true;
    // A pending MovePosition / MoveRotation and the velocity to restore after it.
    bool _hasMoveTarget = false;
    Vector2 _moveTarget{};
    bool _hasRotateTarget = false;
    float _rotateTargetRad = 0;
    bool _restoreVelocity = false;
    Vector2 _savedVelocity{};
    bool _restoreAngular = false;
    float _savedAngular = 0;
};

}  // namespace engine
