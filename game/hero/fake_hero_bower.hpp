#pragma once
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/ref.hpp"
#include "engine/time/routine.hpp"
#include "engine/tween/sequence.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace game {

class Hero_Bower;
class loopbg;

// The tutorial's demonstration on the hero: a hand waves while the aim follows it, the power
// bar fills while the hand pulls, then the hero is handed to the player (5.6 s in all).
// startnow() skips it.
class FakeHero_Bower : public engine::Component {
  public:
    static constexpr float kWaveLeg = 0.6f;
    static constexpr float kSkipDelay = 0.5f;

    engine::Ref<engine::Transform> gameArrow;
    engine::Ref<engine::GameObject> CanvasArrow;
    engine::Ref<engine::Image> pb;
    engine::Ref<engine::GameObject> hand;
    engine::Ref<engine::GameObject> textContainer;
    engine::Ref<engine::Text> nAnumText;
    engine::SequencePtr mySequence;
    int istutorialStrenth = 0;
    engine::SequencePtr pbSeq;
    engine::Vec3 heroScreenPos{};

    void startnow();
    void insOver(int step);
    void updateAnum();

    void onEnable() override;
    void start() override;
    void fixedUpdate() override;
    void onDestroy() override;

  private:
    void moveHand();
    Hero_Bower* hero() const;
    loopbg* sky() const;
    engine::Routine showAtEndOfFrame();
    engine::Routine enableHeroLater();
};

}  // namespace game
