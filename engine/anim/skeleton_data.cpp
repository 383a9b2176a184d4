#include "engine/anim/skeleton_data.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/debug_log.hpp"
#include "engine/core/text_file.hpp"
#include "engine/scene/asset_cache.hpp"
#include "engine/scene/world.hpp"

namespace engine {
namespace {
namespace fs = std::filesystem;

}  // namespace

bool SkeletonData::hasSkin(const std::string& s) const {
    return std::find(skins.begin(), skins.end(), s) != skins.end();
}

float SkeletonData::duration(const std::string& a) const {
    auto it = animations.find(a);
    return it == animations.end() ? 0.0f : it->second;
}

std::shared_ptr<SkeletonData> SkeletonData::parse(const std::string& name,
                                                  const std::string& text) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return nullptr;
    auto d = std::make_shared<SkeletonData>();
    d->name = name;
    if (j.contains("animations")) {
        const auto& a = j["animations"];
        if (!a.is_object()) return nullptr;
        for (auto it = a.begin(); it != a.end(); ++it) {
            float seconds = 0;
            if (it->is_number())
                seconds = it->get<float>();
            else if (it->is_object() && it->contains("duration") && (*it)["duration"].is_number())
                seconds = (*it)["duration"].get<float>();
            else
                return nullptr;
            d->animations[it.key()] = std::max(0.0f, seconds);
        }
    }
    if (j.contains("skins")) {
        const auto& s = j["skins"];
        if (!s.is_array()) return nullptr;
        for (const auto& x : s) {
            if (!x.is_string()) return nullptr;
            d->skins.push_back(x.get<std::string>());
        }
    }
    if (!d->hasSkin("default")) d->skins.insert(d->skins.begin(), "default");
    return d;
}

std::shared_ptr<SkeletonData> SkeletonData::load(World& world, const std::string& path) {
    auto& cache = world.service<AssetCache<std::shared_ptr<SkeletonData>>>();
    std::string p = path;
    std::replace(p.begin(), p.end(), '\\', '/');
    if (p.rfind("skeletons/", 0) == 0) p = p.substr(10);
    fs::path file = fs::path(world.contentDir()) / "skeletons" / (p + ".json");
    if (auto* hit = cache.find(file.string())) return *hit;
    std::string text;
    if (TextFile::read(file, text) != TextFile::Status::Ok) {
        DebugLog::warning("skeleton not found: " + path);
        return nullptr;
    }
    auto d = parse(p, text);
    if (!d) {
        DebugLog::warning("skeleton description unreadable: " + file.string());
        return nullptr;
    }
    cache.put(file.string(), d);
    return d;
}

}  // namespace engine
