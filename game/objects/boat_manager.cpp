/*
 * Runs two independent loops on the boat: the fixed step nudges it back toward the x recorded in
 * start, and the frame update sheds a random child now and then.
 */
#include "game/objects/boat_manager.hpp"

#include <cmath>

#include "engine/physics/hinge_joint2d.hpp"
#include "engine/platform/random.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/time/time.hpp"

namespace game {

void BoatManager::start() {
    x = transform().position().x;
}

void BoatManager::update() {
    double t = world()->time().timeSinceLevelLoad();
    if (t < time) return;
    // Rounds down before adding the period, so checks fall on whole seconds: at t = 5.3 the next
    // one is due at 10.
    time = static_cast<int>(std::floor(t)) + kPeriod;
    int n = transform().childCount();
    if (n < 1 || world()->service<engine::Random>().range(0, 10) != 0) return;
    engine::Transform* child = transform().child(world()->service<engine::Random>().range(0, n));
    if (!child) return;
    child->setParent(nullptr, true);
    if (auto* hinge = child->gameObject()->getComponent<engine::HingeJoint2D>())
        hinge->setEnabled(false);
}

void BoatManager::fixedUpdate() {
    engine::Vec3 p = transform().position();
    // Inside this slack the boat is left alone, so it does not step back and forth across x.
    if (std::fabs(p.x - x) <= kSlack) return;
    p.x += p.x > x ? -speed : speed;
    transform().setPosition(p);
}

ENGINE_COMPONENT(BoatManager) {
    type.field("time", &BoatManager::time).field("speed", &BoatManager::speed);
}

}  // namespace game
