/*
 * Checks, stores and hands out the outline of a polygon collider. checkPoints is registered with
 * the scene property and may thin out the points; setPoints stores what it is given without
 * checking it and announces the new shape. localShape adds the collider's offset, so points_
 * itself stays free of it.
 */
#include "engine/physics/polygon_collider2d.hpp"

#include <algorithm>
#include <cmath>

#include "engine/physics/collider_fields.hpp"
#include "engine/physics/polygon_decomposer.hpp"

namespace engine {

ENGINE_COMPONENT(PolygonCollider2D) {
    addColliderFields(type);
    type.property("points", &PolygonCollider2D::pointsCopy, &PolygonCollider2D::setPoints,
                  &PolygonCollider2D::checkPoints);
}

namespace {
constexpr float kSamePoint = 1e-4f;

// Twice the signed area of the triangle o, a, b: positive when b lies left of the line from o to
// a, 0 when on it. For (0, 0), (1, 0), (0, 1) it is 1.
float cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}
// Whether segments ab and cd meet anywhere, touching included.
bool segmentsMeet(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    // Each pair of values tells on which side of one segment the other's ends lie. Opposite signs
    // in both pairs mean a true crossing; touching ends and overlaps have a value near 0 and are
    // caught further down.
    const float d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    auto onSegment = [](Vec2 p, Vec2 q, Vec2 r) {
        return std::min(p.x, q.x) - kSamePoint <= r.x && r.x <= std::max(p.x, q.x) + kSamePoint &&
               std::min(p.y, q.y) - kSamePoint <= r.y && r.y <= std::max(p.y, q.y) + kSamePoint;
    };
    return (std::fabs(d1) < kSamePoint && onSegment(c, d, a)) ||
           (std::fabs(d2) < kSamePoint && onSegment(c, d, b)) ||
           (std::fabs(d3) < kSamePoint && onSegment(a, b, c)) ||
           (std::fabs(d4) < kSamePoint && onSegment(a, b, d));
}
}  // namespace

bool PolygonCollider2D::checkPoints(std::vector<Vec2>& pts, std::string& why) {
    std::vector<Vec2> distinct;
    for (Vec2 p : pts) {
        bool seen = false;
        // The first of several near-equal points is kept and the order is preserved. Distances are
        // compared squared, which saves the root.
        for (Vec2 q : distinct) seen = seen || (p - q).sqrLength() < kSamePoint * kSamePoint;
        if (!seen) distinct.push_back(p);
    }
    const size_t repeated = pts.size() - distinct.size();
    if (distinct.size() < 3) {
        why = "a polygon needs 3 or more distinct points, got " + std::to_string(distinct.size()) +
              "; the outline is left as it was";
        return false;
    }
    bool onALine = true;
    for (Vec2 p : distinct)
        onALine = onALine && std::fabs(cross(distinct[0], distinct[1], p)) < kSamePoint;
    if (onALine) {
        why = "the points of the polygon lie on one line; the outline is left as it was";
        return false;
    }
    const size_t n = distinct.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            // Neighbouring edges share a point by design.
            if (j == i + 1 || (i == 0 && j == n - 1)) continue;
            if (segmentsMeet(distinct[i], distinct[(i + 1) % n], distinct[j],
                             distinct[(j + 1) % n])) {
                why = "the outline of the polygon crosses itself; the outline is left as it was";
                return false;
            }
        }
    if (std::fabs(PolygonDecomposer::signedArea(distinct)) < 1e-6f) {
        why = "the polygon has no area; the outline is left as it was";
        return false;
    }
    // Accepted, but with a note in why. pts is changed only here, so a refused outline leaves it
    // untouched.
    if (repeated > 0) {
        why = std::to_string(repeated) + " repeated point(s) of the polygon dropped";
        pts = std::move(distinct);
    }
    return true;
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
