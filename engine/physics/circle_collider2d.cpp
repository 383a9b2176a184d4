/*
 * A circle collider that gives its radius and offset as a shape and tells the physics world when
 * the radius is set.
 */
#include "engine/physics/circle_collider2d.hpp"

#include "engine/physics/collider_fields.hpp"

namespace engine {

ENGINE_COMPONENT(CircleCollider2D) {
    addColliderFields(type);
    type.property(
        "radius", &CircleCollider2D::radius, &CircleCollider2D::setRadius,
        +[](float& r, std::string& why) {
            // NaN fails this test as well.
            if (r > 0) return true;
            why = "a circle needs a radius above 0, got " + std::to_string(r) +
                  "; the radius is left as it was";
            return false;
        });
}

void CircleCollider2D::setRadius(float r) {
    // The property refuses a radius of 0 or less, whereas a direct call turns a negative one into
    // 0.
    radius_ = r < 0 ? 0 : r;
    shapeChanged();
}

ColliderShape CircleCollider2D::localShape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Circle;
    s.center = offset();
    s.radius = radius_;
    return s;
}

}  // namespace engine
