/*
 * Throws scaled copies of a template at a steady interval, with random direction but constant
 * force. start must run first: it records the template's scale, from which update sizes each
 * clone, and replaces an unusable period. The `time` field holds the level second at which the
 * next shot is due.
 */
#include "game/hazards/shot_ball_machine.hpp"

#include <cmath>

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/platform/random.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/time/time.hpp"

namespace game {

void ShotBallMachine::start() {
    if (ball) {
        // `size` multiplies the template's own scale: 2 on a template of 0.5 gives clones of 1.
        engine::Vec3 s = ball->transform().localScale();
        defaultScaleX = s.x;
        defaultScaleY = s.y;
        defaultScaleZ = s.z;
    } else {
        world()->log().warning("ShotBallMachine \"" + gameObject()->name() +
                               "\" has no ball: it shoots nothing");
    }
    // A period of 0 would clone a ball every frame; the launcher keeps to one a second.
    if (delaySHot <= 0) {
        world()->log().warning("ShotBallMachine \"" + gameObject()->name() + "\": delaySHot " +
                               std::to_string(delaySHot) + " is not a period, using 1");
        delaySHot = 1;
    }
}

void ShotBallMachine::update() {
    double t = world()->time().timeSinceLevelLoad();
    if (t < time) return;
    // Counts from the whole second: at 3.7 s with a period of 2 the next shot is due at 5. It is
    // set before the ball test, so a machine without a ball also waits out its period.
    time = delaySHot + static_cast<int>(std::floor(t));
    if (!ball) return;
    engine::GameObject* clone = world()->instantiate(ball.get(), transform().position(), {0, 0, 0});
    if (!clone) return;
    clone->transform().setLocalScale(
        {size * defaultScaleX, size * defaultScaleY, size * defaultScaleZ});
    float x = world()->service<engine::Random>().range(x1, x2);
    float y = world()->service<engine::Random>().range(y1, y2);
    engine::Vec2 d{x, y};
    // Normalising makes `power` the whole strength of the throw: a draw of (0, 5) becomes (0, 1),
    // and a power of 300 pushes with (0, 300). A vector too short to divide by becomes zero, which
    // gives no push.
    d = d.length() <= 1e-5f ? engine::Vec2{} : d * (1.0f / d.length());
    if (auto* rb = clone->getComponent<engine::Rigidbody2D>())
        rb->addForce({d.x * static_cast<float>(power), d.y * static_cast<float>(power)});
}

ENGINE_COMPONENT(ShotBallMachine) {
    type.field("ball", &ShotBallMachine::ball)
        .field("size", &ShotBallMachine::size)
        .field("power", &ShotBallMachine::power)
        .field("delaySHot", &ShotBallMachine::delaySHot)
        .field("time", &ShotBallMachine::time)
        .field("x1", &ShotBallMachine::x1)
        .field("x2", &ShotBallMachine::x2)
        .field("y1", &ShotBallMachine::y1)
        .field("y2", &ShotBallMachine::y2);
}

}  // namespace game
