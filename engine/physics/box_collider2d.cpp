/*
 * A box collider whose corners come from its size and offset; a new size is passed on to the
 * physics world, and the property refuses one not above 0.
 */
#include "engine/physics/box_collider2d.hpp"

#include "engine/physics/collider_fields.hpp"

namespace engine {

ENGINE_COMPONENT(BoxCollider2D) {
    addColliderFields(type);
    type.property(
        "size", &BoxCollider2D::size, &BoxCollider2D::setSize, +[](Vec2& s, std::string& why) {
            if (s.x > 0 && s.y > 0) return true;  // NaN fails too
            why = "a box needs a size above 0 on both axes, got " + std::to_string(s.x) + " x " +
                  std::to_string(s.y) + "; the size is left as it was";
            return false;
        });
}

void BoxCollider2D::setSize(Vec2 s) {
    size_ = s;
    shapeChanged();
}

ColliderShape BoxCollider2D::localShape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Polygon;
    Vec2 h = size_ * 0.5f, o = offset();
    // Counter-clockwise from the bottom-left: size 2 x 1 at offset (1, 0) gives (0, -0.5), (2,
    // -0.5), (2, 0.5), (0, 0.5).
    s.points = {{o.x - h.x, o.y - h.y},
                {o.x + h.x, o.y - h.y},
                {o.x + h.x, o.y + h.y},
                {o.x - h.x, o.y + h.y}};
    return s;
}

}  // namespace engine
