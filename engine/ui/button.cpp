#include "engine/ui/button.hpp"

#include <algorithm>

#include "engine/scene/component_registry.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

ENGINE_COMPONENT(Button) {
    type.field("interactable", &Button::interactable)
        .field("targetGraphic", &Button::targetGraphic)
        .field("onClick", &Button::onClick)
        .op("click", &Button::onPointerClick);
}

int Button::addListener(Listener fn) {
    int id = nextId_++;
    listeners_.emplace_back(id, std::move(fn));
    return id;
}

bool Button::removeListener(int id) {
    auto it = std::find_if(listeners_.begin(), listeners_.end(),
                           [id](const auto& l) { return l.first == id; });
    if (it == listeners_.end()) return false;
    listeners_.erase(it);
    return true;
}

void Button::removeAllListeners() {
    listeners_.clear();
}

void Button::onPointerClick() {
    if (isInteractable()) invokeClick();
}

void Button::invokeClick() {
    // A call may add or remove listeners (or destroy this button, which stays in memory until
    // the frame ends): run from copies, and skip a listener removed meanwhile. Listeners added
    // meanwhile wait for the next click.
    std::vector<BoundCall> calls = onClick;
    for (const BoundCall& c : calls) c.invoke();
    auto snapshot = listeners_;
    for (auto& [id, fn] : snapshot) {
        bool still = std::any_of(listeners_.begin(), listeners_.end(),
                                 [id = id](const auto& l) { return l.first == id; });
        if (still && fn) fn();
    }
}

}  // namespace engine
