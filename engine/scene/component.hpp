#pragma once
#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/object.hpp"
#include "engine/scene/ref.hpp"
#include "engine/time/routine.hpp"

namespace engine {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;
class World;

// Which per-frame hooks a component type overrides; the world only lists a component for the
// hooks it has.
enum FrameHook : std::uint8_t {
    kUpdateHook = 1,
    kFixedUpdateHook = 2,
    kLateUpdateHook = 4,
    kAllFrameHooks = 7,
};

// A behaviour attached to a scene object. The engine calls the hooks; the defaults do nothing.
class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return owner_; }
    // The world of the owner; null while the component is not on an object.
    World* world() const;
    Transform& transform() const;
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;
    // The registered type name ("" for types not in the registry).
    std::string typeName() const;

    template <class T>
    T* getComponent() const;

    // Lifecycle hooks.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onBecameInvisible() {}
    virtual void onCollisionEnter2D(const Collision2D&) {}
    virtual void onCollisionStay2D(const Collision2D&) {}
    virtual void onCollisionExit2D(const Collision2D&) {}
    virtual void onTriggerEnter2D(Collider2D&) {}
    virtual void onTriggerStay2D(Collider2D&) {}
    virtual void onTriggerExit2D(Collider2D&) {}

    // The contact hooks a component type overrides, as bits; the contact report pass builds
    // reports only for objects where one of them is heard.
    enum ContactHook : std::uint8_t {
        kCollisionEnter = 1,
        kCollisionStay = 2,
        kCollisionExit = 4,
        kTriggerEnter = 8,
        kTriggerStay = 16,
        kTriggerExit = 32,
        kAllContactHooks = 63
    };
    template <class T>
    static constexpr std::uint8_t contactHooksOf();
    std::uint8_t contactHooks() const { return contactHooks_; }
    // Set once by whatever creates the component knowing its type.
    void setContactHooks(std::uint8_t hooks);
    // Moves on whenever a component that hears contacts appears.
    static std::uint64_t contactHookEpoch() { return contactHookEpoch_; }
    static void contactListenersChanged() { ++contactHookEpoch_; }

    // Routines owned by this component: they end when it or its object is destroyed or the
    // object is deactivated; disabling the component does not stop them.
    RoutineHandle startCoroutine(Routine routine);
    void stopCoroutine(const RoutineHandle& handle);
    void stopAllCoroutines();

    // Invocation of a registered operation by name, once or repeating, in scaled time.
    void invoke(const std::string& operation, float delay);
    void invokeRepeating(const std::string& operation, float delay, float period);
    void invoke(std::function<void()> fn, float delay, const std::string& name = "");
    void invokeRepeating(std::function<void()> fn, float delay, float period,
                         const std::string& name = "");
    void cancelInvoke();
    void cancelInvoke(const std::string& name);
    bool isInvoking(const std::string& name) const;

    // Calls a registered operation of this component; false when it has none of that name.
    bool callOperation(const std::string& name, const nlohmann::json& arg);

    template <class T>
    static constexpr std::uint8_t frameHooksOf();

  private:
    friend class GameObject;
    friend class World;
    friend class SceneBuilder;
    friend class ComponentRegistry;
    GameObject* owner_ = nullptr;
    std::uint8_t frameHooks_ = kAllFrameHooks;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // onEnable ran without a matching onDisable
    long createdFrame_ = 0;
    std::uint8_t contactHooks_ = kAllContactHooks;  // a type nobody told us about hears all
    static inline std::uint64_t contactHookEpoch_ = 1;
};

template <class T>
constexpr std::uint8_t Component::contactHooksOf() {
    std::uint8_t m = 0;
    // A type that overrides a hook names it as its own member, not as Component's.
    auto bit = [&m](bool own, ContactHook h) {
        if (own) m = static_cast<std::uint8_t>(m | h);
    };
    bit(!std::is_same_v<decltype(&T::onCollisionEnter2D), decltype(&Component::onCollisionEnter2D)>,
        kCollisionEnter);
    bit(!std::is_same_v<decltype(&T::onCollisionStay2D), decltype(&Component::onCollisionStay2D)>,
        kCollisionStay);
    bit(!std::is_same_v<decltype(&T::onCollisionExit2D), decltype(&Component::onCollisionExit2D)>,
        kCollisionExit);
    bit(!std::is_same_v<decltype(&T::onTriggerEnter2D), decltype(&Component::onTriggerEnter2D)>,
        kTriggerEnter);
    bit(!std::is_same_v<decltype(&T::onTriggerStay2D), decltype(&Component::onTriggerStay2D)>,
        kTriggerStay);
    bit(!std::is_same_v<decltype(&T::onTriggerExit2D), decltype(&Component::onTriggerExit2D)>,
        kTriggerExit);
    return m;
}

template <class T>
constexpr std::uint8_t Component::frameHooksOf() {
    using Hook = void (Component::*)();
    std::uint8_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::update), Hook>) m |= kUpdateHook;
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), Hook>) m |= kFixedUpdateHook;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), Hook>) m |= kLateUpdateHook;
    return m;
}

}  // namespace engine
