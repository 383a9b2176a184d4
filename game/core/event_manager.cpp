/*
 * Routes string-named events to listeners through one bus object per world, whose handle lives in
 * GameState. Listeners may subscribe before the bus has woken, because subscribing searches the
 * scene for it; removing and raising do nothing without a bus. A raise runs its listeners at once,
 * inside the caller, so events can nest.
 */
#include "game/core/event_manager.hpp"

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/scene/component_registry.hpp"

namespace game {

namespace {
// A listener that raises the event it is hearing would recurse without end.
constexpr int kMaxNesting = 32;
}  // namespace

EventManager* EventManager::liveInstance(engine::World& world) {
    return instance(world).get();
}

// A bus already adopted by StartListening finds itself as current here and takes neither branch.
void EventManager::awake() {
    EventManager* current = liveInstance(*world());
    if (!current) {
        instance(*world()) = this;
        world()->dontDestroyOnLoad(gameObject());
    } else if (current != this) {
        world()->destroy(gameObject());
    }
}

void EventManager::StartListening(engine::World& world, const std::string& eventName,
                                  Listener listener) {
    EventManager* bus = liveInstance(world);
    if (!bus) {
        bus = world.findObjectOfType<EventManager>();
        if (!bus) {
            world.log().log("Have no event manager on scene");
            return;
        }
        // Found before it woke as the bus: it ends with its scene.
        instance(world) = bus;
    }
    // The index operator creates the event's entry on first subscription.
    bus->eventDictionary[eventName].addListener(std::move(listener));
}

void EventManager::StopListening(engine::World& world, const std::string& eventName,
                                 const Listener& listener) {
    EventManager* bus = liveInstance(world);
    if (!bus) return;
    auto it = bus->eventDictionary.find(eventName);
    if (it != bus->eventDictionary.end()) it->second.removeListener(listener);
}

void EventManager::TriggerEvent(engine::World& world, const std::string& eventName,
                                engine::GameObject* obj, const Param& param) {
    EventManager* bus = liveInstance(world);
    if (!bus) return;
    auto it = bus->eventDictionary.find(eventName);
    if (it == bus->eventDictionary.end()) return;
    // One counter serves all event names, so two events that raise each other are stopped too: 32
    // raises may be open at once and the next one is dropped.
    int& nesting = GameState::of(world).eventNesting;
    if (nesting >= kMaxNesting) {
        world.log().log("event \"" + eventName + "\" raised too deep inside other events: dropped");
        return;
    }
    ++nesting;
    // A listener may subscribe to a new name during this call: inserting into a std::map leaves
    // the iterator valid.
    it->second.invoke(obj, param);
    --nesting;
}

ENGINE_COMPONENT(EventManager) {}

}  // namespace game
