#pragma once
#include "engine/physics/collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

namespace game {

// A title-screen prop that drops when a UFO passes through its trigger.
class TitleGameManager : public engine::Component {
  public:
    engine::Ref<engine::Rigidbody2D> rigidbody2D;

    void onTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace game
