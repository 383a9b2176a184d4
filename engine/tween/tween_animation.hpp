#pragma once
#include "engine/core/math.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/tween/tween_component.hpp"

namespace engine {

enum class TweenAnimationType { Move, LocalMove, Rotate, LocalRotate, Scale, Value };

// A value tween set up in scene data: moves, rotates or scales `target` (its own object when
// empty) to `endValue`, or runs a number from `fromFloat` to `endFloat` whose every step calls
// `onUpdate` with the number.
class TweenAnimation : public TweenComponent {
  public:
    TweenAnimationType animationType = TweenAnimationType::Move;
    Ref<GameObject> target;
    Vec3 endValue{};
    float fromFloat = 0;
    float endFloat = 1;
    BoundCall onUpdate;

    float value() const { return value_; }

  protected:
    TweenPtr makeTween() override;

  private:
    float value_ = 0;
};

template <>
struct FieldCodec<TweenAnimationType> {
    static bool read(TweenAnimationType& v, const nlohmann::json& j, LoadContext& ctx);
    static void remap(TweenAnimationType&, const RemapTable&) {}
};

}  // namespace engine
