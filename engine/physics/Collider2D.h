#pragma once
// The shape an object touches others with. A trigger only reports contacts (OnTriggerEnter2D, Stay, Exit
// on the components of both objects); a solid collider also pushes and is pushed.
//
// A collider belongs to the nearest Rigidbody2D on its object or its parents; without one it gets a
// static body of its own that follows its transform. The transform's scale scales the shape.
// Whether two colliders meet is decided by their objects' layers and the layer matrix (Physics2D).
//
// Disabling the collider, deactivating its object or destroying it ends its contacts: each ended contact
// reports one OnTriggerExit2D (not to components that are being destroyed).

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;
class b2Fixture;

namespace engine {

class Rigidbody2D;
class PhysicsWorld2D;

class Collider2D : public Component {
  public:
    ~Collider2D() override;

    bool isTrigger() const { return _isTrigger; }
    void SetTrigger(bool isTrigger);
    // Centre of the shape in the object's local space (scaled with the object).
    Vector2 offset() const { return _offset; }
    float density() const { return _density; }
    void SetDensity(float density);
    float friction() const { return _friction; }
    float bounciness() const { return _bounciness; }

    // The body this collider moves with, or nullptr for a collider with a static body of its own.
    Rigidbody2D* attachedRigidbody() const { return _attachedRigidbody; }
    // Whether the collider is in the physics world now (enabled, on an active object, with a world).
    bool isAttached() const { return _fixture != nullptr; }

    // Shorthands for the contact handlers, which mostly look at the other object's tag and layer.
    bool CompareTag(std::string_view tag) const { return sceneObject()->CompareTag(tag); }
    const std::string& tag() const { return sceneObject()->tag(); }
    int layer() const { return sceneObject()->layer(); }

    // Whether a world point lies inside the shape as the physics world has it.
    bool OverlapPoint(Vector2 worldPoint) const;
    // Whether this collider and `other` touch now (as of the last step).
    bool IsTouching(const Collider2D& other) const;

  protected:
    enum class ShapeKind { Circle, Box };
    struct ShapeDesc {
        ShapeKind kind;
        Vector2 size;  // circle: radius in x; box: width and height
    };
    struct Common {
        Vector2 offset;
        bool isTrigger;
        float density;
        float friction;
        float bounciness;
    };

    explicit Collider2D(const Common& common);
    virtual ShapeDesc shapeDesc() const = 0;
    // Rebuilds the shape in the physics world after a size change.
    void RefreshShape();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class PhysicsWorld2D;
    friend class Rigidbody2D;

    Vector2 _offset;
    bool _isTrigger;
    float _density;
    float _friction;
    float _bounciness;

    b2Fixture* _fixture = nullptr;
    b2Body* _body = nullptr;     // the body the fixture is on
    b2Body* _ownBody = nullptr;  // set when that body is the collider's own static one
    Rigidbody2D* _attachedRigidbody = nullptr;
    SceneObject* _parentAtAttach = nullptr;
    size_t _worldIndex = 0;
    // What the fixture's shape was built from, to notice scale and placement changes.
    Vector2 _builtScale{};
    Vector2 _builtCenter{};
    float _builtAngle = 0;
    // Where the own static body was last placed.
    Vector2 _syncedPosition{};
    float _syncedAngle = 0;
    // The world version of its transform when its placement was last checked; 0 once the shape or the
    // own body was placed another way.
    uint64_t _placedVersion = 0;
};

}  // namespace engine
