/*
 * Builds sprites from an image path, from a region of a texture, or from a bare size. load() looks
 * in the world's AssetCache first and files a new sprite there only after its texture has loaded,
 * so a path that failed is tried again on the next call.
 */
#include "engine/render/sprite.hpp"

#include <algorithm>

#include "engine/scene/asset_cache.hpp"
#include "engine/scene/world.hpp"

namespace engine {

std::shared_ptr<Sprite> Sprite::load(World& world, const std::string& path) {
    auto& c = world.service<AssetCache<std::shared_ptr<Sprite>>>();
    if (auto* found = c.find(path)) return *found;
    auto tex = Texture::load(world, path);
    if (!tex) return nullptr;
    auto s = create(
        tex, Rect(0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())));
    auto slash = path.find_last_of('/');
    s->setName(slash == std::string::npos ? path : path.substr(slash + 1));
    c.put(path, s);
    return s;
}

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture> texture, Rect region, Vec2 pivot,
                                       float pixelsPerUnit) {
    auto s = std::make_shared<Sprite>();
    // The negated test catches NaN as well as zero and negative values, none of which may reach
    // the divisions below.
    if (!(pixelsPerUnit > 0)) pixelsPerUnit = kDefaultPixelsPerUnit;
    if (texture) {
        float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
        // The far edges are clamped from x0 and y0 upwards, so the size cannot turn negative: on a
        // texture 64 pixels wide, x 50 with width 30 keeps 14 pixels, and x 80 keeps 0.
        float x0 = std::clamp(region.x, 0.0f, tw), y0 = std::clamp(region.y, 0.0f, th);
        float x1 = std::clamp(region.xMax(), x0, tw), y1 = std::clamp(region.yMax(), y0, th);
        region = Rect(x0, y0, x1 - x0, y1 - y0);
        s->name_ = texture->name();
    }
    s->texture_ = std::move(texture);
    s->rect_ = region;
    s->pivot_ = pivot;
    s->pixelsPerUnit_ = pixelsPerUnit;
    s->size_ = {region.width / pixelsPerUnit, region.height / pixelsPerUnit};
    return s;
}

std::shared_ptr<Sprite> Sprite::blank(Vec2 worldSize) {
    auto s = std::make_shared<Sprite>();
    s->size_ = worldSize;
    s->rect_ = Rect(0, 0, worldSize.x * s->pixelsPerUnit_, worldSize.y * s->pixelsPerUnit_);
    return s;
}

}  // namespace engine
