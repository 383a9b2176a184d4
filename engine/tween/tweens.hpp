#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/transform.hpp"
#include "engine/tween/path_tween.hpp"
#include "engine/tween/sequence.hpp"
#include "engine/tween/text_tween.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/tween/value_tween.hpp"

namespace engine {

// Makes tweens and hands them to the TweenManager of their target's world; they play at once.
// Transform tweens have the transform's object as their target. A missing transform, or a
// target outside any world, gives a tween that is already dead, so chained settings stay
// harmless.
class Tweens {
  public:
    static TweenPtr move(Transform* t, Vec3 to, float duration);
    static TweenPtr localMove(Transform* t, Vec3 to, float duration);
    // One world axis; the other two are read live at every update.
    static TweenPtr moveX(Transform* t, float to, float duration);
    static TweenPtr moveY(Transform* t, float to, float duration);
    static TweenPtr moveZ(Transform* t, float to, float duration);
    static TweenPtr localMoveX(Transform* t, float to, float duration);
    static TweenPtr localMoveY(Transform* t, float to, float duration);
    // Euler angles tweened numerically from the current ones to these, never the short way.
    static TweenPtr rotate(Transform* t, Vec3 euler, float duration);
    static TweenPtr localRotate(Transform* t, Vec3 euler, float duration);
    static TweenPtr scale(Transform* t, Vec3 to, float duration);
    static TweenPtr scale(Transform* t, float to, float duration);
    static TweenPtr path(Transform* t, std::vector<Vec3> waypoints, float duration,
                         bool local = false);

    // Any value through a getter and a setter; `target` owns them (the tween dies with it).
    static TweenPtr to(Object* target, std::function<float()> get,
                       std::function<void(const float&)> set, float end, float duration);
    static TweenPtr to(Object* target, std::function<Vec2()> get,
                       std::function<void(const Vec2&)> set, Vec2 end, float duration);
    static TweenPtr to(Object* target, std::function<Vec3()> get,
                       std::function<void(const Vec3&)> set, Vec3 end, float duration);
    static TweenPtr to(Object* target, std::function<Color()> get,
                       std::function<void(const Color&)> set, Color end, float duration);
    // An alpha (or any 0..1 value) through its accessors.
    static TweenPtr fade(Object* target, std::function<float()> get,
                         std::function<void(const float&)> set, float end, float duration);
    // A text turning into `to`; with `scramble`, unreached characters show random digits.
    static TweenPtr text(Object* target, std::function<void(const std::string&)> set,
                         const std::string& from, const std::string& to, float duration,
                         bool scramble = true);
    static TweenPtr number(Object* target, std::function<void(const std::string&)> set, long to,
                           float duration);

    static SequencePtr sequence(Object* target);
    // A sequence without a target, run by the world's manager.
    static SequencePtr sequence(World& world);
    // Calls `fn` after `delay` seconds.
    static TweenPtr delayedCall(Object* target, float delay, std::function<void()> fn);

    static int kill(Object* target, bool complete = false);

    // Registers a tween made by hand with its target's manager (see above).
    template <class T>
    static std::shared_ptr<T> track(std::shared_ptr<T> t) {
        if (TweenManager* m = TweenManager::of(t->target()))
            m->add(t);
        else
            t->kill();
        return t;
    }

  private:
    static TweenPtr dead();
    static TweenPtr vec3(Transform* t, Vec3 to, float duration, Vec3 (Transform::*get)() const,
                         void (Transform::*set)(Vec3));
    static TweenPtr axis(Transform* t, int axis, bool local, float to, float duration);
};

}  // namespace engine
