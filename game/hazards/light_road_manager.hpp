#pragma once
#include "engine/physics/collider2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

namespace game {

// A street light broken by an arrow's tip or a heavy hammer entering its trigger: its lamp
// goes black and the trigger's object goes.
class LightRoadManager : public engine::Component {
  public:
    bool isExploded = false;
    engine::Ref<engine::SpriteRenderer> bongDen;

    void onTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace game
