#include "game/core/event_manager.hpp"

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/scene/component_registry.hpp"

namespace game {

namespace {
// A listener that raises the event it is hearing would recurse without end.
constexpr int kMaxNesting = 32;
int& nesting = GameState::get().eventNesting;
}  // namespace

EventManager* EventManager::liveInstance() {
    return instance.get();
}

void EventManager::awake() {
    EventManager* current = liveInstance();
    if (!current) {
        instance = this;
        world()->dontDestroyOnLoad(gameObject());
    } else if (current != this) {
        world()->destroy(gameObject());
    }
}

void EventManager::StartListening(const std::string& eventName, Listener listener) {
    EventManager* bus = liveInstance();
    if (!bus) {
        if (engine::World* w = GameState::get().world) bus = w->findObjectOfType<EventManager>();
        if (!bus) {
            engine::DebugLog::log("Have no event manager on scene");
            return;
        }
        // Found before it woke as the bus: it ends with its scene.
        instance = bus;
    }
    bus->eventDictionary[eventName].addListener(std::move(listener));
}

void EventManager::StopListening(const std::string& eventName, const Listener& listener) {
    EventManager* bus = liveInstance();
    if (!bus) return;
    auto it = bus->eventDictionary.find(eventName);
    if (it != bus->eventDictionary.end()) it->second.removeListener(listener);
}

void EventManager::TriggerEvent(const std::string& eventName, engine::GameObject* obj,
                                const Param& param) {
    EventManager* bus = liveInstance();
    if (!bus) return;
    auto it = bus->eventDictionary.find(eventName);
    if (it == bus->eventDictionary.end()) return;
    if (nesting >= kMaxNesting) {
        engine::DebugLog::log("event \"" + eventName +
                              "\" raised too deep inside other events: dropped");
        return;
    }
    ++nesting;
    it->second.invoke(obj, param);
    --nesting;
}

ENGINE_COMPONENT(EventManager) {}

}  // namespace game
