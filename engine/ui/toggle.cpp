/*
 * Keeps a toggle's state and tells others when it changes. setIsOn() stores the state and updates
 * the graphic first, then runs the bound calls and the listeners while the toggle is on its
 * world's Delivering stack, where sender() finds it. The isOn property is registered with the
 * silent setter, so setting it by that name runs no callbacks.
 */
#include "engine/ui/toggle.hpp"

#include <algorithm>

#include "engine/scene/component_registry.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

ENGINE_COMPONENT(Toggle) {
    type.field("interactable", &Toggle::interactable)
        .field("targetGraphic", &Toggle::targetGraphic)
        .field("graphic", &Toggle::graphic)
        .property("isOn", &Toggle::isOn, &Toggle::setIsOnWithoutNotify)
        .field("onValueChanged", &Toggle::onValueChanged)
        .op("click", &Toggle::onPointerClick);
}

Toggle* Toggle::sender(World& world) {
    auto& delivering = world.service<Delivering>().toggles;
    return delivering.empty() ? nullptr : delivering.back();
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    showGraphic();
}

void Toggle::showGraphic() {
    if (Graphic* g = graphic.get()) g->setEnabled(isOn_);
}

void Toggle::setIsOn(bool on) {
    // This also ends loops: two toggles that set each other to the same state stop here on the way
    // back.
    if (on == isOn_) return;
    setIsOnWithoutNotify(on);
    World* world = Component::world();
    std::vector<Toggle*>* delivering = world ? &world->service<Delivering>().toggles : nullptr;
    if (delivering) delivering->push_back(this);
    // The copy lets a call change onValueChanged, and it keeps the state filled into c.arg out of
    // the stored calls, where it would be passed again, outdated, at the next change.
    std::vector<BoundCall> calls = onValueChanged;
    for (BoundCall& c : calls) {
        if (c.arg.is_null()) c.arg = on;
        c.invoke();
    }
    auto snapshot = listeners_;
    for (auto& [id, fn] : snapshot) {
        bool still = std::any_of(listeners_.begin(), listeners_.end(),
                                 [id = id](const auto& l) { return l.first == id; });
        // Passes the state of this change, even if an earlier callback has flipped the toggle
        // again.
        if (still && fn) fn(on);
    }
    // Changes made by the callbacks have pushed and popped their own entries by now, so the last
    // entry is this toggle.
    if (delivering) delivering->pop_back();
}

int Toggle::addListener(Listener fn) {
    int id = nextId_++;
    listeners_.emplace_back(id, std::move(fn));
    return id;
}

bool Toggle::removeListener(int id) {
    auto it = std::find_if(listeners_.begin(), listeners_.end(),
                           [id](const auto& l) { return l.first == id; });
    if (it == listeners_.end()) return false;
    listeners_.erase(it);
    return true;
}

void Toggle::onPointerClick() {
    if (isInteractable()) setIsOn(!isOn_);
}

}  // namespace engine
