/*
 * Splits an outline of either winding into pieces of at most maxVertices points for use as convex
 * shapes. decompose cleans the outline, gives up on one without area, turns it counter-clockwise,
 * and passes a convex one on whole or fan split. Others are cut into triangles by ear clipping,
 * and neighbours are then joined again while the union stays convex. When clipping gets stuck, the
 * hull of the remaining points stands in, so the result can cover more than the outline did.
 */
#include "engine/physics/polygon_decomposer.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Twice the signed area of the triangle: positive for a left turn at a, zero when the points are
// in line. (0,0), (1,0), (1,1) give 1.
float cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Point inside or on the triangle (a, b, c) given counter-clockwise.
bool inTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    const float eps = -1e-7f;
    return cross(a, b, p) >= eps && cross(b, c, p) >= eps && cross(c, a, p) >= eps;
}

using Piece = std::vector<int>;  // indices into the cleaned outline

// Expects counter-clockwise order; a right turn within the tolerance counts as straight.
bool pieceConvex(const Piece& p, const std::vector<Vec2>& v) {
    size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = v[p[i]], b = v[p[(i + 1) % n]], c = v[p[(i + 2) % n]];
        if (cross(a, b, c) < -1e-6f) return false;
    }
    return true;
}

// Drops vertices where the outline runs straight on.
Piece dropStraight(const Piece& p, const std::vector<Vec2>& v) {
    Piece out;
    size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = v[p[(i + n - 1) % n]], b = v[p[i]], c = v[p[(i + 1) % n]];
        float len = (c - a).length();
        if (std::fabs(cross(a, b, c)) > 1e-6f * std::max(len, 1e-3f)) out.push_back(p[i]);
    }
    // Keeps the piece as it was when fewer than three corners would remain.
    return out.size() >= 3 ? out : p;
}

// Joins two pieces sharing the edge u->v (in a) / v->u (in b); empty when they do not.
Piece join(const Piece& a, const Piece& b) {
    size_t na = a.size(), nb = b.size();
    for (size_t i = 0; i < na; ++i) {
        int u = a[i], v = a[(i + 1) % na];
        for (size_t j = 0; j < nb; ++j) {
            // Both pieces run counter-clockwise, so a shared edge appears in opposite directions.
            if (b[j] != v || b[(j + 1) % nb] != u) continue;
            // For a = {0, 1, 2} and b = {0, 2, 3} the shared edge is 2->0 in a. The first loop
            // adds 0, 1, 2 and the second adds 3, giving {0, 1, 2, 3}.
            Piece out;
            for (size_t k = 0; k < na; ++k) out.push_back(a[(i + 1 + k) % na]);  // v ... u
            for (size_t k = 2; k < nb; ++k) out.push_back(b[(j + k) % nb]);      // after u
            return out;
        }
    }
    return {};
}

// Fans out from point 0, each piece starting at the last point of the one before so that no gap
// opens. Ten points with a limit of 8 give 0..7, then 0, 7, 8, 9.
void fanSplitPoints(const std::vector<Vec2>& ccw, int maxVertices,
                    std::vector<std::vector<Vec2>>& out) {
    size_t n = ccw.size();
    if (static_cast<int>(n) <= maxVertices) {
        out.push_back(ccw);
        return;
    }
    size_t i = 1;
    while (i + 1 < n) {
        std::vector<Vec2> piece{ccw[0]};
        size_t end = std::min(n - 1, i + static_cast<size_t>(maxVertices) - 2);
        for (size_t k = i; k <= end; ++k) piece.push_back(ccw[k]);
        out.push_back(piece);
        i = end;
    }
}

}  // namespace

// Shoelace sum: positive for counter-clockwise outlines, negative for clockwise ones. It adds up
// in double to lose less precision far from the origin.
float PolygonDecomposer::signedArea(const std::vector<Vec2>& poly) {
    double a = 0;
    size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        const Vec2& p = poly[i];
        const Vec2& q = poly[(i + 1) % n];
        a += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return static_cast<float>(a * 0.5);
}

bool PolygonDecomposer::isConvex(const std::vector<Vec2>& ccw) {
    size_t n = ccw.size();
    if (n < 3) return false;
    for (size_t i = 0; i < n; ++i)
        if (cross(ccw[i], ccw[(i + 1) % n], ccw[(i + 2) % n]) < -1e-6f) return false;
    return true;
}

// Monotone chain: sorted points build the lower side left to right, then the upper side back.
// Popping on <= 0 also removes points lying along an edge.
std::vector<Vec2> PolygonDecomposer::convexHull(std::vector<Vec2> pts) {
    std::sort(pts.begin(), pts.end(),
              [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    if (pts.size() < 3) return pts;
    std::vector<Vec2> h(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
        h[k++] = pts[i];
    }
    // t stops the upper side from popping points of the finished lower side.
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], pts[i - 1]) <= 0) --k;
        h[k++] = pts[i - 1];
    }
    // The last point stored repeats the first, so it is cut off.
    h.resize(k - 1);
    return h;
}

std::vector<Vec2> PolygonDecomposer::clean(const std::vector<Vec2>& outline, float weld) {
    std::vector<Vec2> pts;
    pts.reserve(outline.size());
    for (Vec2 p : outline) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        if (!pts.empty() && (p - pts.back()).length() <= weld) continue;
        pts.push_back(p);
    }
    while (pts.size() > 1 && (pts.front() - pts.back()).length() <= weld) pts.pop_back();
    // Straight runs, repeated until none is left (dropping one can straighten its neighbour).
    bool changed = true;
    while (changed && pts.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
            size_t n = pts.size();
            Vec2 a = pts[(i + n - 1) % n], b = pts[i], c = pts[(i + 1) % n];
            float len = (c - a).length();
            // Measured against the squared length of a-c, so that the test mostly depends on the
            // shape and not on its size.
            if (std::fabs(cross(a, b, c)) <= 1e-7f * std::max(len * len, 1e-6f) ||
                (b - a).length() <= weld) {
                pts.erase(pts.begin() + static_cast<long>(i));
                changed = true;
                // Tests the point that slid into this slot. At i = 0 the unsigned value wraps, and
                // the loop's ++i brings it back to 0.
                --i;
            }
        }
    }
    return pts;
}

std::vector<std::vector<Vec2>> PolygonDecomposer::decompose(const std::vector<Vec2>& outline,
                                                            int maxVertices) {
    // With fewer than 3 the fan split would never advance.
    maxVertices = std::max(maxVertices, 3);
    std::vector<std::vector<Vec2>> out;
    std::vector<Vec2> v = clean(outline, 1e-6f);
    if (v.size() < 3) return out;
    float area = signedArea(v);
    if (std::fabs(area) < 1e-9f) return out;
    // The convexity test and the ear clipping below rely on counter-clockwise order.
    if (area < 0) std::reverse(v.begin(), v.end());
    if (isConvex(v)) {
        if (static_cast<int>(v.size()) <= maxVertices)
            out.push_back(std::move(v));  // the usual case: one piece, as it stands
        else
            fanSplitPoints(v, maxVertices, out);
        return out;
    }

    // Ear clipping.
    std::vector<Piece> pieces;
    std::vector<int> ring(v.size());
    for (size_t i = 0; i < v.size(); ++i) ring[i] = static_cast<int>(i);
    while (ring.size() > 3) {
        size_t n = ring.size();
        bool clipped = false;
        for (size_t i = 0; i < n; ++i) {
            int ia = ring[(i + n - 1) % n], ib = ring[i], ic = ring[(i + 1) % n];
            Vec2 a = v[ia], b = v[ib], c = v[ic];
            if (cross(a, b, c) <= 1e-9f) continue;  // reflex or flat
            bool blocked = false;
            for (size_t k = 0; k < n && !blocked; ++k) {
                int ik = ring[k];
                if (ik == ia || ik == ib || ik == ic) continue;
                Vec2 p = v[ik];
                // A vertex at the same position as a corner, as where an outline touches itself,
                // does not block the ear.
                if (p == a || p == b || p == c) continue;
                blocked = inTriangle(p, a, b, c);
            }
            if (blocked) continue;
            pieces.push_back({ia, ib, ic});
            ring.erase(ring.begin() + static_cast<long>(i));
            clipped = true;
            // The ring has changed, so n and the indices are stale; the search starts over.
            break;
        }
        if (!clipped) {
            // Self-crossing or numerically stuck: cover what is left by its hull.
            std::vector<Vec2> rest;
            for (int i : ring) rest.push_back(v[i]);
            std::vector<Vec2> hull = convexHull(rest);
            for (auto& p : pieces) {
                std::vector<Vec2> pts;
                for (int i : p) pts.push_back(v[i]);
                out.push_back(pts);
            }
            if (hull.size() >= 3) fanSplitPoints(hull, maxVertices, out);
            return out;
        }
    }
    // A last triangle without positive area is dropped.
    if (ring.size() == 3 && cross(v[ring[0]], v[ring[1]], v[ring[2]]) > 0) pieces.push_back(ring);

    // Merge neighbours while the union stays convex and small enough.
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < pieces.size() && !merged; ++i) {
            for (size_t j = i + 1; j < pieces.size() && !merged; ++j) {
                Piece u = join(pieces[i], pieces[j]);
                if (u.empty() || !pieceConvex(u, v)) continue;
                u = dropStraight(u, v);
                if (static_cast<int>(u.size()) > maxVertices) continue;
                pieces[i] = u;
                pieces.erase(pieces.begin() + static_cast<long>(j));
                // Ends both loops, because the erase shifted the pieces; the search then restarts
                // with the joined one.
                merged = true;
            }
        }
    }
    for (auto& p : pieces) {
        std::vector<Vec2> pts;
        for (int i : p) pts.push_back(v[i]);
        out.push_back(pts);
    }
    return out;
}

}  // namespace engine
