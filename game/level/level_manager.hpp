#pragma once
#include "engine/physics/rigidbody2d.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/ref.hpp"
#include "game/core/arrow_budget.hpp"
#include "game/core/my_event.hpp"

namespace game {

// The level's arrow budget and star thresholds. During play the third and second stars fall
// away once the arrows left drop below their thresholds, and the more-arrows button shows when
// one arrow is left.
class LevelManager : public engine::Component, public ArrowBudget {
  public:
    int arrowNumber = 3;
    int arrowFor3Star = 2;
    int arrowFor2Star = 1;
    engine::Ref<engine::GameObject> starPanel;
    engine::Ref<engine::Rigidbody2D> star2;
    engine::Ref<engine::Rigidbody2D> star3;
    engine::Ref<engine::GameObject> btnMoreArrow;

    // Twice arrowNumber (negative means unlimited), kept within the int range.
    int getArrowNumber() const override;
    // Listener of "LevelManager_ArrowShot".
    void LevelManager_ArrowShot(engine::GameObject* obj, const MyEvent::Param& param);
    // Bound to the more-arrows button.
    void AddArrow();

    void onEnable() override;
    void onDisable() override;
    void start() override;

  private:
    static void drop(engine::Rigidbody2D* star);
};

}  // namespace game
