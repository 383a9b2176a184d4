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

// A behaviour attached to a scene object, run by the object's world.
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

    // Hooks. The world calls them; the defaults do nothing. Units: seconds (Time), metres and
    // degrees (Transform), newton-seconds for impulses (Collision2D). Any hook may destroy
    // objects and components (they read dead at once and get no further hooks, and are freed at
    // the end of the frame), enable, disable, activate and create them.

    // Once, when the component first is in an active object: inside the clone, the scene load or
    // addComponent that made it, before that call returns. Objects are placed, references set.
    virtual void awake() {}
    // Each time it becomes enabled and active: right after awake, then on setEnabled(true),
    // setActive(true) of an object above it, or a move out of an inactive branch.
    virtual void onEnable() {}
    // Once, before its first fixed update or update, never in the frame it was made: at the
    // start of the first physics step or of the update pass after that frame, in the order the
    // components woke.
    virtual void start() {}
    // Once a frame (frame step "update" of `Engine::frame`) while enabled and active, after the
    // UI's clicks, at every time scale. Components run in object creation order, then their order
    // on the object; one enabled by an earlier hook runs in the same pass, one disabled or
    // destroyed does not.
    virtual void update() {}
    // Before each 0.02 s physics step (frame step "physics"), in the same order as update; none at
    // time scale 0. Forces and velocities set here act on that step; world()->time().deltaTime() is
    // the step.
    virtual void fixedUpdate() {}
    // Once a frame after routines and tweens (frame step "late"), in the same order as update.
    virtual void lateUpdate() {}
    // When it stops being enabled and active: setEnabled(false), deactivation of an object
    // above it, a move into an inactive branch, and before onDestroy.
    virtual void onDisable() {}
    // Once, when it or its object is destroyed (after onDisable), if awake ran.
    virtual void onDestroy() {}
    // At the render step, when a sprite renderer on this object leaves the main camera's view.
    virtual void onBecameInvisible() {}
    // Contacts, after each physics step (frame step "physics"): enter and exit once per touching
    // pair, stay once per step while touching (sleeping bodies included). They go to every live
    // component of an active object, disabled components included, on the collider's object
    // and, when different, its body's object. Bodies and colliders may be changed and destroyed
    // from here: the step is over, nothing is dropped.
    virtual void onCollisionEnter2D(const Collision2D&) {}
    virtual void onCollisionStay2D(const Collision2D&) {}
    virtual void onCollisionExit2D(const Collision2D&) {}
    // The same for pairs where either collider is a trigger; the argument is the other one.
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

    // Routines owned by this component: they end when it or its object is destroyed or the
    // object is deactivated; disabling the component does not stop them.
    RoutineHandle startCoroutine(Routine routine);
    void stopCoroutine(const RoutineHandle& handle);
    void stopAllCoroutines();

    // Invocation of a registered operation by name, once or repeating; delay and period in
    // scaled seconds.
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
