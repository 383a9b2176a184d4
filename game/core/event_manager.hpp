#pragma once
#include <map>
#include <string>

#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "game/core/game_state.hpp"
#include "game/core/my_event.hpp"

namespace game {

// The game's string-keyed publish and subscribe bus. The first bus that wakes in a run keeps its
// object across scene loads; later copies remove themselves.
class EventManager : public engine::Component {
  public:
    using Listener = MyEvent::Listener;
    using Param = MyEvent::Param;

    static void StartListening(engine::World& world, const std::string& eventName,
                               Listener listener);
    static void StopListening(engine::World& world, const std::string& eventName,
                              const Listener& listener);
    static void TriggerEvent(engine::World& world, const std::string& eventName,
                             engine::GameObject* obj = nullptr, const Param& param = std::nullopt);

    // The bus in use, or empty.
    static engine::Ref<EventManager>& instance(engine::World& w) {
        return GameState::of(w).eventManager;
    }

    std::map<std::string, MyEvent> eventDictionary;

    void awake() override;

  private:
    static EventManager* liveInstance(engine::World& world);
};

}  // namespace game
