#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/physics/collider_shape.hpp"
#include "engine/physics/physics_material2d.hpp"
#include "engine/scene/component.hpp"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

// Base of the 2D colliders. A collider belongs to the nearest body on its object or above it;
// without one it stands in the world as a static body of its own. Switching the component
// off takes this collider alone out of contacts (the body and its other colliders go on).
class Collider2D : public Component {
  public:
    Collider2D() = default;
    ~Collider2D() override;

    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 o);
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool t);
    PhysicsMaterial2D material() const { return material_; }
    void setMaterial(PhysicsMaterial2D m);
    float density() const { return density_; }
    void setDensity(float d);

    // The body this collider belongs to (null when it stands alone).
    Rigidbody2D* attachedRigidbody() const;
    // The object of that body, or this collider's own object.
    GameObject* bodyObject() const;
    // Takes part in contacts and queries now.
    bool isLive() const { return live_; }

    // The outline in this object's own space (offset applied, scale not).
    virtual ColliderShape localShape() const = 0;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  protected:
    // Called by setters of the outline: the fixtures are rebuilt.
    void shapeChanged();

  private:
    friend class PhysicsWorld;
    friend class FixtureBuilder;
    friend class ContactReporter;
    friend class Rigidbody2D;
    PhysicsWorld* physics() const;

    Vec2 offset_;
    bool isTrigger_ = false;
    PhysicsMaterial2D material_;
    float density_ = 1;

    bool registered_ = false;  // known to the world (enabled at least once)
    bool live_ = false;
    b2Body* body_ = nullptr;     // where the fixtures are
    b2Body* ownBody_ = nullptr;  // the static body made when no rigid body is above
    Ref<Rigidbody2D> attached_;
    std::vector<b2Fixture*> fixtures_;
    // The pose relative to the body when the fixtures were made; a change means rebuild.
    Vec2 builtOffset_;
    float builtAngle_ = 0;
    Vec3 builtScale_;
    Vec2 syncedPosition_;  // own static body only
    float syncedAngle_ = 0;
    // Whether this collider's object or its body's object hears contacts, as of an epoch.
    std::uint64_t heardEpoch_ = 0;
    bool heard_ = false;
};

}  // namespace engine
