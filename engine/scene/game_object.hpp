#pragma once
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/transform.hpp"

namespace engine {

// Where an object lives: the active scene, kept across loads, or the template store.
enum class ObjectHome { Scene, Persistent, Template };

class GameObject : public Object {
  public:
    explicit GameObject(std::string name);
    ~GameObject() override;

    // Creates an object in a world (awake and enable run before returning).
    static GameObject* create(World& world, const std::string& name, Transform* parent = nullptr);

    // The world the object lives in; null until it is built into one.
    World* world() const { return world_; }
    // The object's place in its world's frame order (0 until it joins one).
    std::uint64_t worldSeq() const { return worldSeq_; }

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(const std::string& t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int l) { layer_ = l; }

    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool on);

    ObjectHome home() const { return home_; }

    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        c->frameHooks_ = Component::frameHooksOf<T>();
        raw->setContactHooks(Component::contactHooksOf<T>());
        attach(std::move(c));
        return raw;
    }
    // Adds a registered component by type name; null when the name is unknown.
    Component* addComponentByName(const std::string& typeName);

    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (c->isAlive())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    Component* getComponentByName(const std::string& typeName) const;
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (c->isAlive())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Self first, then children depth first in child order.
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(this, includeInactive, out);
        return out;
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        auto all = getComponentsInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    template <class T>
    T* getComponentInParent() const {
        for (const Transform* t = &transform(); t; t = t->parent())
            if (auto* c = t->gameObject()->getComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the named registered operation on every component of this object that has one.
    void sendMessage(const std::string& op, const nlohmann::json& arg = nullptr);
    // The same on this object and its active children, depth first.
    void broadcastMessage(const std::string& op, const nlohmann::json& arg = nullptr);

  private:
    friend class World;
    friend class SceneBuilder;
    friend class Component;
    template <class T>
    static void collectInChildren(const GameObject* go, bool includeInactive,
                                  std::vector<T*>& out) {
        if (!go->isAlive() || (!includeInactive && !go->activeInHierarchy())) return;
        for (auto& c : go->components_)
            if (c->isAlive())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* ch : go->transform_->children())
            collectInChildren<T>(ch->gameObject(), includeInactive, out);
    }
    void attach(std::unique_ptr<Component> c);
    // The transform caches what these make of the chain below.
    void setActiveSelf(bool on);
    void setHome(ObjectHome home);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool awoken_ = false;
    bool destroying_ = false;
    ObjectHome home_ = ObjectHome::Scene;
    World* world_ = nullptr;
    std::uint64_t worldSeq_ = 0;  // adoption order in the world, the frame's object order
    std::unique_ptr<Transform> transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

inline World* Component::world() const {
    return owner_ ? owner_->world() : nullptr;
}

template <class T>
T* Component::getComponent() const {
    return owner_ ? owner_->getComponent<T>() : nullptr;
}

}  // namespace engine
