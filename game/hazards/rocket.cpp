/*
 * Cycles through three aim markers, then launches along the path that matches the one showing and
 * ends in a single blast. The field `type` links the parts: update advances it, and Shot,
 * StartBomb and the two lookups read it to pick the path and marker with the same number. Shot
 * raises isACtiveMove, which freezes the choice. moveComplete and a tagged collision both lead to
 * StartBomb, where isACtiveBoom lets just the first caller through.
 */
#include "game/hazards/rocket.hpp"

#include <cmath>

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/platform/random.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/time/time.hpp"
#include "engine/tween/tween_component.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/core/contact_tags.hpp"
#include "game/hazards/blast.hpp"
#include "game/hazards/rigidbody2d_extension.hpp"

namespace game {

ENGINE_COMPONENT(Rocket) {
    // StartBomb returns a routine, so its operation hands that to startCoroutine instead of
    // binding the method directly.
    type.field("BomExpolor", &Rocket::BomExpolor)
        .field("fire", &Rocket::fire)
        .field("audioExplosison", &Rocket::audioExplosison)
        .field("path1", &Rocket::path1)
        .field("path2", &Rocket::path2)
        .field("path3", &Rocket::path3)
        .field("pos1", &Rocket::pos1)
        .field("pos2", &Rocket::pos2)
        .field("pos3", &Rocket::pos3)
        .field("tags", &Rocket::tags)
        .op("Shot", &Rocket::Shot)
        .op("moveComplete", &Rocket::moveComplete)
        .op("StartBomb", [](Rocket& r, const nlohmann::json&) { r.startCoroutine(r.StartBomb()); });
}

engine::TweenPath* Rocket::path(int t) const {
    // Any number other than 1 or 2 falls through to the third path; marker does the same, so the
    // two stay paired.
    return t == 1 ? path1.get() : t == 2 ? path2.get() : path3.get();
}

engine::Transform* Rocket::marker(int t) const {
    return t == 1 ? pos1.get() : t == 2 ? pos2.get() : pos3.get();
}

void Rocket::hideMarkers() {
    for (int t = 1; t <= 3; ++t)
        if (engine::Transform* m = marker(t)) m->gameObject()->setActive(false);
}

void Rocket::awake() {
    hideMarkers();
    type = world()->service<engine::Random>().range(1, 4);
    for (int t = 1; t <= 3; ++t)
        if (!path(t))
            world()->log().warning("rocket \"" + gameObject()->name() + "\" has no path" +
                                   std::to_string(t) + "; launched on it, it stays put");
}

void Rocket::update() {
    // Once launched, `type` must not change: Shot and StartBomb have to find the same path.
    if (isACtiveMove) return;
    double now = world()->time().timeSinceLevelLoad();
    if (now < time) return;
    // The next change is due on a whole second: at 3.4 s this gives 6, so a late frame shortens
    // the next wait rather than shifting the rhythm.
    time = static_cast<int>(std::floor(now)) + 3;
    hideMarkers();
    // Steps 1 to 2, 2 to 3 and 3 back to 1, since 3 % 3 + 1 is 1.
    type = type % 3 + 1;
    if (engine::Transform* m = marker(type)) m->gameObject()->setActive(true);
}

void Rocket::Shot() {
    isACtiveMove = true;
    if (engine::ParticleSystem* f = fire.get()) f->play();
    if (engine::TweenPath* p = path(type)) p->play();
    if (engine::Transform* m = marker(type))
        if (auto* tween = m->gameObject()->getComponent<engine::TweenComponent>()) tween->play();
}

void Rocket::moveComplete() {
    hideMarkers();
    startCoroutine(StartBomb());
}

void Rocket::onCollisionEnter2D(const engine::Collision2D& c) {
    if (isACtiveBoom) return;
    if (ContactTags::tagInList(ContactTags::bodyObject(c), tags)) startCoroutine(StartBomb());
}

engine::Routine Rocket::StartBomb() {
    if (isACtiveBoom) co_return;
    // Set before the wait, so a second collision or moveComplete during the half second finds it
    // raised and leaves.
    isACtiveBoom = true;
    AudioManager::createIfNeeded(*world());
    co_await engine::waitSeconds(0.5);
    if (AudioManager* player = AudioManager::instance(*world()).get(); player && audioExplosison)
        player->PlaySound(audioExplosison);
    // Read after the wait, because the rocket may still be moving; the blast and the explosion
    // object share this point.
    engine::Vec3 at = transform().position();
    Blast reach;
    reach.at = at;
    reach.radius = kRadius;
    reach.damage = kDamage;
    // Once for every collider reached, its own included: a push away from the world origin.
    reach.eachHit = [this] {
        if (auto* own = getComponent<engine::Rigidbody2D>())
            Rigidbody2DExtension::AddExplosionForce(own, Blast::kForce, {0, 0, 0},
                                                    Blast::kForceRadius);
    };
    // When run returns false the routine ends here, leaving fire, path, markers and body untouched
    // and creating no explosion object.
    if (!reach.run(*this)) co_return;
    if (engine::ParticleSystem* f = fire.get(); f && f->isPlaying()) f->stop();
    if (engine::TweenPath* p = path(type)) p->kill();
    hideMarkers();
    if (auto* rb = getComponent<engine::Rigidbody2D>())
        rb->setBodyType(engine::RigidbodyType2D::Dynamic);
    if (BomExpolor) world()->instantiate(BomExpolor.get(), at, {});
}

}  // namespace game
