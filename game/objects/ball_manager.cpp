/*
 * While active, samples the ball's position about once a second and spawns the effect at the last
 * sample when the ball goes out of view.
 */
#include "game/objects/ball_manager.hpp"

#include <cmath>

#include "engine/engine.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/time/time.hpp"

namespace game {

void BallManager::update() {
    if (!active) return;
    double t = world()->time().timeSinceLevelLoad();
    if (t < time) return;
    // A sample at 4.3 s makes the next one due at 5.
    time = static_cast<int>(std::floor(t)) + 1;
    lasPos = transform().position();
}

void BallManager::onBecameInvisible() {
    // The activity checks stop a switched-off ball from leaving an effect.
    if (!active || !gameObject()->activeInHierarchy() || !enabled() || !effectInvisiable) return;
    world()->instantiate(effectInvisiable.get(), lasPos, {0, 0, 0});
}

ENGINE_COMPONENT(BallManager) {
    type.field("active", &BallManager::active)
        .field("lasPos", &BallManager::lasPos)
        .field("time", &BallManager::time)
        .field("effectInvisiable", &BallManager::effectInvisiable);
}

}  // namespace game
