#include "game/core/my_event.hpp"

#include <algorithm>

namespace game {

void MyEvent::addListener(Listener l) {
    // Entries of components that are gone can never be called or removed by their owner.
    std::erase_if(listeners_, [](const Listener& e) { return !e.target; });
    listeners_.push_back(std::move(l));
}

void MyEvent::removeListener(const Listener& l) {
    std::erase_if(listeners_, [&](const Listener& e) { return e == l || !e.target; });
}

void MyEvent::invoke(engine::GameObject* obj, const Param& param) const {
    const std::vector<Listener> snapshot = listeners_;
    for (const Listener& l : snapshot)
        if (l.target) l.call(obj, param);
}

}  // namespace game
