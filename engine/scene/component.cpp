/*
 * Passes a component's calls on to its type's registry entry and to its world. Operations are
 * found by the object's dynamic type; coroutines and timers go to the world's scheduler with the
 * component as their owner. Without a world the timer calls do nothing and isInvoking is false.
 */
#include "engine/scene/component.hpp"

#include <cstdio>
#include <typeindex>

#include "engine/scene/component_registry.hpp"
#include "engine/scene/world.hpp"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}

bool Component::isActiveAndEnabled() const {
    return isAlive() && enabled_ && owner_ && owner_->activeInHierarchy();
}

void Component::setContactHooks(std::uint8_t hooks) {
    contactHooks_ = hooks;
    // The registry's factory calls this before there is an owner, hence no world: the mask is then
    // stored without notice.
    if (World* w = world(); w && hooks) w->contactListenersChanged();
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (World* w = world()) w->componentEnabledChanged(this);
}

std::string Component::typeName() const {
    // typeid gives the most derived type, so an unregistered subclass of a registered type gets an
    // empty name.
    const TypeInfo* info = ComponentRegistry::find(std::type_index(typeid(*this)));
    return info ? info->name : std::string();
}

bool Component::callOperation(const std::string& name, const nlohmann::json& arg) {
    const TypeInfo* info = ComponentRegistry::find(std::type_index(typeid(*this)));
    if (!info) return false;
    auto it = info->operations.find(name);
    if (it == info->operations.end()) return false;
    // True means the operation exists, not that arg suited it: text "abc" for an int parameter
    // still makes the call, with 0.
    it->second(*this, arg);
    return true;
}

RoutineHandle Component::startCoroutine(Routine routine) {
    World* w = world();
    if (!w) {
        // No world, so no log to say it on: standard error alone.
        std::fprintf(stderr, "Coroutine couldn't be started: the component is not in a scene\n");
        return {};
    }
    return w->scheduler().start(this, std::move(routine));
}

void Component::stopCoroutine(const RoutineHandle& handle) {
    if (World* w = world()) w->scheduler().stop(handle);
}

void Component::stopAllCoroutines() {
    if (World* w = world()) w->scheduler().stopAll(this);
}

void Component::invoke(const std::string& operation, float delay) {
    // The timer holds a handle rather than this, so a component destroyed before the delay ends
    // reads null and is not called.
    Ref<Component> self(this);
    // The operation's name is also passed as the timer's name, so cancelInvoke(name) and
    // isInvoking can be given it.
    invoke(
        [self, operation] {
            if (auto* c = self.get()) c->callOperation(operation, nullptr);
        },
        delay, operation);
}

void Component::invokeRepeating(const std::string& operation, float delay, float period) {
    Ref<Component> self(this);
    invokeRepeating(
        [self, operation] {
            if (auto* c = self.get()) c->callOperation(operation, nullptr);
        },
        delay, period, operation);
}

void Component::invoke(std::function<void()> fn, float delay, const std::string& name) {
    // The period of -1 marks a single run.
    if (World* w = world()) w->scheduler().addInvoke(this, std::move(fn), name, delay, -1);
}

void Component::invokeRepeating(std::function<void()> fn, float delay, float period,
                                const std::string& name) {
    if (World* w = world()) w->scheduler().addInvoke(this, std::move(fn), name, delay, period);
}

void Component::cancelInvoke() {
    if (World* w = world()) w->scheduler().cancelInvokes(this, nullptr);
}

void Component::cancelInvoke(const std::string& name) {
    if (World* w = world()) w->scheduler().cancelInvokes(this, &name);
}

bool Component::isInvoking(const std::string& name) const {
    World* w = world();
    return w && w->scheduler().isInvoking(this, name);
}

}  // namespace engine
