#pragma once
#include <functional>
#include <string>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"

namespace game {

// Screen-to-world and object helpers.
class Util : public engine::Component {
  public:
    static inline const std::string MOVE_BY = "moveby";
    static inline const std::string SCALE_TO = "scaleto";
    static inline const std::string MOVE_TO = "moveto";

    // The point on z = 0 under a screen point whose axes may be locked to the drag object's
    // own screen position.
    static engine::Vec3 GetWorldPos(engine::World& world, engine::Vec3 screenPos,
                                    engine::GameObject* dragobject, bool locky, bool lockx);
    // An empty object "shadow" under the given object's parent at a local position.
    static engine::GameObject* createSp(engine::World& world, engine::GameObject* g,
                                        engine::Vec3 localPos, const std::string& name, int number);
    // A clone of the scene object named srcName at pos, with the source's rotation.
    static engine::GameObject* copyObj(engine::World& world, const std::string& srcName,
                                       engine::Vec3 pos);
    static void showHideUI(engine::World& world, const std::string& objName, bool isVisible);
    static engine::Vec3 AddPos(engine::Vec3 originPos, float addX, float addy, float addz);
    static void delay(engine::GameObject* g, float timelong, std::function<void()> callback);
    static void tween(const std::string& type, engine::GameObject* g, float timelong,
                      engine::Vec3 xyz, engine::Vec3 to, std::function<void()> callback,
                      const std::string& easetype);
};

}  // namespace game
