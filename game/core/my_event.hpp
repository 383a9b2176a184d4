#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/ref.hpp"

namespace game {

// One named event of the bus: an ordered list of listeners.
class MyEvent {
  public:
    using Param = std::optional<std::string>;

    // A callable bound to one component and one of its methods. Two listeners are equal when they
    // name the same component and the same method, so one built anew unsubscribes the old one.
    struct Listener {
        engine::Ref<engine::Component> target;
        const void* method = nullptr;
        std::function<void(engine::GameObject*, const Param&)> call;

        bool operator==(const Listener& o) const {
            return method == o.method && target.get() == o.target.get();
        }
    };

    // Binds a listener: MyEvent::bind<&MainScript::BallonKilled>(this).
    template <auto Method, class C>
    static Listener bind(C* component) {
        Listener l;
        l.target = component;
        l.method = &MethodKey<Method>::tag;
        l.call = [component](engine::GameObject* obj, const Param& p) {
            (component->*Method)(obj, p);
        };
        return l;
    }

    void addListener(Listener l);
    void removeListener(const Listener& l);
    // Calls the listeners present when the call began, in order; ones whose component is gone
    // are skipped.
    void invoke(engine::GameObject* obj, const Param& param) const;
    std::size_t listenerCount() const { return listeners_.size(); }

  private:
    template <auto Method>
    struct MethodKey {
        static inline const char tag = 0;
    };
    std::vector<Listener> listeners_;
};

}  // namespace game
