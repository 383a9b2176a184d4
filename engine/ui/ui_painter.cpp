/*
 * Turns the UI widgets into renderer calls, back to front. For each widget, paint works out tint,
 * rectangle and clip, sets the clip, picks the drawing method by the widget's type, and clears the
 * clip again. A plain image is one textured rectangle, while a partly filled one becomes triangles
 * cut by fillShape on a unit square and then mapped to both the screen and the sprite's part of
 * the texture. Text is fetched from the cache as a ready picture at its final pixel size and only
 * placed here. Rectangles and uv both have y pointing up.
 */
#include "engine/ui/ui_painter.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/renderer.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {
namespace {

// Where a ray from c at angle deg (degrees) leaves the rectangle r (c inside or on it).
Vec2 rayToEdge(Vec2 c, float deg, const Rect& r) {
    // Takes the smallest distance at which the ray meets a side it is heading for. From (0.5, 0.5)
    // at 45 degrees in the unit square both sides are 0.707 away, so the result is the corner (1,
    // 1).
    float a = deg * kDeg2Rad;
    float dx = std::cos(a), dy = std::sin(a);
    float t = INFINITY;
    // An axis the ray hardly moves along is left out. The float cosine of 90 degrees is not
    // exactly 0, and dividing by it would give a meaningless distance.
    if (dx > 1e-6f) t = std::min(t, (r.xMax() - c.x) / dx);
    if (dx < -1e-6f) t = std::min(t, (r.x - c.x) / dx);
    if (dy > 1e-6f) t = std::min(t, (r.yMax() - c.y) / dy);
    if (dy < -1e-6f) t = std::min(t, (r.y - c.y) / dy);
    if (!std::isfinite(t) || t < 0) t = 0;
    return {c.x + dx * t, c.y + dy * t};
}

// Picks the displayed part of a sprite's texture as uv (0..1, v up).
Rect spriteUv(const Sprite* s) {
    // Without a usable texture the whole unit square is returned, which also keeps the divisions
    // below away from zero. Otherwise a sprite at x 32, 64 wide, in a 128 pixel texture gives u
    // 0.25 and width 0.5.
    if (!s || !s->texture() || s->texture()->width() <= 0 || s->texture()->height() <= 0)
        return {0, 0, 1, 1};
    float tw = static_cast<float>(s->texture()->width());
    float th = static_cast<float>(s->texture()->height());
    const Rect& r = s->rect();
    return {r.x / tw, r.y / th, r.width / tw, r.height / th};
}

// A texture's pixel region for a uv rectangle (0..1, v up).
Rect pixelRegion(const Texture* tex, const Rect& uv) {
    if (!tex) return {};
    float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
    return {uv.x * tw, uv.y * th, uv.width * tw, uv.height * th};
}

}  // namespace

// The renderer is kept by reference, so it must outlive the painter.
UiPainter::UiPainter(Renderer& renderer)
    : renderer_(renderer), texts_(renderer.world().log(), renderer.world().contentDir()) {}

void UiPainter::paint() {
    for (Graphic* g : renderer_.world().system<UISystem>()->graphicsInDrawOrder()) {
        if (!g->isDrawn()) continue;
        Color tint = g->color;
        // The effective alpha replaces the colour's own; it does not multiply it here. At zero or
        // below the widget is skipped before any rectangle is computed.
        tint.a = g->effectiveAlpha();
        if (tint.a <= 0) continue;
        Rect rect = g->screenRect();
        auto clip = g->screenClip();
        // A one-line text is not wrapped and may be wider than its rectangle, so its clip is
        // narrowed to the overlap of the two. A rectangle from x 0 to 100 under a clip from 40 to
        // 200 leaves 40 to 100.
        if (auto* text = dynamic_cast<Text*>(g); text && text->oneLine) {
            const Rect& c = clip ? *clip : rect;
            float x0 = std::max(c.x, rect.x), y0 = std::max(c.y, rect.y);
            float x1 = std::min(c.xMax(), rect.xMax()), y1 = std::min(c.yMax(), rect.yMax());
            // Rectangles that do not meet would give a negative size; held at 0, they are dropped
            // by the next test.
            clip = Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        }
        // No clip at all means the widget is drawn unclipped, whereas an empty clip means nothing
        // of it can show.
        if (clip && (clip->width <= 0 || clip->height <= 0)) continue;
        renderer_.setClip(clip);
        if (auto* img = dynamic_cast<Image*>(g))
            paintImage(*img, rect, tint);
        else if (auto* raw = dynamic_cast<RawImage*>(g))
            paintRawImage(*raw, rect, tint);
        else if (auto* text = dynamic_cast<Text*>(g)) {
            Canvas* c = g->canvas();
            paintText(*text, rect, tint, c ? c->scaleFactor() : 1.0f);
        }
        // Cleared after each widget so that the clip does not carry over to whatever is drawn
        // next.
        renderer_.setClip(std::nullopt);
    }
}

void UiPainter::paintImage(const Image& image, const Rect& area, Color tint) {
    Rect rect = area;
    const Sprite* sprite = image.sprite().get();
    const Texture* tex = sprite ? sprite->texture().get() : nullptr;
    // The size tests guard the divisions below. The image shrinks along one axis and is centred: a
    // 2:1 sprite in a 100 by 100 rectangle becomes 100 by 50, moved up by 25.
    if (image.preserveAspect && sprite && sprite->size().x > 0 && sprite->size().y > 0 &&
        rect.width > 0 && rect.height > 0) {
        float aspect = sprite->size().x / sprite->size().y;
        if (rect.width / rect.height > aspect) {
            float w = rect.height * aspect;
            rect = Rect(rect.x + (rect.width - w) * 0.5f, rect.y, w, rect.height);
        } else {
            float h = rect.width / aspect;
            rect = Rect(rect.x, rect.y + (rect.height - h) * 0.5f, rect.width, h);
        }
    }
    Rect uv = spriteUv(sprite);
    // The fill amount counts only for the Filled type; a full fill needs no cutting and takes the
    // same short path.
    if (image.type != ImageType::Filled || image.fillAmount() >= 1.0f) {
        renderer_.drawImage(rect, tex, sprite && tex ? sprite->rect() : Rect(), tint);
        return;
    }
    std::vector<Vec2> pts, local;
    fillShape(image, rect, pts, local);
    std::vector<Vec2> uvs;
    uvs.reserve(local.size());
    // The fill's uv runs over the whole rectangle, so it is squeezed into the sprite's part of the
    // texture: 0.5 in a part starting at 0.25 and 0.5 wide becomes 0.5.
    for (Vec2 l : local) uvs.push_back({uv.x + l.x * uv.width, uv.y + l.y * uv.height});
    renderer_.drawTriangles(pts, uvs, tex, tint);
}

void UiPainter::fillShape(const Image& image, const Rect& rect, std::vector<Vec2>& points,
                          std::vector<Vec2>& uvs) {
    // The results replace whatever the vectors held, and a fill of 0 or an empty rectangle leaves
    // both empty.
    points.clear();
    uvs.clear();
    float f = clamp01(image.fillAmount());
    if (f <= 0 || rect.width <= 0 || rect.height <= 0) return;
    // The cut is made on the unit square and stretched over the rectangle, so a fill keeps its
    // shape whatever the rectangle's proportions.
    auto tri = [&](Vec2 a, Vec2 b, Vec2 c) {
        // Each corner goes into both lists, stretched in one and as it is in the other, so the
        // lists stay parallel with three entries per triangle.
        for (Vec2 u : {a, b, c}) {
            points.push_back({rect.x + u.x * rect.width, rect.y + u.y * rect.height});
            uvs.push_back(u);
        }
    };
    auto box = [&](Rect r) {
        Vec2 a{r.x, r.y}, b{r.xMax(), r.y}, c{r.xMax(), r.yMax()}, d{r.x, r.yMax()};
        tri(a, b, c);
        tri(a, c, d);
    };
    int origin = image.fillOrigin;
    switch (image.fillMethod) {
        case FillMethod::Horizontal:
            // Origin 1 grows from the far side, other values from the near one: at 0.25 it covers
            // x from 0.75 to 1.
            box(origin == 1 ? Rect(1 - f, 0, f, 1) : Rect(0, 0, f, 1));
            return;
        case FillMethod::Vertical:
            box(origin == 1 ? Rect(0, 1 - f, 1, f) : Rect(0, 0, 1, f));
            return;
        default:
            break;
    }
    // Radial fills: a fan around a centre, from the clockwise start angle `a` over `sweep`.
    Vec2 c;
    float a, sweep;
    const Rect unit(0, 0, 1, 1);
    const float x0 = 0, x1 = 1, y0 = 0, y1 = 1, cx = 0.5f, cy = 0.5f;
    // Wraps any origin into 0 to 3, negative ones too (-1 becomes 3), because it indexes the
    // tables below.
    origin = ((origin % 4) + 4) % 4;
    if (image.fillMethod == FillMethod::Radial90) {
        // Corners and start angles share one order and must change together. Origin 0 pivots at
        // (0, 0) and turns from 90 down to 0 degrees, which stays inside the square.
        static const float starts[] = {90, 0, -90, 180};
        const Vec2 corners[] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
        c = corners[origin];
        a = starts[origin];
        sweep = 90;
    } else if (image.fillMethod == FillMethod::Radial180) {
        static const float starts[] = {180, 90, 0, -90};
        const Vec2 mids[] = {{cx, y0}, {x0, cy}, {cx, y1}, {x1, cy}};
        c = mids[origin];
        a = starts[origin];
        sweep = 180;
    } else {
        static const float starts[] = {270, 0, 90, 180};
        c = {cx, cy};
        a = starts[origin];
        sweep = 360;
    }
    // Clockwise runs from a down to a - f*sweep; counter-clockwise from a - sweep upwards.
    float from = image.fillClockwise ? a - f * sweep : a - sweep;
    float to = image.fillClockwise ? a : a - sweep + f * sweep;
    std::vector<float> angles;
    const float step = 7.5f;
    // Stops short of the end, which is then added exactly once, so the fan closes at the precise
    // angle even when the range is no multiple of the step.
    for (float t = from; t < to; t += step) angles.push_back(t);
    angles.push_back(to);
    // The rectangle's corners must be fan points, or the fill would cut them off.
    for (Vec2 corner : {Vec2{x0, y0}, Vec2{x1, y0}, Vec2{x1, y1}, Vec2{x0, y1}}) {
        Vec2 d = corner - c;
        // A corner that is itself the pivot has no direction.
        if (d.sqrLength() < 1e-8f) continue;
        float deg = std::atan2(d.y, d.x) * kRad2Deg;
        // atan2 answers within -180 to 180, but the range can reach -360, so whole turns are
        // tried. Seen from (1, 0.5), corner (0, 1) lies at 153.4 degrees and is matched as -206.6.
        // The strict comparison leaves out the two ends, which are already in the list.
        for (float k = -720; k <= 720; k += 360)
            if (deg + k > from && deg + k < to) angles.push_back(deg + k);
    }
    // Corners were appended out of order, and the fan joins neighbouring angles.
    std::sort(angles.begin(), angles.end());
    for (size_t i = 0; i + 1 < angles.size(); ++i)
        tri(c, rayToEdge(c, angles[i], unit), rayToEdge(c, angles[i + 1], unit));
}

void UiPainter::paintRawImage(const RawImage& image, const Rect& rect, Color tint) {
    const Texture* tex = image.texture().get();
    // The shown part stays inside the texture; tiling beyond it is not drawn.
    Rect uv = image.uvRect;
    // A uv rectangle from -0.5 to 0.5 shows 0 to 0.5, stretched over the full widget, since the
    // screen rectangle is left unchanged.
    float u0 = clamp01(uv.x), v0 = clamp01(uv.y);
    float u1 = clamp01(uv.xMax()), v1 = clamp01(uv.yMax());
    renderer_.drawImage(rect, tex, pixelRegion(tex, Rect(u0, v0, u1 - u0, v1 - v0)), tint);
}

void UiPainter::paintText(const Text& text, const Rect& rect, Color tint, float scale) {
    std::string shown = text.plainText();
    if (shown.empty()) return;
    // Rasterised at screen size, not stretched later: font size 14 at scale 1.5 asks for 21
    // pixels.
    int px = static_cast<int>(std::lround(static_cast<float>(text.fontSize) * scale));
    if (px <= 0) return;
    // The split relies on the alignment values running row by row, three to a row: 5 is column 2,
    // row 1, so middle right.
    int col = static_cast<int>(text.alignment) % 3;  // left, centre, right
    int row = static_cast<int>(text.alignment) / 3;  // upper, middle, lower
    auto align = col == 0   ? TextCache::Align::Left
                 : col == 1 ? TextCache::Align::Center
                            : TextCache::Align::Right;
    // Rounded down so that the wrap width does not exceed the rectangle. One-line text passes 0.
    int wrap = text.oneLine ? 0 : static_cast<int>(std::floor(rect.width));
    auto image = texts_.get(shown, text.font, px, wrap > 0 ? wrap : 0, align);
    if (!image) return;
    float w = static_cast<float>(image->width()), h = static_cast<float>(image->height());
    float x = col == 0 ? rect.x : col == 1 ? rect.x + (rect.width - w) * 0.5f : rect.xMax() - w;
    // Overrides the alignment: 150 pixels of text in a rectangle from 0 to 100 start at -50, and
    // the clip set in paint hides the beginning.
    if (text.oneLine && w > rect.width) x = rect.xMax() - w;  // the end, where typing goes
    float y = row == 0 ? rect.yMax() - h : row == 1 ? rect.y + (rect.height - h) * 0.5f : rect.y;
    // Whole-pixel positions and equal source and target sizes map each texel to one pixel, which
    // keeps the glyphs sharp.
    renderer_.drawImage(Rect(std::round(x), std::round(y), w, h), image.get(), Rect(0, 0, w, h),
                        tint);
}

}  // namespace engine
