/*
 * Keeps an object's active flag, its components and the messages sent down its tree. Whether an
 * object is active depends on the transform's cached chain, so the private setters mark that cache
 * stale after each change. setActive() turns a change into calls on the world, and components
 * added by type or by name all arrive through attach().
 */
#include "engine/scene/game_object.hpp"

#include <cstdio>

#include "engine/core/debug_log.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/scene/world.hpp"

namespace engine {

GameObject::GameObject(std::string name)
    : name_(std::move(name)), transform_(std::make_unique<Transform>(this)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::create(World& world, const std::string& name, Transform* parent) {
    return world.createObject(name, parent);
}

bool GameObject::activeInHierarchy() const {
    return isAlive() && transform_->activeChain();
}

void GameObject::setActiveSelf(bool on) {
    activeSelf_ = on;
    transform_->markStale();
}

void GameObject::setHome(ObjectHome home) {
    home_ = home;
    transform_->markStale();
}

void GameObject::setActive(bool on) {
    if (activeSelf_ == on || !isAlive()) return;
    // The flag alone does not decide: under an inactive parent, turning this object on gives false
    // before and false after, so the flag is stored and the world is not called.
    bool was = activeInHierarchy();
    setActiveSelf(on);
    bool now = activeInHierarchy();
    if (was == now || home_ == ObjectHome::Template) return;
    if (world_) {
        if (now)
            world_->activateTree(this);
        else
            world_->deactivateTree(this);
    }
}

void GameObject::attach(std::unique_ptr<Component> c) {
    c->owner_ = this;
    Component* raw = c.get();
    // The hook flags are read here, which is why addComponent() sets them before it calls
    // attach().
    if (raw->contactHooks() && world_) world_->contactListenersChanged();
    components_.push_back(std::move(c));
    if (awoken_ && world_) world_->componentAttached(raw);
}

Component* GameObject::addComponentByName(const std::string& typeName) {
    const TypeInfo* info = ComponentRegistry::find(typeName);
    if (!info) {
        // An object not yet in a world has no log: then it goes to standard error alone.
        std::string message = "no component type " + typeName;
        if (world_)
            world_->log().error(message);
        else
            std::fprintf(stderr, "%s\n", message.c_str());
        return nullptr;
    }
    auto c = info->factory();
    Component* raw = c.get();
    attach(std::move(c));
    return raw;
}

Component* GameObject::getComponentByName(const std::string& typeName) const {
    for (auto& c : components_)
        if (c->isAlive() && c->typeName() == typeName) return c.get();
    return nullptr;
}

void GameObject::sendMessage(const std::string& op, const nlohmann::json& arg) {
    // Goes by index and reads the size again each round, because an operation may attach a
    // component and make the vector reallocate.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->isAlive()) c->callOperation(op, arg);
    }
}

void GameObject::broadcastMessage(const std::string& op, const nlohmann::json& arg) {
    if (!activeInHierarchy()) return;
    // An operation may destroy this object, so the handle is checked before transform_ is touched
    // again.
    Ref<GameObject> self(this);
    sendMessage(op, arg);
    if (!self) return;
    // The children are copied as weak handles first, since an operation may reparent or destroy
    // some of them while the loop runs.
    std::vector<Ref<GameObject>> kids;
    for (Transform* t : transform_->children()) kids.emplace_back(t->gameObject());
    for (auto& k : kids)
        if (k) k->broadcastMessage(op, arg);
}

}  // namespace engine
