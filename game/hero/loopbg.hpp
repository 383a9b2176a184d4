#pragma once
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

namespace game {

class Hero_Bower;
class FakeHero_Bower;

// The background "sky" of a tutorial level; holds the shooting gate the demonstration closes
// and opens again (nothing else reads it).
class loopbg : public engine::Component {
  public:
    float _Speed = 0;  // not used
    engine::Ref<Hero_Bower> heroBow;
    engine::Ref<FakeHero_Bower> fakeherobow;  // not used
    bool canshoot = true;

    void awake() override;
};

}  // namespace game
