/*
 * Turns JSON clip descriptions into AnimationClip values, either written inline in scene data or
 * named and read from a file. The field reader sends an object straight to parse and a name to
 * load, which looks in the world's cache, then reads and parses the file and caches the result.
 * Errors go to the load context as they are found and parsing carries on, so one pass can report
 * the faults of several parts. One fault is still enough for load to refuse the whole clip.
 */
#include "engine/anim/animation_clip.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/debug_log.hpp"
#include "engine/core/text_file.hpp"
#include "engine/scene/asset_cache.hpp"
#include "engine/scene/enum_codec.hpp"
#include "engine/scene/world.hpp"

namespace engine {
namespace {
namespace fs = std::filesystem;

// Each key needs a time and at least one value, all numbers; the first bad key rejects the whole
// curve.
bool readCurve(AnimationCurve& c, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object() || !j.contains("property") || !j["property"].is_string() ||
        !j.contains("keys") || !j["keys"].is_array()) {
        ctx.error("a curve is {\"property\": name, \"keys\": [[time, value...]...]}");
        return false;
    }
    c.property = j["property"].get<std::string>();
    c.path = j.value("path", std::string());
    c.component = j.value("component", std::string());
    for (const auto& k : j["keys"]) {
        if (!k.is_array() || k.size() < 2 ||
            !std::all_of(k.begin(), k.end(), [](const auto& x) { return x.is_number(); })) {
            ctx.error("a curve key is [time, value...], got " + k.dump());
            return false;
        }
        std::vector<float> key;
        for (const auto& x : k) key.push_back(x.get<float>());
        c.keys.push_back(std::move(key));
    }
    // Playback searches the keys in time order, so [[1, 5], [0, 2]] is turned round here.
    // Stability keeps two keys at one time in written order, which lets them form a step.
    std::stable_sort(c.keys.begin(), c.keys.end(),
                     [](const auto& a, const auto& b) { return a[0] < b[0]; });
    return true;
}
}  // namespace

// Parts absent from the JSON leave out as it was, which lets load set a name beforehand that the
// file may override.
bool AnimationClip::parse(AnimationClip& out, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.error("a clip is an object or a clip name, got " + j.dump());
        return false;
    }
    bool ok = true;
    if (j.contains("name")) {
        if (j["name"].is_string()) {
            out.name = j["name"].get<std::string>();
        } else {
            ctx.error("clip name must be text");
            ok = false;
        }
    }
    if (j.contains("length")) {
        if (j["length"].is_number() && j["length"].get<double>() >= 0) {
            out.length = j["length"].get<float>();
        } else {
            ctx.error("clip length must be a number of seconds");
            ok = false;
        }
    }
    // The read stands left of && so that it runs, and reports, even when an earlier part failed.
    if (j.contains("wrapMode"))
        ok = FieldCodec<WrapMode>::read(out.wrapMode, j["wrapMode"], ctx) && ok;
    if (j.contains("events")) {
        const auto& ev = j["events"];
        if (!ev.is_array()) {
            ctx.error("clip events must be a list");
            ok = false;
        } else {
            // Sized once and never shrunk: bound calls resolve into these places after the
            // scene is built. A bad event stays as an empty one that does nothing.
            out.events.clear();
            out.events.resize(ev.size());
            for (size_t i = 0; i < ev.size(); ++i) {
                AnimationEvent& e = out.events[i];
                const auto& x = ev[i];
                if (!x.is_object() || !x.contains("time") || !x["time"].is_number()) {
                    ctx.error(
                        "an event is {\"time\": t, \"op\": name} or {\"time\": t, \"call\": ...}");
                    ok = false;
                    // The place keeps its defaults, time 0 with no op and no call, and later
                    // events keep their indexes.
                    continue;
                }
                e.time = x["time"].get<float>();
                if (x.contains("op") && x["op"].is_string()) e.op = x["op"].get<std::string>();
                e.arg = x.value("arg", nlohmann::json());
                if (x.contains("call"))
                    ok = FieldCodec<BoundCall>::read(e.call, x["call"], ctx) && ok;
                if (e.op.empty() && e.call.op.empty()) {
                    ctx.error("an event needs an \"op\" or a \"call\"");
                    ok = false;
                }
            }
        }
    }
    if (j.contains("curves")) {
        const auto& cv = j["curves"];
        if (!cv.is_array()) {
            ctx.error("clip curves must be a list");
            ok = false;
        } else {
            // Unlike a bad event, a bad curve is left out of the list, and the good ones after it
            // still load.
            out.curves.clear();
            for (const auto& c : cv) {
                AnimationCurve curve;
                if (readCurve(curve, c, ctx))
                    out.curves.push_back(std::move(curve));
                else
                    ok = false;
            }
        }
    }
    return ok;
}

std::shared_ptr<AnimationClip> AnimationClip::load(World& world, const std::string& path) {
    auto& cache = world.service<AssetCache<std::shared_ptr<AnimationClip>>>();
    std::string p = path;
    std::replace(p.begin(), p.end(), '\\', '/');
    if (p.rfind("clips/", 0) == 0) p = p.substr(6);
    fs::path file = fs::path(world.contentDir()) / "clips" / (p + ".json");
    if (auto* hit = cache.find(file.string())) return *hit;
    std::string text;
    // A failure is not cached, so the next request tries the file again.
    if (TextFile::read(file, text) != TextFile::Status::Ok) {
        world.log().warning("animation clip not found: " + path);
        return nullptr;
    }
    // With exceptions off, bad JSON gives a discarded value, which is tested before parse is
    // reached.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    LoadContext ctx(world.log());
    ctx.file = file.string();
    ctx.world = &world;
    auto clip = std::make_shared<AnimationClip>();
    clip->name = fs::path(p).filename().string();
    if (j.is_discarded() || !parse(*clip, j, ctx)) {
        if (j.is_discarded()) world.log().warning("animation clip is not JSON: " + file.string());
        return nullptr;
    }
    // This is just a warning: the clip is still cached and returned.
    for (const auto& e : clip->events)
        if (!e.call.op.empty())
            world.log().warning("animation clip " + file.string() +
                                ": bound calls belong in scene data; use \"op\" in clip files");
    cache.put(file.string(), clip);
    return clip;
}

bool FieldCodec<AnimationClip>::read(AnimationClip& v, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_string()) {
        // A name can't be looked up without a world, so it then ends in the error below.
        auto loaded = ctx.world ? AnimationClip::load(*ctx.world, j.get<std::string>()) : nullptr;
        if (!loaded) {
            ctx.error("no animation clip \"" + j.get<std::string>() + "\"");
            return false;
        }
        // The copy gives each field its own events and curves, so changing them leaves the cached
        // clip alone.
        v = *loaded;
        return true;
    }
    return AnimationClip::parse(v, j, ctx);
}

// Bound calls are the part of a clip that goes through the table; op events and curves find their
// targets by name when played.
void FieldCodec<AnimationClip>::remap(AnimationClip& v, const RemapTable& m) {
    for (auto& e : v.events) FieldCodec<BoundCall>::remap(e.call, m);
}

bool FieldCodec<WrapMode>::read(WrapMode& v, const nlohmann::json& j, LoadContext& ctx) {
    // "Default" reads as Once.
    static constexpr std::pair<std::string_view, WrapMode> names[] = {
        {"Once", WrapMode::Once},
        {"Default", WrapMode::Once},
        {"Loop", WrapMode::Loop},
        {"ClampForever", WrapMode::ClampForever}};
    static constexpr EnumSpelling<WrapMode> spelling{
        .names = names,
        .expected = "expected a wrap mode (\"Once\", \"Loop\", \"ClampForever\"), got ",
        .unknownName = "unknown wrap mode "};
    return readEnum(v, j, ctx, spelling);
}

}  // namespace engine
