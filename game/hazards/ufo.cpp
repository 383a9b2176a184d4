/*
 * Runs a saucer that patrols, drops ammo when struck or damaged, and stops when its health runs
 * out. Movement comes from a tween made in patrol when goHere is set, otherwise from a tween
 * component on the object. A collision pauses the patrol, drops ammo after a delay and resumes
 * later; damage drops ammo at once but lowers health after its own delay. The flags isAttack and
 * isDamaging keep each sequence from overlapping itself.
 */
#include "game/hazards/ufo.hpp"

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/tween/tween_component.hpp"
#include "engine/tween/tweens.hpp"
#include "game/core/contact_tags.hpp"

namespace game {

void UFO::start() {
    if (ammo) {
        // Kept from the template so that shoot can scale each drop: an AmmoSize of 2 on a template
        // of 0.5 gives 1.
        engine::Vec3 s = ammo->transform().localScale();
        defaultScaleX = s.x;
        defaultScaleY = s.y;
        defaultScaleZ = s.z;
    }
    if (!ammo || !AmmoPos || !smoke)
        world()->log().warning("UFO \"" + gameObject()->name() +
                               "\" lacks ammo, AmmoPos or smoke: it drops and shows nothing");
    if (goHere)
        patrol();
    else if (!getComponent<engine::TweenComponent>())
        world()->log().warning("UFO \"" + gameObject()->name() + "\" has no path: it hovers");
}

void UFO::patrol() {
    if (!goHere) return;
    // A leg of no time would loop a thousand times in one frame; the saucer hovers instead.
    if (speed <= 0) {
        world()->log().warning("UFO \"" + gameObject()->name() + "\": a leg of " +
                               std::to_string(speed) + " s is no patrol, it hovers");
        return;
    }
    // `speed` is the duration of one leg in seconds, so a larger value makes a slower saucer. The
    // tween is kept so that collisions, death and destruction can kill it.
    tweenMove = engine::Tweens::move(&transform(), goHere->position(), speed)
                    ->setEase(engine::Ease::InOutQuad)
                    ->setLoops(kPatrolLegs, engine::LoopType::Yoyo);
}

void UFO::shoot() {
    if (!ammo || !AmmoPos) return;
    engine::GameObject* a = world()->instantiate(ammo.get(), AmmoPos->position(), {0, 0, 0});
    if (a)
        a->transform().setLocalScale(
            {AmmoSize * defaultScaleX, AmmoSize * defaultScaleY, AmmoSize * defaultScaleZ});
}

void UFO::onCollisionEnter2D(const engine::Collision2D& c) {
    engine::GameObject* body = ContactTags::bodyObject(c);
    // Fire, ground, ropes, a dead saucer and an attack already under way cause no reaction.
    if (ContactTags::tagIsAny(body, {ContactTags::fire, ContactTags::ground}) ||
        ContactTags::nameContains(body, "rope") || health <= 0 || isAttack)
        return;
    isAttack = true;
    // Just the goHere patrol pauses; a saucer moved by its own tween component flies on while it
    // drops.
    if (goHere && tweenMove) tweenMove->kill();
    startCoroutine(runCoroutine());
}

engine::Routine UFO::runCoroutine() {
    co_await engine::waitSeconds(kDropDelay);
    shoot();
    co_await engine::waitSeconds(kResumeDelay);
    isAttack = false;
    // Health may have run out during the waits, and a dead saucer must not start a new patrol.
    if (health > 0 && goHere) patrol();
}

void UFO::TakeDamage(int damage, engine::Vec3 pos) {
    // A hit that arrives while an earlier one is pending is dropped, not added up.
    if (health <= 0 || isDamaging) return;
    if (smoke) {
        engine::GameObject* s = world()->instantiate(smoke.get(), pos, {0, 0, 0}, &transform());
        if (s) {
            s->transform().rotate({-20, 0, 9});
            s->transform().setLocalScale({4, 4, 4});
        }
    }
    shoot();
    // Raised before the routine starts; health itself falls after the delay, so the saucer counts
    // as alive until then.
    isDamaging = true;
    startCoroutine(RestorIsDamaging(damage));
}

engine::Routine UFO::RestorIsDamaging(int damage) {
    co_await engine::waitSeconds(kDamageDelay);
    isDamaging = false;
    health -= damage;
    // With health 2, a damage of 1 leaves it flying and a damage of 2 ends its movement.
    if (health > 0) co_return;
    if (goHere && tweenMove)
        tweenMove->kill();
    else if (auto* t = getComponent<engine::TweenComponent>())
        t->kill();
}

void UFO::TakeDamage(const nlohmann::json& arg) {
    // {"damage": n, "pos": [x, y, z]}, or a bare damage at the saucer's own place.
    int damage = 1;
    // Stands unless a valid position is given: a null argument means 1 damage here, and {"damage":
    // 2, "pos": [1, 2]} means 2 damage here, as the array lacks a third number.
    engine::Vec3 pos = transform().position();
    if (arg.is_object()) {
        damage = engine::operationArgument<int>(arg.value("damage", nlohmann::json(1)));
        // The key is tested first because indexing a const json object with a missing key is
        // undefined.
        const nlohmann::json& p = arg.contains("pos") ? arg["pos"] : nlohmann::json();
        if (p.is_array() && p.size() == 3 && p[0].is_number() && p[1].is_number() &&
            p[2].is_number())
            pos = {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
    } else if (!arg.is_null()) {
        damage = engine::operationArgument<int>(arg);
    }
    TakeDamage(damage, pos);
}

void UFO::onDestroy() {
    // The tween was given a pointer to this transform, so it must not outlive the saucer.
    if (tweenMove) tweenMove->kill();
}

ENGINE_COMPONENT(UFO) {
    // TakeDamage is overloaded, so the operation uses a lambda with a spelled-out signature to
    // select the JSON form.
    type.field("ammo", &UFO::ammo)
        .field("isAttack", &UFO::isAttack)
        .field("AmmoPos", &UFO::AmmoPos)
        .field("goHere", &UFO::goHere)
        .field("smoke", &UFO::smoke)
        .field("speed", &UFO::speed)
        .field("AmmoSize", &UFO::AmmoSize)
        .field("health", &UFO::health)
        .field("isDamaging", &UFO::isDamaging)
        .op("TakeDamage", std::function<void(UFO&, const nlohmann::json&)>(
                              [](UFO& u, const nlohmann::json& j) { u.TakeDamage(j); }));
}

}  // namespace game
