#pragma once
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/transform.hpp"

namespace game {

// A scrolling background layer of the main menu that wraps around once it has left the view.
class Palalat : public engine::Component {
  public:
    static constexpr float deltaPositionX = 0;  // a shared shift per frame that nothing sets

    float speedScale = 0;
    float speedStatic = 0;   // world units per second; negative moves left
    float deltaPalalat = 0;  // the jump to the right once the layer has left the view
    engine::Ref<engine::Transform> _transform;
    float delta = 0;  // the leftward distance beyond which the layer wraps

    void awake() override;
    void update() override;
};

}  // namespace game
