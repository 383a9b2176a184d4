/*
 * Matches the key by name rather than by identity: start saves the name, and a bump by any body so
 * named releases the door and puts out the lights. Without a Key at start the door never opens.
 */
#include "game/hazards/lock_door.hpp"

#include "engine/core/debug_log.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/scene/world.hpp"
#include "engine/tween/tween_component.hpp"
#include "game/core/contact_tags.hpp"

namespace game {

namespace {
void lightsOut(engine::GameObject* go) {
    if (!go) return;
    // Only direct children named exactly "Light" are darkened, not deeper ones.
    for (engine::Transform* ch : go->transform().children())
        if (ch->gameObject()->name() == "Light")
            if (auto* r = ch->gameObject()->getComponent<engine::SpriteRenderer>())
                r->color = engine::Color::black();
}
void play(engine::GameObject* door) {
    if (!door) return;
    // A door without a tween stays where it is.
    if (auto* t = door->getComponent<engine::TweenComponent>()) t->play();
}
}  // namespace

void LockDoor::start() {
    // The key is known by name; once it is read here the door no longer needs the object.
    hasKey_ = static_cast<bool>(Key);
    if (hasKey_) keyName_ = Key->name();
    if (!hasKey_)
        world()->log().warning("LockDoor \"" + gameObject()->name() +
                               "\" has no Key: it stays locked");
}

void LockDoor::onCollisionEnter2D(const engine::Collision2D& c) {
    engine::GameObject* body = ContactTags::bodyObject(c);
    // While the Key object exists its current name counts, even after a rename; once it is gone
    // the saved one does.
    if (!hasKey_ || !body || body->name() != (Key ? Key->name() : keyName_)) return;
    if (auto* box = getComponent<engine::BoxCollider2D>()) box->setEnabled(false);
    play(door1.get());
    play(door2.get());
    lightsOut(door1.get());
    lightsOut(door2.get());
    // The Key may be gone by now; lightsOut accepts null.
    lightsOut(Key.get());
}

ENGINE_COMPONENT(LockDoor) {
    type.field("door1", &LockDoor::door1)
        .field("door2", &LockDoor::door2)
        .field("Key", &LockDoor::Key);
}

}  // namespace game
