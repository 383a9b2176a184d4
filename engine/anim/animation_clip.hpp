#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/scene/bound_call.hpp"
#include "engine/scene/field_codec.hpp"

namespace engine {

class World;

enum class WrapMode { Once, Loop, ClampForever };

// Something a clip does at a moment: a named operation sent to the animated object (with an
// argument), or a bound call to any object.
struct AnimationEvent {
    float time = 0;
    std::string op;
    nlohmann::json arg;
    BoundCall call;
};

// Keyed values of one property, linear between keys: a transform property of the object or a
// child ("localPosition", "localScale", "localEulerAngles", "active"), or a registered field of
// one of its components.
struct AnimationCurve {
    std::string path;       // child below the animated object; "" is the object itself
    std::string component;  // registered type name, for a component field
    std::string property;
    std::vector<std::vector<float>> keys;  // each [time, value...]
};

// A named animation: its length, how it wraps, its events and curves. In scene data a clip is
// written inline as an object, or named by a text: content/clips/<name>.json.
class AnimationClip {
  public:
    std::string name;
    float length = 0;
    WrapMode wrapMode = WrapMode::Once;
    std::vector<AnimationEvent> events;
    std::vector<AnimationCurve> curves;

    // Null (and a log line) when there is no such clip file or it does not read.
    static std::shared_ptr<AnimationClip> load(World& world, const std::string& path);
    // Reads a clip description into `out` in place (bound calls resolve through `ctx`).
    static bool parse(AnimationClip& out, const nlohmann::json& j, LoadContext& ctx);
};

template <>
struct FieldCodec<AnimationClip> {
    static bool read(AnimationClip& v, const nlohmann::json& j, LoadContext& ctx);
    static void remap(AnimationClip& v, const RemapTable& m);
};

template <>
struct FieldCodec<WrapMode> {
    static bool read(WrapMode& v, const nlohmann::json& j, LoadContext& ctx);
    static void remap(WrapMode&, const RemapTable&) {}
};

}  // namespace engine
