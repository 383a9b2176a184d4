/*
 * Keeps the points of an edge chain and hands them out as an Edge shape shifted by the collider's
 * offset; replacing the points calls shapeChanged() after storing them.
 */
#include "engine/physics/edge_collider2d.hpp"

#include "engine/physics/collider_fields.hpp"

namespace engine {

ENGINE_COMPONENT(EdgeCollider2D) {
    addColliderFields(type);
    type.property("points", &EdgeCollider2D::pointsCopy, &EdgeCollider2D::setPoints);
}

void EdgeCollider2D::setPoints(std::vector<Vec2> pts) {
    points_ = std::move(pts);
    shapeChanged();
}

ColliderShape EdgeCollider2D::localShape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Edge;
    for (Vec2 p : points_) s.points.push_back(p + offset());
    return s;
}

}  // namespace engine
