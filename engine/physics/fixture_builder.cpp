/*
 * Creates a collider's Box2D fixtures in the frame of the body that carries them, and takes them
 * down again. A build starts with a teardown, so first build and rebuild follow one path: find the
 * body, note the collider's pose relative to it, convert the shape's points, create the fixtures.
 * The body belongs to a rigidbody found from the object upwards, or else is a static one the
 * collider owns. The count of fresh fixtures links both halves: creation raises it, and teardown
 * reads it to decide when to flush Box2D's list.
 */
#include "engine/physics/fixture_builder.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/collider2d.hpp"
#include "engine/physics/polygon_decomposer.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/world.hpp"

namespace engine {
namespace {

// Turns counter-clockwise for positive degrees: (1, 0) by 90 gives (0, 1).
Vec2 rotate(Vec2 v, float degrees) {
    float r = degrees * kDeg2Rad, c = std::cos(r), s = std::sin(r);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// A convex piece Box2D accepts: its own welding leaves at least three hull points and an area.
bool acceptable(const std::vector<Vec2>& pts, std::vector<b2Vec2>& out) {
    std::vector<Vec2> welded;
    welded.reserve(pts.size());
    const float weld = 0.5f * b2_linearSlop;
    for (Vec2 p : pts) {
        bool near = false;
        for (Vec2 q : welded) near = near || (p - q).sqrLength() < weld * weld;
        if (!near) welded.push_back(p);
    }
    std::vector<Vec2> hull = PolygonDecomposer::convexHull(std::move(welded));
    if (hull.size() < 3 || hull.size() > static_cast<size_t>(b2_maxPolygonVertices)) return false;
    if (PolygonDecomposer::signedArea(hull) < 1e-5f) return false;
    out.assign(hull.size(), b2Vec2());
    for (size_t i = 0; i < hull.size(); ++i) out[i] = {hull[i].x, hull[i].y};
    return true;
}

}  // namespace

// Box2D looks for each fixture it takes down in its list of those added or moved since the
// last step, one by one: a big scene torn down before it ever stepped would cost the square of
// its fixtures. Past a few hundred the list is emptied first, as the next step would empty it.
void FixtureBuilder::beforeDestroy() {
    if (fresh_ < 256) return;
    // With 300 fresh fixtures the first removal pays for one flush and zeroes the count, so the
    // next 299 return at the check above.
    const_cast<b2ContactManager&>(world_.GetContactManager()).FindNewContacts();
    fresh_ = 0;
}

void FixtureBuilder::destroy(Collider2D& c) {
    if (c.body_ || c.ownBody_) beforeDestroy();
    if (c.body_) {
        for (b2Fixture* f : c.fixtures_) c.body_->DestroyFixture(f);
        Rigidbody2D* rb = c.attached_.get();
        // The rigidbody may hold a different body by now; its mass is redone only if these
        // fixtures were on its current one.
        if (rb && rb->body_ == c.body_) rb->applyMass();
    }
    if (Rigidbody2D* rb = c.attached_.get()) {
        // The list holds raw pointers, so the collider has to leave it before attached_ is reset
        // below.
        auto& rs = rb->riders_;
        rs.erase(std::remove(rs.begin(), rs.end(), &c), rs.end());
    }
    c.fixtures_.clear();
    if (c.ownBody_) world_.DestroyBody(c.ownBody_);
    c.ownBody_ = nullptr;
    c.body_ = nullptr;
    c.attached_.reset();
}

void FixtureBuilder::build(Collider2D& c) {
    destroy(c);
    GameObject* go = c.gameObject();
    if (!go) return;
    Rigidbody2D* rb = go->getComponentInParent<Rigidbody2D>();
    b2Body* body = rb ? rb->ensureBody() : nullptr;
    // Going on would create the fixtures a second time and list the collider twice in riders_.
    if (!c.fixtures_.empty()) return;  // built meanwhile, while the body was made
    Transform& ct = go->transform();
    Vec3 cp = ct.position();
    float ca = ct.eulerAngles().z;
    Vec2 basePos;
    float baseAngle;
    if (body) {
        Transform& bt = rb->transform();
        basePos = bt.position().xy();
        baseAngle = bt.eulerAngles().z;
        c.attached_ = rb;
        rb->riders_.push_back(&c);
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(cp.x, cp.y);
        def.angle = ca * kDeg2Rad;
        c.ownBody_ = world_.CreateBody(&def);
        body = c.ownBody_;
        basePos = cp.xy();
        baseAngle = ca;
        c.syncedPosition_ = basePos;
        c.syncedAngle_ = ca;
    }
    c.body_ = body;
    // The collider may now report to another body's object.
    if (World* w = c.Component::world()) w->contactListenersChanged();
    // The offset is turned back into the body's frame: a collider at (3, 0) on a body at (1, 0)
    // turned by 90 degrees gets (0, -2).
    c.builtOffset_ = rotate(cp.xy() - basePos, -baseAngle);
    c.builtAngle_ = ca - baseAngle;
    c.builtScale_ = ct.lossyScale();

    // Box2D bodies have no scale, so transformPoint bakes the object's scale into the points, and
    // only the body's position and angle are undone.
    auto toBody = [&](Vec2 local) {
        Vec3 w = ct.transformPoint(Vec3(local));
        return rotate(w.xy() - basePos, -baseAngle);
    };
    ColliderShape shape = c.localShape();
    b2FixtureDef fd;
    fd.density = c.density_;
    fd.friction = c.material_.friction;
    fd.restitution = c.material_.bounciness;
    fd.isSensor = c.isTrigger_;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    auto add = [&](const b2Shape& s) {
        // CreateFixture clones the shape, so this pointer to a caller's local only has to last for
        // the call.
        fd.shape = &s;
        c.fixtures_.push_back(body->CreateFixture(&fd));
        ++fresh_;
    };
    switch (shape.kind) {
        case ColliderShape::Kind::Circle: {
            b2CircleShape s;
            Vec2 center = toBody(shape.center);
            Vec3 sc = c.builtScale_;
            s.m_p.Set(center.x, center.y);
            // A circle cannot stretch, so the larger axis wins: radius 0.5 at scale (2, -3)
            // becomes 1.5. The lower bound covers a scale of 0.
            s.m_radius =
                std::max(shape.radius * std::max(std::fabs(sc.x), std::fabs(sc.y)), b2_linearSlop);
            add(s);
            break;
        }
        case ColliderShape::Kind::Edge: {
            for (size_t i = 0; i + 1 < shape.points.size(); ++i) {
                Vec2 a = toBody(shape.points[i]), b = toBody(shape.points[i + 1]);
                if ((b - a).length() <= b2_linearSlop) continue;
                b2EdgeShape s;
                s.SetTwoSided({a.x, a.y}, {b.x, b.y});
                add(s);
            }
            break;
        }
        case ColliderShape::Kind::Polygon: {
            std::vector<Vec2> outline;
            outline.reserve(shape.points.size());
            for (Vec2 p : shape.points) outline.push_back(toBody(p));
            std::vector<b2Vec2> verts;
            for (auto& piece : PolygonDecomposer::decompose(outline, b2_maxPolygonVertices)) {
                if (!acceptable(piece, verts)) continue;
                b2PolygonShape s;
                s.Set(verts.data(), static_cast<int32>(verts.size()));
                add(s);
            }
            if (c.fixtures_.empty()) {
                // No area to speak of: a box over the points keeps the collider in the world.
                Vec2 lo{0, 0}, hi{0, 0};
                if (outline.empty()) outline.push_back(toBody(c.offset_));
                lo = hi = outline.front();
                for (Vec2 p : outline) {
                    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
                    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
                }
                b2PolygonShape s;
                Vec2 mid = (lo + hi) * 0.5f;
                // Points (0, 0) and (4, 0) give half extents of 2 and b2_linearSlop around (2, 0),
                // so a flat outline still has some thickness.
                s.SetAsBox(std::max((hi.x - lo.x) * 0.5f, b2_linearSlop),
                           std::max((hi.y - lo.y) * 0.5f, b2_linearSlop), {mid.x, mid.y}, 0);
                add(s);
            }
            break;
        }
    }
    // Done once after the last fixture, since the mass depends on the whole set.
    if (rb) rb->applyMass();
}

void FixtureBuilder::refilter(Collider2D& c) {
    for (b2Fixture* f : c.fixtures_) f->Refilter();
    // The solver skips sleeping bodies, so without waking it the body would not react to contacts
    // gained or lost.
    if (c.body_) c.body_->SetAwake(true);
}

}  // namespace engine
