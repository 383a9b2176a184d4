/*
 * Works out how large a sprite renderer is and which world rectangle it covers, and keeps it in
 * the world's DrawList while it is enabled. It also registers the component's fields, with a codec
 * that spells the draw mode by name.
 */
#include "engine/render/sprite_renderer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/draw_list.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/scene/enum_codec.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/world.hpp"

namespace engine {

namespace {
constexpr std::pair<std::string_view, SpriteDrawMode> kDrawModes[] = {
    {"Simple", SpriteDrawMode::Simple},
    {"Sliced", SpriteDrawMode::Sliced},
    {"Tiled", SpriteDrawMode::Tiled}};
constexpr EnumSpelling<SpriteDrawMode> kDrawMode{
    .names = kDrawModes,
    .numbers = EnumNumbers::Any,
    .expected = "expected a draw mode \"Simple\", \"Sliced\" or \"Tiled\", got "};
}  // namespace

// Stands ahead of the registration below because a specialisation has to be declared before the
// first use that would instantiate the general template.
template <>
struct FieldCodec<SpriteDrawMode> : EnumCodec<SpriteDrawMode, kDrawMode> {};

Vec2 SpriteRenderer::localSize() const {
    // One non-zero component is enough for `size` to count as set, so {3, 0} is returned as it is,
    // with no height.
    if (size.x != 0 || size.y != 0) return size;
    return sprite ? sprite->size() : Vec2{1, 1};
}

// Lays the quad out around the pivot, then scales, rotates and moves its corners in that order and
// boxes the result. A 2 x 1 quad with a centred pivot, turned by 90 degrees at scale 1, gives a
// box 1 wide and 2 high.
Rect SpriteRenderer::boundsAt(const Transform& t) const {
    Vec3 s = t.lossyScale();
    Vec2 sz = localSize();
    Vec2 pivot = sprite ? sprite->pivot() : Vec2{0.5f, 0.5f};
    float x0 = -pivot.x * sz.x, x1 = (1 - pivot.x) * sz.x;
    float y0 = -pivot.y * sz.y, y1 = (1 - pivot.y) * sz.y;
    float angle = t.eulerAngles().z * kDeg2Rad;
    float c = std::cos(angle), sn = std::sin(angle);
    Vec3 p = t.position();
    // Starting from inverted infinities lets the first corner set all four limits.
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (Vec2 corner : {Vec2{x0, y0}, Vec2{x1, y0}, Vec2{x1, y1}, Vec2{x0, y1}}) {
        float lx = corner.x * s.x, ly = corner.y * s.y;
        float wx = p.x + lx * c - ly * sn, wy = p.y + lx * sn + ly * c;
        minX = std::min(minX, wx);
        maxX = std::max(maxX, wx);
        minY = std::min(minY, wy);
        maxY = std::max(maxY, wy);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

void SpriteRenderer::onEnable() {
    if (World* w = world()) w->service<DrawList>().add(*this);
}

void SpriteRenderer::onDisable() {
    if (World* w = world()) w->service<DrawList>().remove(*this, sortingOrder);
}

ENGINE_COMPONENT(SpriteRenderer) {
    type.field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY)
        .field("sortingOrder", &SpriteRenderer::sortingOrder)
        .field("size", &SpriteRenderer::size)
        .field("drawMode", &SpriteRenderer::drawMode);
}

}  // namespace engine
