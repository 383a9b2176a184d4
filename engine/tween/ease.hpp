#pragma once
#include <string>

#include "engine/scene/field_codec.hpp"

namespace engine {

// The standard easing curves (Penner's). OutQuad is the tween facility's default.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased fraction for t in [0, 1]; back and elastic curves leave [0, 1] on the way.
float evaluateEase(Ease ease, float t);
// By name ("OutBack"), matched exactly; false for an unknown name.
bool easeFromName(const std::string& name, Ease& out);
std::string easeName(Ease ease);

template <>
struct FieldCodec<Ease> {
    static bool read(Ease& v, const nlohmann::json& j, LoadContext& ctx);
    static void remap(Ease&, const RemapTable&) {}
};

}  // namespace engine
