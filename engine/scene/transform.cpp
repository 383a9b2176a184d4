#include "engine/scene/transform.hpp"

#include <algorithm>

#include "engine/scene/game_object.hpp"
#include "engine/scene/world.hpp"

namespace engine {
namespace {
float safeDiv(float a, float b) {
    return std::fabs(b) < 1e-12f ? 0.0f : a / b;
}
Vec3 normalizeEuler(Vec3 e) {
    return {repeatAngle(e.x), repeatAngle(e.y), repeatAngle(e.z)};
}
}  // namespace

void Transform::noteEdit() {
    if (World* w = owner_ ? owner_->world() : nullptr) w->noteTransformEdit();
}

void Transform::moved() {
    noteEdit();
    markStale();
}

void Transform::markStale() {
    if (stale_) return;  // everything below is stale already
    stale_ = true;
    for (Transform* c : children_) c->markStale();
}

void Transform::recompute() const {
    if (parent_) parent_->refresh();
    // Each figure is worked out as it always was, from the chain's own values, so that a
    // cached one reads bit for bit what a fresh walk would.
    Cached c;
    c.position = parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
    c.rotation = localRotation_;
    c.scale = localScale_;
    float z = 0;
    for (const Transform* t = this; t; t = t->parent_) {
        if (t != this) {
            c.rotation = t->localRotation_ * c.rotation;
            c.scale = Vec3::scale(c.scale, t->localScale_);
        }
        c.flat = c.flat && t->localEuler_.x == 0 && t->localEuler_.y == 0;
        z += t->localEuler_.z;
    }
    c.euler = c.flat ? Vec3{0, 0, repeatAngle(z)} : c.rotation.toEuler();
    const GameObject* go = owner_;
    c.active = go && go->activeSelf() &&
               (parent_ ? parent_->cached_.active : go->home() != ObjectHome::Template);
    cached_ = c;
    stale_ = false;
}

void Transform::setLocalEuler(Vec3 e) {
    localEuler_ = e;
    localRotation_ = Quat::euler(e);
    moved();
}

void Transform::setLocalEulerAngles(Vec3 e) {
    setLocalEuler(normalizeEuler(e));
}

bool Transform::chainIsFlat() const {
    refresh();
    return cached_.flat;
}

Vec3 Transform::position() const {
    refresh();
    return cached_.position;
}

void Transform::setPosition(Vec3 p) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
    moved();
}

Quat Transform::rotation() const {
    refresh();
    return cached_.rotation;
}

Vec3 Transform::eulerAngles() const {
    refresh();
    return cached_.euler;
}

void Transform::setEulerAngles(Vec3 e) {
    if (!parent_) {
        setLocalEulerAngles(e);
        return;
    }
    // The parent's angle is taken off so that the sum in eulerAngles comes back to the request: 10
    // wanted under a parent at 30 stores -20, wrapped to 340.
    if (e.x == 0 && e.y == 0 && parent_->chainIsFlat()) {
        setLocalEulerAngles({0, 0, e.z - parent_->eulerAngles().z});
        return;
    }
    setRotation(Quat::euler(e));
}

void Transform::setPlanarPose(Vec2 p, float zDegrees) {
    if (parent_ || localEuler_.x != 0 || localEuler_.y != 0) {
        setPosition({p.x, p.y, position().z});
        Vec3 e = eulerAngles();
        setEulerAngles({e.x, e.y, zDegrees});
        return;
    }
    // A root lying flat, as most bodies are: its cache is what recompute would make of it, so
    // it is filled in here rather than worked out again at the next read.
    bool fresh = !stale_;
    localPosition_ = {p.x, p.y, localPosition_.z};
    setLocalEuler({0, 0, repeatAngle(zDegrees)});
    if (!fresh) return;
    cached_.position = localPosition_;
    cached_.rotation = localRotation_;
    cached_.scale = localScale_;
    cached_.euler = {0, 0, repeatAngle(0.0f + localEuler_.z)};
    cached_.flat = true;
    stale_ = false;
}

void Transform::setRotation(const Quat& q) {
    Quat local = parent_ ? parent_->rotation().inverse() * q : q;
    setLocalEuler(local.toEuler());
}

Vec3 Transform::lossyScale() const {
    refresh();
    return cached_.scale;
}

Vec3 Transform::transformPoint(Vec3 local) const {
    Vec3 p = localPosition_ + localRotation_.rotate(Vec3::scale(local, localScale_));
    return parent_ ? parent_->transformPoint(p) : p;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    Vec3 p = parent_ ? parent_->inverseTransformPoint(world) : world;
    Vec3 r = localRotation_.inverse().rotate(p - localPosition_);
    return {safeDiv(r.x, localScale_.x), safeDiv(r.y, localScale_.y), safeDiv(r.z, localScale_.z)};
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

void Transform::detach() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
    moved();
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    // A parent from its own subtree would close a loop, and walks up parent_ would then never end.
    if (parent == this || (parent && parent->isChildOf(this))) return;
    bool wasActive = owner_->activeInHierarchy();
    place(parent, worldPositionStays);
    // Moving into or out of an inactive branch enables or disables like setActive does.
    World* world = owner_->world();
    if (!world || owner_->worldSeq() == 0) return;  // still being built
    bool nowActive = owner_->activeInHierarchy();
    if (nowActive && !wasActive)
        world->activateTree(owner_);
    else if (wasActive && !nowActive)
        world->deactivateTree(owner_);
}

void Transform::place(Transform* parent, bool worldPositionStays) {
    Vec3 pos = position();
    Vec3 euler = eulerAngles();
    Quat rot = rotation();
    Vec3 scale = lossyScale();
    bool flat = chainIsFlat();
    detach();
    parent_ = parent;
    moved();
    if (parent) parent->children_.push_back(this);
    if (worldPositionStays) {
        setPosition(pos);
        if (flat)
            setEulerAngles(euler);
        else
            setRotation(rot);
        Vec3 ps = parent ? parent->lossyScale() : Vec3{1, 1, 1};
        localScale_ = {safeDiv(scale.x, ps.x), safeDiv(scale.y, ps.y), safeDiv(scale.z, ps.z)};
        moved();
    }
}

Transform* Transform::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    // Removing first makes index the final place: moving A to 1 in A, B, C leaves B, C and then
    // gives B, A, C.
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

void Transform::setAsLastSibling() {
    setSiblingIndex(1 << 30);
}

bool Transform::isChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

Transform* Transform::find(const std::string& path) const {
    const Transform* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_) {
            GameObject* go = c->gameObject();
            if (go->isAlive() && go->name() == part) {
                next = c;
                break;
            }
        }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

}  // namespace engine
