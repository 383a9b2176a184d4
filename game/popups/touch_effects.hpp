#pragma once
#include <string>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace game {

// Spawners of the touch effects: each clones its stored template at a world position, with no
// rotation and no parent. The effects end by themselves (their templates say how).
class TouchEffects : public engine::Component {
  public:
    static inline const std::string kMagic = "TouchMagic";
    static inline const std::string kTouch1 = "Touch1";
    static inline const std::string kTouch2 = "Touch2";

    static void TouchMagic(engine::World& world, engine::Vec3 pos);
    static void Touch(engine::World& world, engine::Vec3 pos);
    static void Touch2(engine::World& world, engine::Vec3 pos);

  private:
    static void spawn(engine::World& world, const std::string& path, engine::Vec3 pos);
};

}  // namespace game
