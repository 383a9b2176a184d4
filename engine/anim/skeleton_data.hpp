#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;

// A skeleton's description as the game sees it: animations with their durations and the
// skins. content/skeletons/<name>.json:
//   {"animations": {"IDLE": {"duration": 1.0}, ...}, "skins": ["default", "red"]}
class SkeletonData {
  public:
    std::string name;
    std::map<std::string, float> animations;  // name -> seconds
    std::vector<std::string> skins;

    // Null (and a log line) when there is no such file or it does not read.
    static std::shared_ptr<SkeletonData> load(World& world, const std::string& path);
    // From JSON text; null when it is not a skeleton description.
    static std::shared_ptr<SkeletonData> parse(const std::string& name, const std::string& text);

    bool hasAnimation(const std::string& a) const { return animations.count(a) > 0; }
    bool hasSkin(const std::string& s) const;
    float duration(const std::string& a) const;
};

}  // namespace engine
