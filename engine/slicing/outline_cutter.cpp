/*
 * Cuts outlines by clipping them against half planes in double precision with Boost.Geometry.
 * `cut` normalises the outline, then runs passes in which the current pieces go through `split`
 * with a fresh line, and at the end hands concave or many-cornered pieces to PolygonDecomposer.
 * Rings come back through `fromRing`, which welds corners and fixes the winding, and `usable`
 * decides what is large enough to keep. No state lives between calls; chance enters only through
 * the line source.
 */
#include "engine/slicing/outline_cutter.hpp"

// Boost.Geometry pulls in a header Boost itself has deprecated; its notice is noise here.
#define BOOST_ALLOW_DEPRECATED_HEADERS
#include <algorithm>
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <cmath>

#include "engine/physics/polygon_decomposer.hpp"
#include "engine/platform/random.hpp"

namespace engine {
namespace {

namespace bg = boost::geometry;
using Point = bg::model::d2::point_xy<double>;
using Polygon = bg::model::polygon<Point, false, true>;  // counter-clockwise, closed
using MultiPolygon = bg::model::multi_polygon<Polygon>;

Polygon toPolygon(const std::vector<Vec2>& pts) {
    Polygon poly;
    for (Vec2 p : pts) bg::append(poly.outer(), Point(p.x, p.y));
    bg::correct(poly);  // winding and closing point
    return poly;
}

// Pieces are stored open, so the closing point that Boost repeats is dropped before the corners
// are welded. Welding can leave fewer than three corners, which is why callers test the result
// with `usable`.
std::vector<Vec2> fromRing(const Polygon::ring_type& ring) {
    std::vector<Vec2> out;
    for (const Point& p : ring)
        out.push_back({static_cast<float>(p.x()), static_cast<float>(p.y())});
    if (out.size() > 1 && (out.front() - out.back()).length() <= OutlineCutter::kWeld)
        out.pop_back();
    out = PolygonDecomposer::clean(out, OutlineCutter::kWeld);
    if (PolygonDecomposer::signedArea(out) < 0) std::reverse(out.begin(), out.end());
    return out;
}

// The half plane left of the line (or right), as a polygon far larger than the piece.
Polygon halfPlane(Vec2 c, Vec2 d, double reach, bool left) {
    // `n` is `d` turned by a quarter: for d = (1, 0) left gives (0, 1) and right gives (0, -1), so
    // the same rectangle lands on either side of the line.
    Vec2 n = left ? Vec2{-d.y, d.x} : Vec2{d.y, -d.x};
    auto at = [&](double along, double side) {
        return Point(c.x + d.x * along + n.x * side, c.y + d.y * along + n.y * side);
    };
    Polygon poly;
    bg::append(poly.outer(), at(-reach, 0));
    bg::append(poly.outer(), at(reach, 0));
    bg::append(poly.outer(), at(reach, 2 * reach));
    bg::append(poly.outer(), at(-reach, 2 * reach));
    bg::correct(poly);
    return poly;
}

bool usable(const std::vector<Vec2>& piece) {
    return piece.size() >= 3 && OutlineCutter::area(piece) >= OutlineCutter::kMinPieceArea;
}

}  // namespace

// The returned function holds a reference, so `random` must outlive it. The draws go x, y, angle;
// changing that order changes the cuts of a seeded run. Half a turn is enough, since 190 degrees
// is the same line as 10.
OutlineCutter::LineSource OutlineCutter::randomLines(Random& random) {
    return [&random](Vec2 lo, Vec2 hi) {
        Line l;
        l.point.x = random.range(lo.x, hi.x);
        l.point.y = random.range(lo.y, hi.y);
        l.degrees = random.range(0.0f, 180.0f);
        return l;
    };
}

float OutlineCutter::area(const std::vector<Vec2>& polygon) {
    return std::fabs(PolygonDecomposer::signedArea(polygon));
}

bool OutlineCutter::isConvex(const std::vector<Vec2>& polygon) {
    std::vector<Vec2> ccw = polygon;
    if (PolygonDecomposer::signedArea(ccw) < 0) std::reverse(ccw.begin(), ccw.end());
    return PolygonDecomposer::isConvex(ccw);
}

std::vector<std::vector<Vec2>> OutlineCutter::split(const std::vector<Vec2>& piece,
                                                    const Line& line) {
    Polygon poly = toPolygon(piece);
    bg::model::box<Point> box;
    bg::envelope(poly, box);
    // Must cover the piece even when the line's point lies outside its box. A 3 by 4 box with the
    // point on its lower corner gives 4 * 5 + 0 + 1 = 21.
    double reach = 4 * bg::distance(box.min_corner(), box.max_corner()) +
                   bg::distance(Point(line.point.x, line.point.y), box.min_corner()) + 1;
    float a = line.degrees * kDeg2Rad;
    Vec2 d{std::cos(a), std::sin(a)};
    std::vector<std::vector<Vec2>> parts;
    // Counts sides of the line, not parts: a concave piece may give two parts on one side and one
    // on the other, and that is still two sides.
    int sides = 0;
    for (bool left : {true, false}) {
        MultiPolygon out;
        bg::intersection(poly, halfPlane(line.point, d, reach, left), out);
        bool any = false;
        for (const Polygon& p : out) {
            std::vector<Vec2> part = fromRing(p.outer());
            // The area before welding, to compare with the area after it. The tolerance grows with
            // the piece: an area of 3 allows a difference of 4e-6.
            double a2 = bg::area(p);
            if (a2 <= 0) continue;
            // A sliver anywhere, or corners so close that welding them would shave off area,
            // means this line does not cut this piece.
            if (!usable(part) || std::fabs(OutlineCutter::area(part) - a2) > 1e-6 * (1 + a2))
                return {};
            parts.push_back(std::move(part));
            any = true;
        }
        if (any) ++sides;
    }
    if (sides < 2) return {};  // the line misses the piece
    return parts;
}

std::vector<std::vector<Vec2>> OutlineCutter::cut(const std::vector<Vec2>& outline, int count,
                                                  const LineSource& lines) {
    std::vector<std::vector<Vec2>> pieces;
    {
        // The round trip gives the first piece the same winding and welding as later ones. An
        // empty outline leaves here too, so `outline.front()` below is valid.
        Polygon whole = toPolygon(outline);
        std::vector<Vec2> first = fromRing(whole.outer());
        if (!usable(first)) return {};
        pieces.push_back(std::move(first));
    }
    // These are the bounds of the whole outline, not of each piece, so a line can miss a small
    // piece, which then waits for a later pass.
    Vec2 lo = outline.front(), hi = outline.front();
    for (Vec2 p : outline) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // The count is looked at between passes only, so it can be exceeded: with count 3 and every
    // line cutting its piece in two, 1 piece becomes 2, then 4.
    for (int pass = 0; pass < kMaxPasses && static_cast<int>(pieces.size()) < count; ++pass) {
        std::vector<std::vector<Vec2>> next;
        for (auto& piece : pieces) {
            auto parts = split(piece, lines(lo, hi));
            if (parts.empty())
                next.push_back(std::move(piece));
            else
                for (auto& p : parts) next.push_back(std::move(p));
        }
        pieces = std::move(next);
    }
    // Physics polygons are convex with few corners: split the others.
    std::vector<std::vector<Vec2>> out;
    for (auto& piece : pieces) {
        if (piece.size() <= static_cast<size_t>(kMaxCorners) && isConvex(piece)) {
            out.push_back(std::move(piece));
            continue;
        }
        for (auto& part : PolygonDecomposer::decompose(piece, kMaxCorners)) {
            part = PolygonDecomposer::clean(part, kWeld);
            // Below the minimum it would be a sliver to the physics engine: it is left out.
            if (usable(part)) out.push_back(std::move(part));
        }
    }
    return out;
}

}  // namespace engine
