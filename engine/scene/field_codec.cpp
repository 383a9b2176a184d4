/*
 * Parses vectors and colours from the forms scene data may use. The read methods copy the current
 * value into a float buffer, let readFloats overwrite what the data supplies, and assign the
 * result only on success, so rejected input leaves the field unchanged.
 */
#include "engine/scene/field_codec.hpp"

#include <cstdlib>

namespace engine {
namespace {
// Accepts an array of minCount to n numbers, or an object keyed by the letters in keys. Entries
// not supplied keep what out already holds: {"y": 5} over (1, 2) gives (1, 5).
bool readFloats(const nlohmann::json& j, float* out, size_t n, size_t minCount, const char* keys) {
    if (j.is_array()) {
        if (j.size() < minCount || j.size() > n) return false;
        for (size_t i = 0; i < j.size(); ++i)
            if (std::string why; !numberFits(j[i], out[i], why)) return false;
        return true;
    }
    if (j.is_object()) {
        for (size_t i = 0; i < n; ++i) {
            std::string k(1, keys[i]);
            if (std::string why; j.contains(k) && !numberFits(j[k], out[i], why)) return false;
        }
        return true;
    }
    return false;
}
}  // namespace

bool FieldCodec<Vec2>::read(Vec2& v, const nlohmann::json& j, LoadContext& ctx) {
    float f[2] = {v.x, v.y};
    if (!readFloats(j, f, 2, 2, "xy")) {
        ctx.error("expected [x, y] of numbers up to 1e9 in size, got " + j.dump());
        return false;
    }
    v = {f[0], f[1]};
    return true;
}

bool FieldCodec<Vec3>::read(Vec3& v, const nlohmann::json& j, LoadContext& ctx) {
    // z starts at 0 rather than its old value, so [1, 2] always means (1, 2, 0).
    float f[3] = {v.x, v.y, 0};
    if (!readFloats(j, f, 3, 2, "xyz")) {
        ctx.error("expected [x, y, z] of numbers up to 1e9 in size, got " + j.dump());
        return false;
    }
    v = {f[0], f[1], f[2]};
    return true;
}

bool FieldCodec<Color>::read(Color& v, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (!s.empty() && s[0] == '#') s = s.substr(1);
        // The digits are checked first because strtol would quietly stop at a bad character.
        // "#ff8000" gives 1, 128/255 (about 0.5) and 0, with alpha 1 since no fourth pair is
        // present.
        if ((s.size() == 6 || s.size() == 8) &&
            s.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos) {
            auto byte = [&](size_t i) {
                return static_cast<float>(std::strtol(s.substr(i, 2).c_str(), nullptr, 16)) /
                       255.0f;
            };
            v = {byte(0), byte(2), byte(4), s.size() == 8 ? byte(6) : 1.0f};
            return true;
        }
    } else {
        // Alpha starts at 1, so [r, g, b] gives an opaque colour whatever alpha was before.
        float f[4] = {v.r, v.g, v.b, 1.0f};
        if (readFloats(j, f, 4, 3, "rgba")) {
            v = {f[0], f[1], f[2], f[3]};
            return true;
        }
    }
    ctx.error("expected a colour \"#rrggbb\" or [r, g, b, a], got " + j.dump());
    return false;
}

}  // namespace engine
