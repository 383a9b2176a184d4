#pragma once
#include <functional>

#include "engine/core/math.hpp"
#include "engine/tween/tween.hpp"

namespace engine {

inline float tweenLerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vec2 tweenLerp(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * t;
}
inline Vec3 tweenLerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
inline Color tweenLerp(Color a, Color b, float t) {
    return {tweenLerp(a.r, b.r, t), tweenLerp(a.g, b.g, t), tweenLerp(a.b, b.b, t),
            tweenLerp(a.a, b.a, t)};
}
inline float tweenAdd(float a, float b) {
    return a + b;
}
inline Vec2 tweenAdd(Vec2 a, Vec2 b) {
    return a + b;
}
inline Vec3 tweenAdd(Vec3 a, Vec3 b) {
    return a + b;
}
inline Color tweenAdd(Color a, Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}

// Tweens any value read through a getter and written through a setter, numerically from its
// start to its end (angles included: no wrapping, no shortest way).
template <class T>
class ValueTween : public Tween {
  public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    // `subject` is what the getter and setter touch; the tween dies with it.
    ValueTween(Object* target, Object* subject, Getter get, Setter set, T end, float duration)
        : Tween(target, duration),
          subject_(subject),
          hasSubject_(subject != nullptr),
          get_(std::move(get)),
          set_(std::move(set)),
          endGiven_(end) {}

    // Starts from this value instead of reading the getter.
    TweenPtr setFrom(T start) {
        from_ = start;
        hasFrom_ = true;
        return shared_from_this();
    }
    T startValue() const { return start_; }
    T endValue() const { return end_; }

    void releaseCallbacks() override {
        Tween::releaseCallbacks();
        get_ = nullptr;
        set_ = nullptr;
    }

  protected:
    void captureStart() override {
        start_ = hasFrom_ ? from_ : (get_ ? get_() : T{});
        end_ = relative() ? tweenAdd(start_, endGiven_) : endGiven_;
    }
    void apply(float eased, float, int loop) override {
        // An incremental loop k starts where loop k - 1 ended.
        if (set_) set_(tweenLerp(start_, end_, eased + static_cast<float>(loop)));
    }
    bool subjectAlive() const override { return !hasSubject_ || subject_; }

  private:
    Ref<Object> subject_;
    bool hasSubject_;
    Getter get_;
    Setter set_;
    T endGiven_;
    T from_{};
    bool hasFrom_ = false;
    T start_{};
    T end_{};
};

}  // namespace engine
