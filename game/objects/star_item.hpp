#pragma once
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/ref.hpp"

namespace game {

// A star picked up by the first non-trigger collider that enters it.
class StarItem : public engine::Component {
  public:
    bool isTrigger = false;                  // taken
    engine::Ref<engine::GameObject> effect;  // template
    std::vector<std::shared_ptr<engine::AudioClip>> audioList;

    static constexpr float kRemoveDelay = 0.1f;

    void onTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace game
