/*
 * Builds the concrete tweens and registers them through track(), which finds the manager from the
 * tween's target and kills the tween if there is none. Transform factories funnel into vec3() or
 * axis(), which wrap getters and setters in lambdas. Start values are not read here but at the
 * first update, so a tween with a delay starts from where things stand when it ends.
 */
#include "engine/tween/tweens.hpp"

#include "engine/scene/game_object.hpp"

namespace engine {

TweenPtr Tweens::dead() {
    // The empty getter and setter are never called, since a plain kill() does not render. It must
    // be a shared pointer because kill() calls shared_from_this().
    auto t = std::make_shared<ValueTween<float>>(nullptr, nullptr, nullptr, nullptr, 0.0f, 0.0f);
    t->kill();
    return t;
}

// The member pointers choose the property and its space. The lambdas hold a bare Transform
// pointer, so its object is the target and the tween ends with it.
TweenPtr Tweens::vec3(Transform* t, Vec3 to, float duration, Vec3 (Transform::*get)() const,
                      void (Transform::*set)(Vec3)) {
    if (!t) return dead();
    GameObject* go = t->gameObject();
    return track(std::make_shared<ValueTween<Vec3>>(
        go, go, [t, get] { return (t->*get)(); }, [t, set](const Vec3& v) { (t->*set)(v); }, to,
        duration));
}

TweenPtr Tweens::axis(Transform* t, int axis, bool local, float to, float duration) {
    if (!t) return dead();
    GameObject* go = t->gameObject();
    auto read = [t, local] { return local ? t->localPosition() : t->position(); };
    // 0 is x, 1 is y and any other number is z.
    auto pick = [axis](Vec3 v) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; };
    return track(std::make_shared<ValueTween<float>>(
        go, go, [read, pick] { return pick(read()); },
        [t, local, axis, read](const float& f) {
            // The whole position is read again and one part replaced: at (2, 3, 4), axis 1 with f
            // = 5 writes (2, 5, 4). Tweens on different axes can therefore run together without
            // undoing each other.
            Vec3 p = read();
            (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = f;
            if (local)
                t->setLocalPosition(p);
            else
                t->setPosition(p);
        },
        to, duration));
}

TweenPtr Tweens::move(Transform* t, Vec3 to, float duration) {
    return vec3(t, to, duration, &Transform::position, &Transform::setPosition);
}
TweenPtr Tweens::localMove(Transform* t, Vec3 to, float duration) {
    return vec3(t, to, duration, &Transform::localPosition, &Transform::setLocalPosition);
}
TweenPtr Tweens::moveX(Transform* t, float to, float duration) {
    return axis(t, 0, false, to, duration);
}
TweenPtr Tweens::moveY(Transform* t, float to, float duration) {
    return axis(t, 1, false, to, duration);
}
TweenPtr Tweens::moveZ(Transform* t, float to, float duration) {
    return axis(t, 2, false, to, duration);
}
TweenPtr Tweens::localMoveX(Transform* t, float to, float duration) {
    return axis(t, 0, true, to, duration);
}
TweenPtr Tweens::localMoveY(Transform* t, float to, float duration) {
    return axis(t, 1, true, to, duration);
}
TweenPtr Tweens::rotate(Transform* t, Vec3 euler, float duration) {
    // Going from 350 to 10 degrees passes through 180, not through 360.
    return vec3(t, euler, duration, &Transform::eulerAngles, &Transform::setEulerAngles);
}
TweenPtr Tweens::localRotate(Transform* t, Vec3 euler, float duration) {
    return vec3(t, euler, duration, &Transform::localEulerAngles, &Transform::setLocalEulerAngles);
}
TweenPtr Tweens::scale(Transform* t, Vec3 to, float duration) {
    return vec3(t, to, duration, &Transform::localScale, &Transform::setLocalScale);
}
TweenPtr Tweens::scale(Transform* t, float to, float duration) {
    // Only the end is uniform: from (1, 2, 1) to 3, y runs from 2 to 3 while x and z run from 1 to
    // 3.
    return scale(t, Vec3{to, to, to}, duration);
}

TweenPtr Tweens::path(Transform* t, std::vector<Vec3> waypoints, float duration, bool local) {
    if (!t) return dead();
    return track(std::make_shared<PathTween>(t, std::move(waypoints), duration, local));
}

// The target must be in a world, as track() finds the manager through it; with a null target the
// tween comes back killed and the setter is not called.
TweenPtr Tweens::to(Object* target, std::function<float()> get,
                    std::function<void(const float&)> set, float end, float duration) {
    return track(std::make_shared<ValueTween<float>>(target, target, std::move(get), std::move(set),
                                                     end, duration));
}
TweenPtr Tweens::to(Object* target, std::function<Vec2()> get, std::function<void(const Vec2&)> set,
                    Vec2 end, float duration) {
    return track(std::make_shared<ValueTween<Vec2>>(target, target, std::move(get), std::move(set),
                                                    end, duration));
}
TweenPtr Tweens::to(Object* target, std::function<Vec3()> get, std::function<void(const Vec3&)> set,
                    Vec3 end, float duration) {
    return track(std::make_shared<ValueTween<Vec3>>(target, target, std::move(get), std::move(set),
                                                    end, duration));
}
TweenPtr Tweens::to(Object* target, std::function<Color()> get,
                    std::function<void(const Color&)> set, Color end, float duration) {
    return track(std::make_shared<ValueTween<Color>>(target, target, std::move(get), std::move(set),
                                                     end, duration));
}
TweenPtr Tweens::fade(Object* target, std::function<float()> get,
                      std::function<void(const float&)> set, float end, float duration) {
    return to(target, std::move(get), std::move(set), end, duration);
}

TweenPtr Tweens::text(Object* target, std::function<void(const std::string&)> set,
                      const std::string& from, const std::string& to, float duration,
                      bool scramble) {
    return track(std::make_shared<TextTween>(target, std::move(set), from, to, duration, scramble));
}

TweenPtr Tweens::number(Object* target, std::function<void(const std::string&)> set, long to,
                        float duration) {
    // Does not count up: for 1234 the digits settle from left to right, with random digits in the
    // places not yet reached. A negative number keeps its minus sign as an ordinary character.
    return text(target, std::move(set), "", std::to_string(to), duration, true);
}

SequencePtr Tweens::sequence(Object* target) {
    return track(std::make_shared<Sequence>(target));
}

SequencePtr Tweens::sequence(World& world) {
    // track() would kill a sequence that has no target, so this one is added to the world's
    // manager directly.
    auto s = std::make_shared<Sequence>(nullptr);
    if (TweenManager* m = world.system<TweenManager>())
        m->add(s);
    else
        s->kill();
    return s;
}

// The interval goes in first, so the callback comes after it. If the target dies or the returned
// tween is killed plainly during the wait, fn is not called.
TweenPtr Tweens::delayedCall(Object* target, float delay, std::function<void()> fn) {
    auto s = sequence(target);
    s->appendInterval(delay)->appendCallback(std::move(fn));
    return s;
}

int Tweens::kill(Object* target, bool complete) {
    TweenManager* m = TweenManager::of(target);
    // Without a manager there is nothing to kill, and the count is 0.
    return m ? m->kill(target, complete) : 0;
}

}  // namespace engine
