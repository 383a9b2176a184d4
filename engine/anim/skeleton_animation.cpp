/*
 * Plays one named animation at a time from a shared skeleton description and draws the resulting
 * pose. update() only advances the clock and reports completions, while pose() turns that clock
 * into bone transforms, shown attachments and tints each time draw(), boneWorld() or slotWorld()
 * asks. These methods do nothing until initialize() has set `valid_`, because it also picks the
 * skin and sizes the buffers that pose() and draw() index without further checks. Placement runs
 * from attachment to bone, to skeleton space, then through the object's scale, rotation and
 * position.
 */
#include "engine/anim/skeleton_animation.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/debug_log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/world.hpp"

namespace engine {

ENGINE_COMPONENT(SkeletonAnimation) {
    type.field("skeletonData", &SkeletonAnimation::skeletonData)
        .field("animationName", &SkeletonAnimation::animationName)
        .field("loop", &SkeletonAnimation::loop)
        .field("initialSkinName", &SkeletonAnimation::initialSkinName)
        .field("timeScale", &SkeletonAnimation::timeScale)
        .field("onComplete", &SkeletonAnimation::onComplete)
        .field("sortingOrder", &SkeletonAnimation::sortingOrder)
        .field("color", &SkeletonAnimation::color)
        .op("setAnimationName", &SkeletonAnimation::setAnimationName)
        .op("setSkin", [](SkeletonAnimation& s, const nlohmann::json& j) {
            s.setSkin(operationArgument<std::string>(j));
        });
}

void SkeletonAnimation::awake() {
    initialize(false);
}

void SkeletonAnimation::onEnable() {
    if (World* w = world()) w->service<DrawList>().add(*this, *this, &sortingOrder);
}

void SkeletonAnimation::onDisable() {
    if (World* w = world()) w->service<DrawList>().remove(*this, sortingOrder);
}

void SkeletonAnimation::initialize(bool overwrite) {
    if (valid_ && !overwrite) return;
    // Cleared before the data check, so rebuilding without skeleton data leaves the component
    // inert instead of half built on the old buffers.
    valid_ = false;
    current_.clear();
    time_ = 0;
    doneOnce_ = false;
    skin_.clear();
    if (!skeletonData) {
        world()->log().warning("skeleton on " + gameObject()->name() + " has no skeleton data");
        return;
    }
    valid_ = true;
    if (skeletonData->hasSkin(initialSkinName)) {
        skin_ = initialSkinName;
    } else {
        world()->log().warning("skeleton " + skeletonData->name + " has no skin " +
                               initialSkinName);
        skin_ = "default";
    }
    // skinIndex gives -1 for an unknown name; clamping it to 0 selects the default skin, which
    // parsing puts first.
    skinIndex_ = std::max(0, skeletonData->skinIndex(skin_));
    local_.resize(skeletonData->bones.size());
    world_.resize(skeletonData->bones.size());
    shown_.resize(skeletonData->slots.size());
    tint_.resize(skeletonData->slots.size());
    // A slot draws at most one quad of two triangles, so six vertices each is the upper bound: 10
    // slots need 60. draw() writes by index and relies on this size.
    vertices_.resize(skeletonData->slots.size() * 6);
    // Has to come after `valid_` is set, since setAnimation refuses to work before that.
    if (!animationName.empty()) setAnimation(animationName, loop);
}

// Naming the animation that is already playing restarts it from 0. An unknown name changes
// nothing, so the current animation plays on.
bool SkeletonAnimation::setAnimation(const std::string& name, bool looping) {
    if (!valid_) return false;
    if (!skeletonData->hasAnimation(name)) {
        world()->log().warning("skeleton " + skeletonData->name + " has no animation " + name);
        return false;
    }
    current_ = name;
    currentLoop_ = looping;
    time_ = 0;
    doneOnce_ = false;
    return true;
}

void SkeletonAnimation::setAnimationName(const std::string& name) {
    // Stored even when nothing is built yet, so that a later initialize() starts this animation.
    animationName = name;
    if (!valid_) return;
    if (name.empty())
        clearAnimation();
    else
        setAnimation(name, loop);
}

// Changes neither the animation time nor `initialSkinName`, so initialize(true) goes back to the
// skin in that field.
bool SkeletonAnimation::setSkin(const std::string& name) {
    if (!valid_) return false;
    if (!skeletonData->hasSkin(name)) {
        world()->log().warning("skeleton " + skeletonData->name + " has no skin " + name);
        return false;
    }
    skin_ = name;
    skinIndex_ = std::max(0, skeletonData->skinIndex(name));
    return true;
}

void SkeletonAnimation::clearAnimation() {
    current_.clear();
    time_ = 0;
    doneOnce_ = false;
}

int SkeletonAnimation::addCompleteListener(CompleteListener fn) {
    listeners_.emplace_back(nextListener_, std::move(fn));
    return nextListener_++;
}

void SkeletonAnimation::removeCompleteListener(int id) {
    std::erase_if(listeners_, [id](const auto& p) { return p.first == id; });
}

// Callbacks may switch animation, edit the listener list or destroy this component, so the name
// and the list are copied up front and `self` is tested after each call before a member is touched
// again.
void SkeletonAnimation::completed() {
    std::string name = current_;
    Ref<Component> self(this);
    auto listeners = listeners_;
    for (auto& [_, fn] : listeners) {
        if (fn) fn(name);
        if (!self) return;
    }
    if (!onComplete.op.empty()) {
        // The argument is set on a copy, which leaves the configured call unchanged and keeps it
        // alive if invoking it destroys this component.
        BoundCall call = onComplete;
        call.arg = name;
        call.invoke();
    }
}

void SkeletonAnimation::update() {
    const World* w = world();
    if (!valid_ || current_.empty() || !w) return;
    const std::string playing = current_;
    float duration = skeletonData->duration(current_);
    float before = time_;
    // The time is never wrapped here: lap counting needs the running total, and pose() folds it
    // into the animation's length.
    time_ += w->clock().deltaTime * timeScale;
    if (currentLoop_) {
        // Each loop's end is a completion; a zero-length loop completes every frame.
        // Lap counts are capped before the cast, so a tiny duration cannot overflow it.
        auto lap = [duration](float t) { return std::min(std::floor(t / duration), 1e9f); };
        // Laps are the whole durations crossed this frame. With a duration of 2, going from 1.5 to
        // 4.1 gives floor(2.05) - floor(0.75) = 2 completions. Time running backwards gives zero
        // or a negative count, and the loop below then does not run.
        long laps = duration > 0 ? static_cast<long>(lap(time_)) - static_cast<long>(lap(before))
                                 : (time_ > before ? 1 : 0);
        Ref<Component> self(this);
        // `self` is tested before `current_`, because a callback may have destroyed the component
        // and with it that string.
        for (long i = 0; i < std::min(laps, 100L) && self && current_ == playing; ++i) completed();
    } else if (!doneOnce_ && time_ >= duration) {
        // Set before the callbacks run: one of them may start a new animation, which resets this
        // flag, and setting it afterwards would stop the new one from ever completing.
        doneOnce_ = true;
        completed();
    }
}

}  // namespace engine

namespace engine {
namespace {
// A timeline's keys around time t: the value eases linearly from keys[i - 1] to keys[i], or
// holds keys[i - 1] when that one is stepped. Before the first key the first holds.
struct Between {
    const SkeletonData::Key* from;
    const SkeletonData::Key* to;
    // Fraction of the way from `from` to `to`. A held value uses the same key twice with 0, so
    // callers can ease without a special case.
    float t;
};
// Needs at least one key, in time order. The search finds the first key strictly later than t:
// with keys at 0, 1 and 3 and t = 1.5, it returns the keys at 1 and 3 and the fraction 0.25. When
// two keys share a time, the later one in the list takes over at that instant.
Between between(const std::vector<SkeletonData::Key>& keys, float t) {
    auto it = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float v, const SkeletonData::Key& k) { return v < k.time; });
    if (it == keys.begin()) return {&keys.front(), &keys.front(), 0};
    if (it == keys.end()) return {&keys.back(), &keys.back(), 0};
    const SkeletonData::Key& a = *(it - 1);
    const SkeletonData::Key& b = *it;
    float span = b.time - a.time;
    if (a.stepped || !(span > 0)) return {&a, &a, 0};
    return {&a, &b, (t - a.time) / span};
}
float ease(float a, float b, float t) {
    return a + (b - a) * t;
}
}  // namespace

// Starts again from the set-up pose on each call, so timeline values never accumulate between
// frames and calling it twice in a frame gives the same result.
void SkeletonAnimation::pose() {
    const SkeletonData& d = *skeletonData;
    for (size_t i = 0; i < d.bones.size(); ++i) {
        const auto& b = d.bones[i];
        local_[i] = {b.x, b.y, b.rotation, b.scaleX, b.scaleY};
    }
    for (size_t i = 0; i < d.slots.size(); ++i) {
        shown_[i] = d.slots[i].attachment;
        tint_[i] = d.slots[i].color;
    }
    if (const SkeletonData::Animation* anim = current_.empty() ? nullptr : d.animation(current_)) {
        // A looping animation of length 2 at time 5.5 is posed at 1.5; a one-shot stays on its end
        // pose however long the clock runs on.
        float t = time_;
        if (anim->duration > 0)
            t = currentLoop_ ? std::fmod(t, anim->duration) : std::min(t, anim->duration);
        for (const auto& line : anim->timelines) {
            if (line.keys.empty()) continue;
            Between k = between(line.keys, t);
            using P = SkeletonData::Property;
            switch (line.property) {
                case P::Rotate:
                    // Rotation and translation keys are offsets from the set-up pose, and scale
                    // keys are factors on it. A bone set up at 10 degrees, halfway between keys 30
                    // and 60, ends at 55.
                    local_[line.target].rotation += ease(k.from->a, k.to->a, k.t);
                    break;
                case P::Translate:
                    local_[line.target].x += ease(k.from->a, k.to->a, k.t);
                    local_[line.target].y += ease(k.from->b, k.to->b, k.t);
                    break;
                case P::Scale:
                    local_[line.target].scaleX *= ease(k.from->a, k.to->a, k.t);
                    local_[line.target].scaleY *= ease(k.from->b, k.to->b, k.t);
                    break;
                case P::Attachment:
                    // Before its first key the slot keeps its set-up attachment.
                    if (t >= line.keys.front().time)
                        shown_[line.target] = static_cast<int>(k.from->a);
                    break;
                case P::Color: {
                    const Color& a = k.from->color;
                    const Color& b = k.to->color;
                    // Unlike the bone properties, a colour key replaces the slot's set-up tint
                    // instead of combining with it.
                    tint_[line.target] = {ease(a.r, b.r, k.t), ease(a.g, b.g, k.t),
                                          ease(a.b, b.b, k.t), ease(a.a, b.a, k.t)};
                    break;
                }
            }
        }
    }
    // Parents come before their children in the data, so one pass places every bone.
    for (size_t i = 0; i < d.bones.size(); ++i) {
        const BonePose& p = local_[i];
        float r = p.rotation * kDeg2Rad, c = std::cos(r), s = std::sin(r);
        // Scales first, then turns, then moves. At 90 degrees with scaleX 2, the point (1, 0)
        // lands at (0, 2) before the offset is added.
        Affine m{c * p.scaleX, -s * p.scaleY, s * p.scaleX, c * p.scaleY, p.x, p.y};
        int parent = d.bones[i].parent;
        if (parent < 0) {
            world_[i] = m;
            continue;
        }
        const Affine& q = world_[parent];
        // Parent times child, so the child inherits the parent's turn and scale. With a parent at
        // (10, 0) turned 90 degrees, a child at x = 5 is placed at (10, 5).
        world_[i] = {q.a * m.a + q.b * m.c,          q.a * m.b + q.b * m.d,
                     q.c * m.a + q.d * m.c,          q.c * m.b + q.d * m.d,
                     q.a * m.tx + q.b * m.ty + q.tx, q.c * m.tx + q.d * m.ty + q.ty};
    }
}

bool SkeletonAnimation::boneWorld(const std::string& bone, Vec2& position, float& degrees) {
    if (!valid_) return false;
    const auto& bones = skeletonData->bones;
    auto it = std::find_if(bones.begin(), bones.end(),
                           [&](const SkeletonData::Bone& b) { return b.name == bone; });
    if (it == bones.end()) return false;
    // Posed here because draw() may not have run since the last update. Both outputs are left
    // untouched when the bone is not found.
    pose();
    const Affine& m = world_[it - bones.begin()];
    const Transform& t = transform();
    Vec3 s = t.lossyScale();
    float r = t.eulerAngles().z * kDeg2Rad, c = std::cos(r), sn = std::sin(r);
    Vec2 p{m.tx * s.x, m.ty * s.y};
    position = t.position().xy() + Vec2{p.x * c - p.y * sn, p.x * sn + p.y * c};
    // The angle is that of the bone's x axis after the object's scale, so mirroring shows up in
    // it: an unturned bone under an x scale of -1 reads 180 degrees, before the object's own
    // rotation is added.
    degrees = std::atan2(m.c * s.y, m.a * s.x) * kRad2Deg + t.eulerAngles().z;
    return true;
}

// The returned sprite belongs to the skeleton data, so the pointer must not outlive it. The
// outputs are written only when a sprite is returned.
const Sprite* SkeletonAnimation::slotWorld(const std::string& slot, Vec2& middle, Color& tint) {
    if (!valid_) return nullptr;
    const SkeletonData& d = *skeletonData;
    auto it = std::find_if(d.slots.begin(), d.slots.end(),
                           [&](const SkeletonData::Slot& s) { return s.name == slot; });
    if (it == d.slots.end()) return nullptr;
    int i = static_cast<int>(it - d.slots.begin());
    pose();
    const SkeletonData::Attachment* a = d.attachment(skinIndex_, i, shown_[i]);
    if (!a || !a->image) return nullptr;
    Vec2 size = a->image->size(), pivot = a->image->pivot();
    // Offset from the pivot to the sprite's middle. A 2 by 4 sprite with pivot (0.5, 0) has its
    // middle at (0, 2), before the attachment's rotation and position apply.
    Vec2 q{(0.5f - pivot.x) * size.x * a->scaleX, (0.5f - pivot.y) * size.y * a->scaleY};
    float ar = a->rotation * kDeg2Rad, ac = std::cos(ar), as = std::sin(ar);
    Vec2 p = world_[it->bone].apply({a->x + q.x * ac - q.y * as, a->y + q.x * as + q.y * ac});
    const Transform& t = transform();
    Vec3 s = t.lossyScale();
    float r = t.eulerAngles().z * kDeg2Rad, c = std::cos(r), sn = std::sin(r);
    p = {p.x * s.x, p.y * s.y};
    middle = t.position().xy() + Vec2{p.x * c - p.y * sn, p.x * sn + p.y * c};
    tint = {tint_[i].r * color.r, tint_[i].g * color.g, tint_[i].b * color.b, tint_[i].a * color.a};
    return a->image.get();
}

void SkeletonAnimation::draw(Renderer& renderer, const Camera& camera) {
    if (!valid_ || skeletonData->slots.empty() || color.a <= 0) return;
    pose();
    const SkeletonData& d = *skeletonData;
    const Transform& t = transform();
    Vec3 s = t.lossyScale();
    float r = t.eulerAngles().z * kDeg2Rad, oc = std::cos(r), os = std::sin(r);
    float ppu = camera.pixelsPerUnit();
    Vec2 origin = camera.worldToScreenPoint(t.position()).xy();
    // Skeleton space to screen pixels: scale, turn, then place.
    auto toScreen = [&](Vec2 p) {
        Vec2 q{p.x * s.x, p.y * s.y};
        return origin + Vec2{q.x * oc - q.y * os, q.x * os + q.y * oc} * ppu;
    };
    // Two triangles that share the diagonal from corner 0 to corner 2.
    const int order[6] = {0, 1, 2, 0, 2, 3};
    size_t n = 0;
    const Texture* batch = nullptr;
    for (size_t i = 0; i < d.slots.size(); ++i) {
        const SkeletonData::Attachment* a =
            d.attachment(skinIndex_, static_cast<int>(i), shown_[i]);
        if (!a || !a->image) continue;
        const Sprite& sp = *a->image;
        const Texture* tex = sp.texture().get();
        if (!tex || tex->width() <= 0 || tex->height() <= 0) continue;
        Color c{tint_[i].r * color.r, tint_[i].g * color.g, tint_[i].b * color.b,
                tint_[i].a * color.a};
        // Skipped before the batch test, so an invisible slot does not split a batch.
        if (c.a <= 0) continue;
        // Slots are drawn in list order, later ones on top, so quads are merged only while
        // neighbours share a texture. Slots using textures A, A, B, A take three calls of 12, 6
        // and 6 vertices.
        if (tex != batch && n > 0) {
            renderer.drawVertices(vertices_.data(), n, batch);
            n = 0;
        }
        batch = tex;
        Vec2 size = sp.size(), pivot = sp.pivot();
        float ar = a->rotation * kDeg2Rad, ac = std::cos(ar), as = std::sin(ar);
        const Affine& bone = world_[d.slots[i].bone];
        // Corners as fractions of the sprite's size, measured from its pivot, in the same order as
        // `uvs` below.
        Vec2 corners[4] = {{-pivot.x, -pivot.y},
                           {1 - pivot.x, -pivot.y},
                           {1 - pivot.x, 1 - pivot.y},
                           {-pivot.x, 1 - pivot.y}};
        const Rect& rc = sp.rect();
        float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
        // The sprite's pixel rectangle divided by the texture size: a left edge at 64 in a texture
        // 256 wide gives u = 0.25.
        Vec2 uvs[4] = {{rc.x / tw, rc.y / th},
                       {rc.xMax() / tw, rc.y / th},
                       {rc.xMax() / tw, rc.yMax() / th},
                       {rc.x / tw, rc.yMax() / th}};
        Vec2 screen[4];
        for (int k = 0; k < 4; ++k) {
            Vec2 q{corners[k].x * size.x * a->scaleX, corners[k].y * size.y * a->scaleY};
            Vec2 inBone{a->x + q.x * ac - q.y * as, a->y + q.x * as + q.y * ac};
            screen[k] = toScreen(bone.apply(inBone));
        }
        for (int k : order) vertices_[n++] = {screen[k], c, uvs[k]};
    }
    // The loop flushes only on a texture change, so the last batch is still waiting here.
    if (n > 0) renderer.drawVertices(vertices_.data(), n, batch);
}

}  // namespace engine
