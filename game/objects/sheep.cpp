/*
 * Takes a sheep from flinch to death. Falls, blasts, fire and arrow tips start one of two death
 * routines; both set idDie and the shared fail flag, strip the sheep a second later and open the
 * fail panel two seconds after that. idDie lets only the first death through those steps, though a
 * later hit still plays the sound. isVaCham marks a flinch or a fatal hit and keeps collisions
 * from starting another flinch.
 */
#include "game/objects/sheep.hpp"

#include "engine/engine.hpp"
#include "engine/physics/hinge_joint2d.hpp"
#include "engine/physics/polygon_collider2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/tween/tween_component.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/core/contact_tags.hpp"
#include "game/core/game_data.hpp"
#include "game/core/level_control.hpp"
#include "game/hero/bow_arrow.hpp"
#include "game/hero/hero_bower.hpp"

namespace game {

ENGINE_COMPONENT(Sheep) {
    type.field("skeleton", &Sheep::skeleton)
        .field("die", &Sheep::die)
        .field("arrowed", &Sheep::arrowed)
        .field("centerPos", &Sheep::centerPos)
        .field("body", &Sheep::body)
        .field("isAllowGroundHit", &Sheep::isAllowGroundHit);
}

// Damage and the tag test are ignored, so a blast of any strength kills. Returning false tells the
// caller that the blast is not spent on the sheep.
bool Sheep::onBlast(engine::Component& host, int, bool) {
    host.startCoroutine(runCoroutineDie());
    return false;
}

void Sheep::update() {
    // The idDie test matters because the sheep may stay below the limit for many frames, and each
    // of them would otherwise start another death routine.
    if (transform().position().y < kFallHeight && !idDie) startCoroutine(runCoroutineDie());
    engine::Rigidbody2D* rb = body.get();
    engine::Vec2 v = rb ? rb->velocity() : engine::Vec2{};
    // Compares the squared speed and so needs no root: 1e-10 stands for a speed of 1e-5. Without a
    // body the velocity is zero and the sheep counts as still.
    isMoving = v.x * v.x + v.y * v.y >= 1e-10f;
}

void Sheep::setPose(const std::string& name, bool loop) {
    engine::SkeletonAnimation* sk = skeleton.get();
    if (!sk) return;
    sk->animationName = name;
    sk->loop = loop;
    sk->initialize(true);
}

void Sheep::playSound(const std::shared_ptr<engine::AudioClip>& clip) {
    AudioManager* player = AudioManager::createIfNeeded(*world());
    if (player && clip) player->PlaySound(clip);
}

void Sheep::onTriggerEnter2D(engine::Collider2D& other) {
    engine::GameObject* go = ContactTags::colliderObject(other);
    if (!ContactTags::tagIsAny(go, {ContactTags::arrow, ContactTags::fire})) return;
    // The tag admits the object, but the name picks the death: an object tagged as an arrow whose
    // name lacks "arrow" takes the plain path below, as fire does.
    if (ContactTags::nameContains(go, "arrow")) {
        // An arrow's tip: its root stops colliding, turning and removing itself.
        if (engine::Transform* parent = go->transform().parent()) {
            engine::GameObject* root = parent->gameObject();
            engine::World& e = *world();
            if (auto* poly = root->getComponent<engine::PolygonCollider2D>()) e.destroy(poly);
            if (auto* bow = root->getComponent<BowArrow>()) e.destroy(bow);
        }
        // Set before the routine starts, so that a collision from the same hit does not replace
        // the fatal pose with a flinch.
        isVaCham = true;
        setPose("stand2", false);
        startCoroutine(runCoroutineDieByArrow(engine::Ref<engine::GameObject>(go)));
        return;
    }
    isVaCham = true;
    setPose("stand2", false);
    startCoroutine(runCoroutineDie());
}

void Sheep::onCollisionEnter2D(const engine::Collision2D& c) {
    engine::GameObject* other = ContactTags::bodyObject(c);
    if (ContactTags::tagIs(other, ContactTags::ground) && !isAllowGroundHit) return;
    // Arrow bodies cause no flinch, since the trigger handler deals with arrows. isVaCham holds
    // for the two seconds of a flinch, so further bumps neither restart the pose nor stack up
    // routines.
    if (ContactTags::tagIs(other, ContactTags::bowArrow) || isVaCham) return;
    isVaCham = true;
    setPose("stand2", false);
    startCoroutine(runCoroutineVaCHam());
}

engine::Routine Sheep::runCoroutineVaCHam() {
    co_await engine::waitSeconds(2);
    isVaCham = false;
    setPose("stand", true);
}

// The steps above the idDie test run on every call, the ones below it once. A blast on a dead
// sheep therefore plays the clip again, gets false, and its routine ends before strip.
bool Sheep::beginDeath(bool looseBody) {
    if (auto* tween = getComponent<engine::TweenComponent>()) tween->kill();
    if (looseBody)
        if (auto* rb = getComponent<engine::Rigidbody2D>())
            rb->setBodyType(engine::RigidbodyType2D::Dynamic);
    playSound(arrowed);
    if (idDie) return false;
    if (engine::GameObject* hero = world()->find("hero"))
        if (auto* bower = hero->getComponent<Hero_Bower>()) bower->playAnimSad();
    LevelControl::isFail(*world()) = true;
    idDie = true;
    return true;
}

void Sheep::strip() {
    engine::World& e = *world();
    // centerPos is optional; without it the death effect appears at the sheep's own origin.
    engine::Vec3 at = centerPos ? centerPos->position() : transform().position();
    if (die) e.instantiate(die.get(), at, {});
    if (skeleton) e.destroy(skeleton.get());
    // The picture shows the death as well, so the fail panel has a cause the player sees: the
    // skeleton gives way to the whole sheep's picture, on its back, greyed.
    if (auto* sr = getComponent<engine::SpriteRenderer>()) {
        sr->setEnabled(true);
        sr->flipY = true;
        sr->color = {0.55f, 0.55f, 0.55f, sr->color.a};
    }
    for (auto* poly : gameObject()->getComponents<engine::PolygonCollider2D>()) e.destroy(poly);
    for (auto* hinge : gameObject()->getComponents<engine::HingeJoint2D>()) e.destroy(hinge);
    // Works on a copy of the child list, so destroying children cannot disturb the loop. An arrow
    // that runCoroutineDieByArrow hung on the sheep is among them and goes too.
    std::vector<engine::Transform*> kids = transform().children();
    for (engine::Transform* k : kids) e.destroy(k->gameObject());
}

void Sheep::openFailPanel() {
    // A level won during the wait after the death stays won, and no panel opens.
    if (LevelControl::isWin(*world())) return;
    LevelControl* main = GameData::getInstance(*world()).main.get();
    // Both death routines raise the fail flag long before this point, so the pause happens only if
    // the flag has been cleared since.
    if (!LevelControl::isFail(*world()) && main) main->pauseGame(true);
    LevelControl::isFail(*world()) = true;
    if (!main) return;
    main->showMenu(2);
    main->hideUI();
}

// Written as a free routine over a handle: its host may be a bomb or a rocket, and the sheep
// may be gone before it resumes.
engine::Routine Sheep::runCoroutineDie() {
    engine::Ref<Sheep> self(this);
    if (!beginDeath(true)) co_return;
    co_await engine::waitSeconds(1);
    if (!self) co_return;
    self->strip();
    co_await engine::waitSeconds(2);
    if (!self) co_return;
    self->openFailPanel();
}

// The tip comes as a handle because the arrow may be gone after the short wait; then only the
// attaching is skipped and the death goes on. The rest follows beginDeath, with the sound and the
// idDie test placed after the arrow is attached.
engine::Routine Sheep::runCoroutineDieByArrow(engine::Ref<engine::GameObject> tip) {
    if (auto* tween = getComponent<engine::TweenComponent>()) tween->kill();
    if (body) body->setBodyType(engine::RigidbodyType2D::Dynamic);
    co_await engine::waitSeconds(0.015);
    if (engine::GameObject* t = tip.get()) {
        engine::World& e = *world();
        if (engine::Transform* parent = t->transform().parent()) {
            engine::GameObject* root = parent->gameObject();
            // The arrow gives up its own body before it becomes a child, so that it follows the
            // sheep instead of moving under separate physics.
            if (auto* rb = root->getComponent<engine::Rigidbody2D>()) e.destroy(rb);
            root->transform().setParent(&transform(), true);
        }
        if (auto* poly = t->getComponent<engine::PolygonCollider2D>()) e.destroy(poly);
    }
    playSound(arrowed);
    if (idDie) co_return;
    if (engine::GameObject* hero = world()->find("hero"))
        if (auto* bower = hero->getComponent<Hero_Bower>()) bower->playAnimSad();
    LevelControl::isFail(*world()) = true;
    idDie = true;
    co_await engine::waitSeconds(1);
    strip();
    co_await engine::waitSeconds(2);
    openFailPanel();
}

}  // namespace game
