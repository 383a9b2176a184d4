#pragma once
#include "engine/scene/system_registry.hpp"
#include "engine/scene/world.hpp"
#include "game/core/game_state.hpp"

namespace game {

// The game's entry in the systems' order: after everything the engine's frame drew.
constexpr engine::SystemOrder kModalFlagOrder = engine::SystemOrder::GameFirst;

// Clears the popups' modal flag at the end of the frame in which a popup was destroyed, so that
// every reader of that frame still sees it set and no Back press is taken twice. A new run
// starts with the flag clear.
class ModalFlagSystem : public engine::EngineSystem {
  public:
    explicit ModalFlagSystem(engine::World& world);
    ~ModalFlagSystem() override;

    void endFrame() override;

    // Called by a popup that is being destroyed.
    static void clearAtEndOfFrame(engine::World& world);

  private:
    engine::World& world_;
};

}  // namespace game
