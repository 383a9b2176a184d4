/*
 * Registers the scene fields and operations of TweenAnimation and turns its settings into a live
 * tween. The transform types go straight to the matching Tweens factory, while Value builds a
 * float tween that stores each number and passes it to a bound call. Delay, ease, loops and the
 * other timing settings are applied afterwards by TweenComponent::build().
 */
#include "engine/tween/tween_animation.hpp"

#include "engine/scene/component_registry.hpp"
#include "engine/scene/enum_codec.hpp"
#include "engine/tween/tweens.hpp"

namespace engine {

// The strings are the names by which scene data reaches the members, so renaming one breaks data
// that uses it. Timing fields and operations come from the base class but are listed here too.
ENGINE_COMPONENT(TweenAnimation) {
    type.field("animationType", &TweenAnimation::animationType)
        .field("target", &TweenAnimation::target)
        .field("endValue", &TweenAnimation::endValue)
        .field("fromFloat", &TweenAnimation::fromFloat)
        .field("endFloat", &TweenAnimation::endFloat)
        .field("onUpdate", &TweenAnimation::onUpdate)
        .field("duration", &TweenAnimation::duration)
        .field("delay", &TweenAnimation::delay)
        .field("ease", &TweenAnimation::ease)
        .field("loops", &TweenAnimation::loops)
        .field("loopType", &TweenAnimation::loopType)
        .field("relative", &TweenAnimation::relative)
        .field("autoPlay", &TweenAnimation::autoPlay)
        .field("autoKill", &TweenAnimation::autoKill)
        .field("ignoreTimeScale", &TweenAnimation::ignoreTimeScale)
        .field("onComplete", &TweenAnimation::onComplete)
        .op("play", &TweenAnimation::play)
        .op("restart", &TweenAnimation::restart)
        .op("pause", &TweenAnimation::pause)
        .op("kill", &TweenAnimation::kill)
        .op("complete", &TweenAnimation::complete);
}

TweenPtr TweenAnimation::makeTween() {
    // An empty target falls back to the component's own object.
    GameObject* go = target ? target.get() : gameObject();
    Transform* t = &go->transform();
    switch (animationType) {
        case TweenAnimationType::Move:
            return Tweens::move(t, endValue, duration);
        case TweenAnimationType::LocalMove:
            return Tweens::localMove(t, endValue, duration);
        case TweenAnimationType::Rotate:
            return Tweens::rotate(t, endValue, duration);
        case TweenAnimationType::LocalRotate:
            return Tweens::localRotate(t, endValue, duration);
        case TweenAnimationType::Scale:
            return Tweens::scale(t, endValue, duration);
        case TweenAnimationType::Value:
            break;
    }
    // The lambda holds its own copy, so changing onUpdate later has no effect on a tween already
    // made.
    BoundCall step = onUpdate;
    // The tween is tied to this component, not to target, because its lambdas use this.
    auto tw = std::make_shared<ValueTween<float>>(
        this, this, [this] { return value_; },
        [this, step](const float& v) {
            // Stored before the early return, so value() follows the tween even when no operation
            // is bound.
            value_ = v;
            if (step.op.empty()) return;
            // The captured call is const inside the lambda, so a copy takes the argument.
            BoundCall call = step;
            call.arg = v;
            call.invoke();
        },
        endFloat, duration);
    // setFrom() is not part of Tween, so it has to be called before the pointer is returned as a
    // TweenPtr.
    tw->setFrom(fromFloat);
    return Tweens::track(tw);
}

// Leaves numbers and unknownName at their defaults, unlike the LoopType codec.
bool FieldCodec<TweenAnimationType>::read(TweenAnimationType& v, const nlohmann::json& j,
                                          LoadContext& ctx) {
    static constexpr std::pair<std::string_view, TweenAnimationType> names[] = {
        {"Move", TweenAnimationType::Move},     {"LocalMove", TweenAnimationType::LocalMove},
        {"Rotate", TweenAnimationType::Rotate}, {"LocalRotate", TweenAnimationType::LocalRotate},
        {"Scale", TweenAnimationType::Scale},   {"Value", TweenAnimationType::Value}};
    static constexpr EnumSpelling<TweenAnimationType> spelling{
        .names = names, .expected = "unknown tween animation type "};
    return readEnum(v, j, ctx, spelling);
}

}  // namespace engine
