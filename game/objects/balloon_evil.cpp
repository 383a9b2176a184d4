/*
 * Runs an evil balloon from its ascent to one of two ends. Physics steps push it upward, while
 * update samples its position and fails the level once it climbs too high. Collisions, triggers,
 * blasts and fire lead to forceDestroy, which spawns the effect, plays the sound, raises the event
 * and destroys the object. isExploded keeps that sequence from running twice, and the level's
 * shared win and fail flags keep an escape from being handled again.
 */
#include "game/objects/balloon_evil.hpp"

#include <cmath>

#include "engine/anim/particle_system.hpp"
#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/time/time.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/core/contact_tags.hpp"
#include "game/core/event_manager.hpp"
#include "game/core/event_name.hpp"
#include "game/core/game_data.hpp"
#include "game/core/level_control.hpp"
#include "game/hero/hero_bower.hpp"
#include "game/objects/blue_balloon.hpp"

namespace game {

namespace {
// The balloon's colour as drawn: the middle of its sprite (the art keeps a flat colour there)
// times the renderer's tint; white without a renderer.
engine::Color drawnColor(const engine::GameObject& go) {
    const auto* sr = go.getComponent<engine::SpriteRenderer>();
    if (!sr) return engine::Color::white();
    engine::Color c = sr->color;
    if (sr->sprite && sr->sprite->texture()) {
        const engine::Rect& r = sr->sprite->rect();
        // The sprite's rect is in texture pixels, so a rect at x 64 with width 32 is read at
        // column 80.
        engine::Color p = sr->sprite->texture()->getPixel(static_cast<int>(r.x + r.width / 2),
                                                          static_cast<int>(r.y + r.height / 2));
        // The channels multiply: a tint of 0.5 over a pixel of 0.8 gives 0.4. Alpha comes from the
        // tint alone.
        c = {c.r * p.r, c.g * p.g, c.b * p.b, c.a};
    }
    return c;
}
}  // namespace

void BalloonEvil::fixedUpdate() {
    auto* rb = getComponent<engine::Rigidbody2D>();
    if (!rb) return;
    // With the default forces, a balloon rising slower than 1 gets a push of 20 along world up; a
    // faster one gets 2 along its own up axis, which tilts with it.
    if (rb->velocity().y < 1)
        rb->addForce({0, floatForce0});
    else
        rb->addRelativeForce({0, floatForce1});
}

void BalloonEvil::update() {
    double t = world()->time().timeSinceLevelLoad();
    if (t >= time) {
        time = static_cast<int>(std::floor(t)) + 1;
        // onBecameInvisible puts its effect at this sample, so it can trail the real position by
        // up to about a second.
        lasPos = transform().position();
    }
    // An escape counts only while the game window is the last one and the level is undecided.
    // Setting isFail below makes this test return on later frames.
    if (GameData::lastWindow(*world()) != "game" || transform().position().y <= kEscapeHeight ||
        LevelControl::isWin(*world()) || LevelControl::isFail(*world()))
        return;
    LevelControl* main = GameData::getInstance(*world()).main.get();
    // The level still fails without a controller, and the flag also keeps the message from
    // repeating each frame.
    if (!main) {
        world()->log().log("balloon escaped with no level controller");
        LevelControl::isFail(*world()) = true;
        return;
    }
    main->pauseGame(true);
    LevelControl::isFail(*world()) = true;
    main->showMenu(2);
    main->hideUI();
    if (engine::GameObject* hero = world()->find("hero"))
        if (auto* bower = hero->getComponent<Hero_Bower>()) bower->playAnimSad();
}

void BalloonEvil::onCollisionEnter2D(const engine::Collision2D& c) {
    if (isExploded) return;
    // Tested before the tags, so an unshootable balloon ignores whatever hangs under a cloneBow
    // parent, arrows included.
    if (unShootable &&
        ContactTags::parentNameContains(ContactTags::bodyObject(c), ContactTags::cloneBow))
        return;
    if (ContactTags::tagIsAny(ContactTags::colliderObject(c),
                              {ContactTags::arrow, ContactTags::heavyhammer}))
        forceDestroy();
}

void BalloonEvil::onTriggerEnter2D(engine::Collider2D& other) {
    if (isExploded) return;
    engine::GameObject* go = ContactTags::colliderObject(other);
    if (unShootable && ContactTags::parentNameContains(go, ContactTags::cloneBow)) return;
    if (ContactTags::tagIs(go, ContactTags::arrow)) forceDestroy();
}

void BalloonEvil::onBecameInvisible() {
    // A balloon that is being switched off leaves no effect. An empty effect slot also skips the
    // sound below.
    if (!gameObject()->activeInHierarchy() || !effectInvisiable) return;
    world()->instantiate(effectInvisiable.get(), lasPos, {});
    AudioManager* player = AudioManager::createIfNeeded(*world());
    if (player && InvisiableAudio) player->PlaySound(InvisiableAudio);
}

void BalloonEvil::forceDestroy() {
    if (isExploded) return;
    // Set before the effects and the event, so a listener that calls forceDestroy again returns at
    // the check above.
    isExploded = true;
    engine::World& e = *world();
    // This ref tells, after each call that may run other code, whether the balloon still exists.
    engine::Ref<engine::Component> self(this);
    if (effectPop) {
        // The shreds are the balloon's own colour, a little darker for some.
        engine::GameObject* pop = e.instantiate(effectPop.get(), transform().position(), {});
        engine::Color c = drawnColor(*gameObject());
        engine::Color shade{c.r * 0.75f, c.g * 0.75f, c.b * 0.75f, c.a};
        if (pop)
            for (auto* ps : pop->getComponentsInChildren<engine::ParticleSystem>(true))
                ps->startColor = {c, shade};
    }
    AudioManager* player = AudioManager::createIfNeeded(*world());
    if (player && popAudio) player->PlaySound(popAudio);
    // Raised before the destroy call, so listeners receive a balloon that is still there.
    EventManager::TriggerEvent(*world(), EventName::BallonKilled, gameObject());
    if (!self) return;  // a listener removed the balloon already
    // A blue balloon drops its bomb where it popped.
    if (auto* blue = getComponent<BlueBalloon>()) blue->OnBlueDestroy();
    // Checked again because OnBlueDestroy runs in between.
    if (self) e.destroy(gameObject());
}

bool BalloonEvil::onBlast(engine::Component&, int, bool tagged) {
    // An untagged blast leaves the balloon alone; the damage amount plays no part here or in
    // onFire.
    if (tagged) forceDestroy();
    return false;
}

bool BalloonEvil::onFire(int) {
    forceDestroy();
    return false;
}

ENGINE_COMPONENT(BalloonEvil) {
    type.field("effectPop", &BalloonEvil::effectPop)
        .field("effectInvisiable", &BalloonEvil::effectInvisiable)
        .field("unShootable", &BalloonEvil::unShootable)
        .field("popAudio", &BalloonEvil::popAudio)
        .field("InvisiableAudio", &BalloonEvil::InvisiableAudio)
        .field("floatForce0", &BalloonEvil::floatForce0)
        .field("floatForce1", &BalloonEvil::floatForce1)
        .op("forceDestroy", &BalloonEvil::forceDestroy);
}

}  // namespace game
