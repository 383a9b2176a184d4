/*
 * Physics callbacks drive the fire: entering its trigger burns the target once by its tag, staying
 * in it burns wood and glass repeatedly, and a solid hit throws sparks. Targets take their damage
 * through Hurtable, while flames and smoke are spawned here from templates. Burns end in
 * DestroyIt, which removes the fire only when DestroyAfterCollision is set, so the same code
 * serves lasting and one-shot fires. The flags fireShoting and waiting are shared by callbacks and
 * coroutines to space out bursts and burns.
 */
#include "game/hazards/fire_control.hpp"

#include <cmath>

#include "engine/engine.hpp"
#include "engine/platform/random.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/time/time.hpp"
#include "game/core/contact_tags.hpp"
#include "game/hazards/bomb.hpp"
#include "game/hazards/rocket.hpp"
#include "game/hazards/ufo.hpp"
#include "game/objects/hurtable.hpp"

namespace game {

ENGINE_COMPONENT(FireControl) {
    type.field("fireBig", &FireControl::fireBig)
        .field("fireshot", &FireControl::fireshot)
        .field("smoke", &FireControl::smoke)
        .field("fireEffect", &FireControl::fireEffect)
        .field("RB2D", &FireControl::RB2D)
        .field("CanShotFire", &FireControl::CanShotFire)
        .field("DestroyAfterCollision", &FireControl::DestroyAfterCollision)
        .field("AutoShotFire", &FireControl::AutoShotFire)
        .field("StartDelay", &FireControl::StartDelay)
        .op("DestroyIt", &FireControl::DestroyIt);
}

void FireControl::awake() {
    // The first burst is due at StartDelay seconds of level time, not of this object's life: a
    // fire spawned 20 s into the level is already due in its first update.
    time = StartDelay;
}

void FireControl::update() {
    if (!AutoShotFire) return;
    double now = world()->time().timeSinceLevelLoad();
    if (now < time) return;
    // Rounding down keeps bursts on whole seconds: at 3.4 s the next is due at 6, and at 6.02 s at
    // 9.
    time = static_cast<int>(std::floor(now)) + 3;
    startCoroutine(shotFire());
}

void FireControl::DestroyIt() {
    if (!DestroyAfterCollision) return;
    if (engine::ParticleSystem* f = fireEffect.get()) f->stop();
    // A static body holds the fire in place for the 0.3 s before it is removed.
    if (engine::Rigidbody2D* rb = RB2D.get()) rb->setBodyType(engine::RigidbodyType2D::Static);
    world()->destroy(gameObject(), 0.3f);
}

void FireControl::flamesOn(engine::GameObject* go) {
    if (!fireBig || !go) return;
    world()->instantiate(fireBig.get(), go->transform().position(), {-90, 0, 9});
}

void FireControl::makeSmoke() {
    if (!smoke) return;
    world()->instantiate(smoke.get(), transform().position(), {-20, 0, 9});
}

engine::Routine FireControl::shotFire() {
    if (!fireShoting && CanShotFire && fireshot) {
        fireShoting = true;
        // The bound is drawn again before each spark and excludes 5, so a burst has two to four
        // sparks: the third needs a draw of 3 or 4, the fourth a 4.
        for (int i = 0; i < world()->service<engine::Random>().range(2, 5); ++i) swampFire();
    }
    co_await engine::waitSeconds(1);
    fireShoting = false;
}

void FireControl::swampFire() {
    engine::Vec3 p = transform().position();
    engine::GameObject* spark = world()->instantiate(fireshot.get(), {p.x, p.y + 0.2f, 0}, {});
    if (!spark) return;
    spark->transform().rotate({-90, 0, 0});
    float x = world()->service<engine::Random>().range(-2.2f, 2.2f);
    float y = static_cast<float>(world()->service<engine::Random>().range(5, 9));
    // Normalizing leaves only the direction, at most about 24 degrees off vertical (x 2.2, y 5);
    // the force is then 100 or 200.
    engine::Vec2 dir = engine::Vec2{x, y}.normalized();
    float strength = static_cast<float>(world()->service<engine::Random>().range(1, 3)) * 100;
    if (auto* rb = spark->getComponent<engine::Rigidbody2D>()) rb->addForce(dir * strength);
}

void FireControl::onCollisionEnter2D(const engine::Collision2D& c) {
    if (ContactTags::tagIsAny(ContactTags::bodyObject(c),
                              {ContactTags::arrow, ContactTags::bowArrow, ContactTags::saw,
                               ContactTags::ball, ContactTags::blade, ContactTags::heavyhammer}))
        startCoroutine(shotFire());
}

void FireControl::onTriggerEnter2D(engine::Collider2D& other) {
    if (other.isTrigger()) return;
    engine::World& e = *world();
    // Held as a Ref, since the calls below may remove the target; the null checks between the
    // blocks then end the handling. The blocks are tried in turn, not as alternatives, so their
    // order matters.
    engine::Ref<engine::GameObject> go(ContactTags::colliderObject(other));
    if (ContactTags::tagIs(go.get(), ContactTags::enemy) ||
        ContactTags::tagContains(go.get(), "balloon")) {
        if (auto* hurt = go->getComponent<Hurtable>()) hurt->onFire(0);
        DestroyIt();
    }
    if (!go) return;
    if (ContactTags::tagIs(go.get(), ContactTags::bomb)) {
        // A rocket is left alone, and returning here also spares this fire.
        if (go->getComponent<Rocket>()) return;
        Bomb* bomb = go->getComponent<Bomb>();
        if (bomb && !bomb->IsExploer()) {
            bomb->forceDestroy();
            bomb->destroySmartBomb();
        } else {
            flamesOn(go.get());
            makeSmoke();
            e.destroy(go.get(), 0.8f);
        }
        DestroyIt();
    }
    if (!go) return;
    if (ContactTags::tagIs(go.get(), ContactTags::sheep)) {
        if (auto* hurt = go->getComponent<Hurtable>(); hurt && hurt->onFire(0)) flamesOn(go.get());
        makeSmoke();
        DestroyIt();
    }
    if (ContactTags::tagIs(go.get(), ContactTags::ufo)) {
        if (auto* ufo = go->getComponent<UFO>()) {
            ufo->TakeDamage(1, transform().position());
            if (go) {
                flamesOn(go.get());
                makeSmoke();
            }
        }
        DestroyIt();
    }
    if (!go) return;
    // A bow arrow with a FireControl of its own is itself a fire and is not consumed.
    if (ContactTags::tagIsAny(go.get(), {ContactTags::pieceSlice, ContactTags::ball}) ||
        (ContactTags::tagIs(go.get(), ContactTags::bowArrow) && !go->getComponent<FireControl>())) {
        flamesOn(go.get());
        makeSmoke();
        e.destroy(go.get(), 0.8f);
        DestroyIt();
    }
    if (ContactTags::tagIsAny(go.get(),
                              {ContactTags::ground, ContactTags::stone, ContactTags::metal})) {
        makeSmoke();
        DestroyIt();
    }
}

void FireControl::onTriggerStay2D(engine::Collider2D& other) {
    engine::GameObject* go = ContactTags::colliderObject(other);
    // The flag belongs to the fire, not to the target, so two blocks resting in it share one burn
    // per 1.6 s.
    if (waiting) return;
    if (ContactTags::tagIs(go, ContactTags::wooden)) {
        startCoroutine(runWaiting());
        takeDamage(other, 1);
    } else if (ContactTags::tagIs(go, ContactTags::glass)) {
        startCoroutine(runWaiting());
        takeDamage(other, 2);
    }
}

engine::Routine FireControl::runWaiting() {
    co_await engine::waitSeconds(1.6);
    waiting = false;
}

void FireControl::takeDamage(engine::Collider2D& col, int damge) {
    waiting = true;
    engine::GameObject* go = ContactTags::colliderObject(col);
    Hurtable* hurt = go ? go->getComponent<Hurtable>() : nullptr;
    // A target that refuses the burn gets no flames and does not use up the fire, yet the 1.6 s
    // pause still runs.
    if (!hurt || !hurt->onFire(damge)) return;
    flamesOn(go);
    makeSmoke();
    DestroyIt();
}

}  // namespace game
