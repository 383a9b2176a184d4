#include "game/hazards/bomb.hpp"

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/hinge_joint2d.hpp"
#include "engine/physics/physics2d.hpp"
#include "engine/physics/polygon_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/platform/random.hpp"
#include "engine/scene/component_registry.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/hazards/contact_tags.hpp"
#include "game/hazards/glass_item.hpp"
#include "game/hazards/rigidbody2d_extension.hpp"
#include "game/hazards/smart_bomb.hpp"
#include "game/objects/balloon_evil.hpp"
#include "game/objects/sheep.hpp"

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
    if (!(radius >= 0)) {
        engine::DebugLog::warning("bomb \"" + gameObject()->name() + "\": radius " +
                                  std::to_string(radius) + " is negative; using 1");
        radius = 1;
    }
    startCoroutine(arm());
}

engine::Routine Bomb::arm() {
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
    if (auto* rb = getComponent<engine::Rigidbody2D>())
        if (rb->bodyType() != engine::RigidbodyType2D::Dynamic)
            rb->setBodyType(engine::RigidbodyType2D::Dynamic);
}

engine::Routine Bomb::StartBomb() {
    if (isACtiveBoom) co_return;
    if (engine::ParticleSystem* f = fire.get(); f && !f->isPlaying()) f->play();
    isACtiveBoom = true;
    AudioManager* player = AudioManager::createIfNeeded();
    if (player && audioFire) player->PlaySound(audioFire);
    co_await engine::waitSeconds(3);
    blast();
}

void Bomb::blast() {
    engine::Ref<Bomb> self(this);
    isExploer = true;
    AudioManager* player = AudioManager::createIfNeeded();
    if (player && audioExplosison) player->PlaySound(audioExplosison);
    destroySmartBomb();
    if (!self) return;
    engine::Vec3 at = transform().position();
    std::vector<engine::Ref<engine::Collider2D>> hits;
    for (engine::Collider2D* c :
         engine::Physics2D::overlapCircleAll(*world(), {at.x, at.y}, radius))
        hits.emplace_back(c);
    for (auto& ref : hits) {
        engine::Collider2D* col = ref.get();
        if (!col) continue;  // gone through an earlier one (a block broken into pieces)
        engine::Ref<engine::GameObject> go(col->gameObject());
        if (ContactTags::tagContains(go.get(), ContactTags::effectFragment)) continue;
        if (ContactTags::tagIs(go.get(), ContactTags::enemy) ||
            ContactTags::nameContains(go.get(), "balloon"))
            if (auto* balloon = go->getComponent<BalloonEvil>()) balloon->forceDestroy();
        if (!go) continue;
        if (ContactTags::tagIs(go.get(), ContactTags::pieceSlice)) {
            int a = engine::Random::range(0, 5);
            int b = engine::Random::range(0, a);
            if (b == 0)
                if (auto* poly = go->getComponent<engine::PolygonCollider2D>()) {
                    // Switched off alone, the piece falls through the floor.
                    poly->setEnabled(false);
                    continue;
                }
        }
        if (auto* rb = go->getComponent<engine::Rigidbody2D>())
            Rigidbody2DExtension::AddExplosionForce(rb, kForce, at, kForceRadius);
        if (auto* sheep = go->getComponent<Sheep>()) startCoroutine(sheep->runCoroutineDie());
        if (!self || !go) continue;
        if (auto* glass = go->getComponent<GlassItem>())
            glass->takeDamage(damage);
        else
            for (auto* hinge : go->getComponents<engine::HingeJoint2D>()) hinge->setBreakForce(0);
    }
    if (!self) return;
    player = AudioManager::createIfNeeded();
    if (player && audioExplosison) player->PlaySound(audioExplosison);
    if (auto* rb = getComponent<engine::Rigidbody2D>())
        Rigidbody2DExtension::AddExplosionForce(rb, kForce, {0, 0, 0}, kForceRadius);
    if (BomExpolor) world()->instantiate(BomExpolor.get(), at, {});
    if (engine::ParticleSystem* f = fire.get()) f->stop();
    if (auto* rb = getComponent<engine::Rigidbody2D>())
        if (rb->bodyType() != engine::RigidbodyType2D::Dynamic)
            rb->setBodyType(engine::RigidbodyType2D::Dynamic);
}

}  // namespace game
