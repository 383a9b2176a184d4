#pragma once
#include "engine/scene/game_object.hpp"
#include "engine/scene/ref.hpp"

namespace engine {

class BoxCollider3D;
class Rigidbody3D;

// The other party of a 3D contact: its collider, the collider's object and the object of the
// body that collider belongs to (the collider's own object when it stands alone).
struct Collision3D {
    Ref<BoxCollider3D> collider;
    Ref<GameObject> colliderObject;
    Ref<GameObject> bodyObject;
    Ref<Rigidbody3D> rigidbody;
    Ref<BoxCollider3D> ownCollider;
    int contactCount = 0;
};

}  // namespace engine
