#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/object.hpp"

namespace engine {

class GameObject;

// Position (metres), rotation (Euler degrees, each stored in [0, 360)) and scale, with a
// parent and ordered children. Sibling order is also the UI's draw order. The world placement
// (and whether the chain up is active) is worked out once after a change anywhere up the chain
// and kept until the next, so reading it costs the same at any depth.
class Transform : public Object {
  public:
    explicit Transform(GameObject* owner) : owner_(owner) {}

    GameObject* gameObject() const { return owner_; }

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        moved();
    }
    Vec3 position() const;
    void setPosition(Vec3 p);

    Vec3 localEulerAngles() const { return localEuler_; }
    void setLocalEulerAngles(Vec3 e);
    Vec3 eulerAngles() const;
    void setEulerAngles(Vec3 e);
    // World x and y with the z angle, keeping z and the x and y angles: a 2D body's pose after
    // a physics step.
    void setPlanarPose(Vec2 position, float zDegrees);
    Quat localRotation() const { return localRotation_; }
    Quat rotation() const;
    void setRotation(const Quat& q);

    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        moved();
    }
    Vec3 lossyScale() const;

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation().rotate(local); }
    Vec3 right() const { return transformDirection({1, 0, 0}); }
    Vec3 up() const { return transformDirection({0, 1, 0}); }
    Vec3 forward() const { return transformDirection({0, 0, 1}); }
    void translate(Vec3 d) { setPosition(position() + d); }
    void rotate(Vec3 eulerDelta) { setLocalEulerAngles(localEuler_ + eulerDelta); }

    Transform* parent() const { return parent_; }
    Transform* root();
    // Appends as the last child; keeps the world placement unless told otherwise.
    void setParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // Direct child by name, or a path "a/b" below this transform; inactive objects included.
    Transform* find(const std::string& path) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling();
    void setAsFirstSibling() { setSiblingIndex(0); }
    bool isChildOf(const Transform* other) const;

  private:
    friend class GameObject;
    friend class World;
    void place(Transform* parent, bool worldPositionStays);
    bool chainIsFlat() const;  // no x or y rotation anywhere up the chain
    void detach();
    void setLocalEuler(Vec3 e);
    // A placement or parent changed here: this and everything below is worked out afresh, and
    // the object's world counts the edit.
    void moved();
    void noteEdit();
    // Something the cache holds changed up the chain (placement, parent, or activity).
    void markStale();
    // Brings the cache up to date: the parent's first, so a fresh transform never sits under a
    // stale one and markStale can stop at the first stale transform it meets.
    void refresh() const {
        if (stale_) recompute();
    }
    void recompute() const;
    // Every object up the chain active and the root not a template (what is alive is not
    // asked here).
    bool activeChain() const {
        refresh();
        return cached_.active;
    }

    GameObject* owner_;
    Vec3 localPosition_{};
    Vec3 localEuler_{};
    Vec3 localScale_{1, 1, 1};
    Quat localRotation_{};  // of localEuler_, kept in step with it
    Transform* parent_ = nullptr;
    struct Cached {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
        Vec3 euler;
        bool flat = true;
        bool active = true;
    };
    mutable Cached cached_;
    mutable bool stale_ = true;
    std::vector<Transform*> children_;
};

}  // namespace engine
