/*
 * Runs a bomb from arming to explosion. `awake` starts the arming wait; a tagged collision after
 * it, or `forceDestroy` at any time, goes through `light` to the `StartBomb` coroutine, which
 * waits out the fuse and calls `blast`. `isACtiveBoom` is set once and never cleared, so a bomb
 * can be lit only once. The explosion itself is done by `Blast`, with this bomb as host.
 */
#include "game/hazards/bomb.hpp"

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/scene/component_registry.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/core/contact_tags.hpp"
#include "game/hazards/blast.hpp"
#include "game/hazards/rigidbody2d_extension.hpp"
#include "game/hazards/smart_bomb.hpp"

namespace game {

ENGINE_COMPONENT(Bomb) {
    type.field("fire", &Bomb::fire)
        .field("isSmartBoom", &Bomb::isSmartBoom)
        .field("BomExpolor", &Bomb::BomExpolor)
        .field("audioFire", &Bomb::audioFire)
        .field("audioExplosison", &Bomb::audioExplosison)
        .field("damage", &Bomb::damage)
        .field("tags", &Bomb::tags)
        .field("radius", &Bomb::radius)
        .op("forceDestroy", &Bomb::forceDestroy)
        .op("destroySmartBomb", &Bomb::destroySmartBomb);
}

void Bomb::awake() {
    // Written as a negated test so that NaN is caught too; `radius < 0` would let it through. A
    // radius of 0 is kept.
    if (!(radius >= 0)) {
        world()->log().warning("bomb \"" + gameObject()->name() + "\": radius " +
                               std::to_string(radius) + " is negative; using 1");
        radius = 1;
    }
    startCoroutine(arm());
}

engine::Routine Bomb::arm() {
    // Collisions before this wait ends are ignored, whatever their tag.
    co_await engine::waitSeconds(0.5);
    isActiveCollision = true;
}

void Bomb::light() {
    if (engine::ParticleSystem* f = fire.get(); f && !f->isPlaying()) f->play();
    startCoroutine(StartBomb());
}

void Bomb::onCollisionEnter2D(const engine::Collision2D& c) {
    if (isACtiveBoom || !isActiveCollision) return;
    if (ContactTags::tagInList(ContactTags::bodyObject(c), tags)) light();
}

void Bomb::forceDestroy() {
    if (isACtiveBoom) return;
    light();
}

void Bomb::destroySmartBomb() {
    if (!isSmartBoom) return;
    SmartBomb* smart = getComponent<SmartBomb>();
    if (!smart) return;
    smart->bomb_destroy();
    smart->killMove();
    // A body that is not dynamic does not react to forces, so the bomb must become dynamic before
    // `blast` pushes it.
    if (auto* rb = getComponent<engine::Rigidbody2D>())
        if (rb->bodyType() != engine::RigidbodyType2D::Dynamic)
            rb->setBodyType(engine::RigidbodyType2D::Dynamic);
}

engine::Routine Bomb::StartBomb() {
    // `StartBomb` is public and may be started without `light`, so it tests the flag and starts
    // the flame itself.
    if (isACtiveBoom) co_return;
    if (engine::ParticleSystem* f = fire.get(); f && !f->isPlaying()) f->play();
    // Set before the wait: a second start during the 3 seconds then returns at once instead of
    // causing a second explosion.
    isACtiveBoom = true;
    AudioManager* player = AudioManager::createIfNeeded(*world());
    if (player && audioFire) player->PlaySound(audioFire);
    co_await engine::waitSeconds(3);
    blast();
}

void Bomb::blast() {
    engine::Ref<Bomb> self(this);
    // Set before anything is hit, so objects that ask `IsExploer` during the blast already get
    // true.
    isExploer = true;
    AudioManager* player = AudioManager::createIfNeeded(*world());
    if (player && audioExplosison) player->PlaySound(audioExplosison);
    destroySmartBomb();
    if (!self) return;
    // Kept as a copy, so the explosion effect appears where the blast took place even if the bomb
    // has moved since.
    engine::Vec3 at = transform().position();
    Blast reach;
    reach.at = at;
    reach.radius = radius;
    reach.damage = damage;
    reach.popsByName = true;
    reach.dropsPieces = true;
    // False means this bomb was removed during the run, and its members must not be touched any
    // more.
    if (!reach.run(*this)) return;
    // Fetched again because the run calls into other objects, after which the earlier pointer may
    // no longer hold.
    player = AudioManager::createIfNeeded(*world());
    if (player && audioExplosison) player->PlaySound(audioExplosison);
    if (auto* rb = getComponent<engine::Rigidbody2D>())
        Rigidbody2DExtension::AddExplosionForce(rb, Blast::kForce, {0, 0, 0}, Blast::kForceRadius);
    if (BomExpolor) world()->instantiate(BomExpolor.get(), at, {});
    if (engine::ParticleSystem* f = fire.get()) f->stop();
    // Covers the bombs for which `destroySmartBomb` returned early: those without `isSmartBoom` or
    // without a `SmartBomb` component.
    if (auto* rb = getComponent<engine::Rigidbody2D>())
        if (rb->bodyType() != engine::RigidbodyType2D::Dynamic)
            rb->setBodyType(engine::RigidbodyType2D::Dynamic);
}

}  // namespace game
