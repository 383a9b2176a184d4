/*
 * Declares a single-use lever for a hinged saw, with its scene references and the two flags that
 * decide how it answers a contact.
 */
#pragma once
#include <memory>

#include "engine/physics/collision2d.hpp"
#include "engine/physics/hinge_joint2d.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/time/routine.hpp"

namespace game {

// A one-shot lever that breaks the hinge holding a saw (break force 0), releasing it.
class SwitchSaw : public engine::Component {
  public:
    // Inclusive: an ordinary impact of exactly 3.0 fires, while arrows and heavy hammers fire at
    // any force.
    static constexpr float kThreshold = 3.0f;

    std::shared_ptr<engine::Sprite> off;
    engine::Ref<engine::HingeJoint2D> Hinge;
    engine::Ref<engine::SpriteRenderer> lightAlert;
    engine::Ref<engine::GameObject> mess;
    // Turns true one second after start; weaker hits before that show nothing.
    bool activeMess = false;
    bool isOn = true;

    void start() override;
    void onCollisionEnter2D(const engine::Collision2D& c) override;

  private:
    engine::Routine runactiveMess();
    void fire();
    void look();
};

}  // namespace game
