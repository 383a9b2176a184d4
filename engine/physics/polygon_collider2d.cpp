/*
 * Holds a polygon collider's outline and passes it on as a shape, adding the collider's offset to
 * each point only then, so points_ itself stays without it.
 */
#include "engine/physics/polygon_collider2d.hpp"

#include "engine/physics/collider_fields.hpp"

namespace engine {

ENGINE_COMPONENT(PolygonCollider2D) {
    addColliderFields(type);
    type.property("points", &PolygonCollider2D::pointsCopy, &PolygonCollider2D::setPoints);
}

void PolygonCollider2D::setPoints(std::vector<Vec2> pts) {
    points_ = std::move(pts);
    shapeChanged();
}

ColliderShape PolygonCollider2D::localShape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Polygon;
    for (Vec2 p : points_) s.points.push_back(p + offset());
    return s;
}

}  // namespace engine
