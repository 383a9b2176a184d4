#pragma once
#include <string>

#include "engine/core/debug_log.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/world.hpp"
#include "game/core/game_state.hpp"

namespace game {

// Base of scene singletons: the first component of type T registers itself; a second one in the
// same scene removes its own object. Not kept across scene loads.
template <class T>
class Singleton : public engine::Component {
  public:
    static engine::Ref<T>& instance(engine::World& w) {
        return GameState::of(w).template singleton<T>();
    }

    // The registered component, searched for in the scene when none is registered.
    static T* Instance(engine::World& w) {
        if (T* t = instance(w).get()) return t;
        T* found = w.findObjectOfType<T>();
        if (!found) {
            w.log().log("An instance of " + typeName() +
                        " is needed in the scene, but there is none.");
            return nullptr;
        }
        instance(w) = found;
        return found;
    }

    static bool IsInstance(engine::World& w) { return static_cast<bool>(instance(w)); }

    void awake() override {
        T* current = instance(*world()).get();
        if (current && current != this) {
            world()->destroy(gameObject());
            return;
        }
        instance(*world()) = static_cast<T*>(this);
    }

  private:
    static std::string typeName() {
        const engine::TypeInfo* info = engine::ComponentRegistry::find(typeid(T));
        return info ? info->name : std::string("component");
    }
};

}  // namespace game
