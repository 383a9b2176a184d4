#pragma once
#include <vector>

#include "engine/core/math.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/contact_point2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/ref.hpp"

namespace engine {

// What a collision report tells the receiver about the other party. The "collider object"
// carries the other collider; the "body object" carries the body that collider belongs to
// (the collider object itself when it belongs to none).
struct Collision2D {
    Ref<Collider2D> collider;              // the other party's collider
    Ref<GameObject> colliderObject;        // its object
    Ref<GameObject> bodyObject;            // its body's object
    Ref<Rigidbody2D> rigidbody;            // its body, empty for a collider without one
    Ref<Collider2D> ownCollider;           // the receiver's collider in this contact
    std::vector<ContactPoint2D> contacts;  // empty in exit reports
    Vec2 relativeVelocity;                 // other body's velocity minus ours before the step, m/s

    // The body object, as the record's object and transform.
    GameObject* gameObject() const { return bodyObject.get(); }
    Transform* transform() const {
        GameObject* g = bodyObject.get();
        return g ? &g->transform() : nullptr;
    }
    int contactCount() const { return static_cast<int>(contacts.size()); }
    float normalImpulseSum() const {
        float s = 0;
        for (const auto& c : contacts) s += c.normalImpulse;
        return s;
    }
};

}  // namespace engine
