#pragma once
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

namespace game {

class LevelMenu;

// Turns the first touch into drag steps of the level menu's pages and, on release, into a
// page turn or a return to the current page.
class SwipeHandler : public engine::Component {
  public:
    enum class FlickType { Inertia = 0, MoveOne = 1 };

    static constexpr float kMinSwipe = 350;  // screen pixels between press and release
    static constexpr float kDragFactor = 0.2f;
    static constexpr float kLengthFactor = 0.35f;

    bool handleSwipes = true;
    bool handleFlicks = true;
    float requiredForceForFlick = 7;
    FlickType flickType = FlickType::Inertia;
    bool lockToClosest = true;
    float maxForce = 15;
    engine::Vec3 finalPosition;
    engine::Vec3 startpos;
    engine::Vec3 endpos;
    engine::Vec3 oldpos;
    float length = 0;
    float startTime = 0;
    float mouseMove = 0;
    float force = 0;
    bool SW = false;
    bool isMoving = false;
    engine::Ref<LevelMenu> levelMenu;

    bool isSwiping() const { return SW || length != 0; }
    bool IsMoving() const { return isMoving; }

    void start() override;
    void update() override;
};

}  // namespace game
