#pragma once
#include "engine/core/math.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

namespace game {

// A warning light blinking between its own colour and grey once a second of level time,
// until something paints it black.
class LightAlert : public engine::Component {
  public:
    engine::Ref<engine::SpriteRenderer> lightAlert;
    bool isActive = true;
    engine::Color colorDefault;
    engine::Color colorHide{0.5f, 0.5f, 0.5f, 1};
    int time = 0;

    // The engine's colour equality: squared differences summing below 1e-10.
    static bool sameColor(const engine::Color& a, const engine::Color& b);

    void start() override;
    void update() override;
};

}  // namespace game
