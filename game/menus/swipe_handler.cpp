/*
 * Follows touch 0 through its phases and turns it into calls on the level menu. The press records
 * the start point and time, each horizontal move drags the pages, and the release either returns
 * to the current page or passes a signed force to swipePage. The state fields carry the gesture
 * from one frame to the next.
 */
#include "game/menus/swipe_handler.hpp"

#include <algorithm>
#include <cmath>

#include "engine/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/time/time.hpp"
#include "game/menus/level_menu.hpp"

namespace game {

ENGINE_COMPONENT(SwipeHandler) {
    type.field("handleSwipes", &SwipeHandler::handleSwipes)
        .field("handleFlicks", &SwipeHandler::handleFlicks)
        .field("requiredForceForFlick", &SwipeHandler::requiredForceForFlick)
        .field("flickType", &SwipeHandler::flickType)
        .field("lockToClosest", &SwipeHandler::lockToClosest)
        .field("maxForce", &SwipeHandler::maxForce);
}

// Without a "UICanvas" object the menu ref stays empty; touches are then still tracked but move
// nothing.
void SwipeHandler::start() {
    if (engine::GameObject* canvas = world()->find("UICanvas"))
        levelMenu = canvas->getComponent<LevelMenu>();
}

void SwipeHandler::update() {
    if (world()->system<engine::Input>()->touchCount() < 1) return;
    const engine::Touch touch = world()->system<engine::Input>()->getTouch(0);
    // Screen y is kept in z, so the lengths below include vertical movement, while the direction
    // comes from x alone.
    const engine::Vec3 p{touch.position.x, 0, touch.position.y};
    const float now = static_cast<float>(world()->time().time());
    LevelMenu* menu = levelMenu.get();
    switch (touch.phase) {
        case engine::TouchPhase::Began:
            startTime = now;
            length = 0;
            finalPosition = {};
            SW = false;
            startpos = oldpos = p;
            break;
        case engine::TouchPhase::Moved:
            if (handleSwipes && p.x != oldpos.x) {
                isMoving = true;
                const float d = (p - oldpos).length();
                float s = kDragFactor * d * world()->time().deltaTime();
                if (p.x < oldpos.x) s = -s;
                if (menu) menu->move(s);
            }
            // Updated even when no drag is sent, so the next step measures from the latest point.
            oldpos = p;
            break;
        case engine::TouchPhase::Canceled:
            SW = isMoving = false;
            if (menu) menu->swipePage(15);
            break;
        case engine::TouchPhase::Stationary:
            SW = isMoving = false;
            break;
        case engine::TouchPhase::Ended: {
            endpos = p;
            isMoving = false;
            const float dx = endpos.x - startpos.x;
            // A press at 600 released at 300 covers 300 pixels, under the 350 needed, so the page
            // returns.
            if (std::fabs(dx) < kMinSwipe) {
                if (menu) menu->returnPage();
                break;
            }
            finalPosition = endpos - startpos;
            const float sign = dx < 0 ? -1.0f : 1.0f;
            // A level 400-pixel swipe to the left in a 0.02 s frame gives -400 * 0.02 * 0.35 =
            // -2.8; held for 0.2 s, the force is -14.
            length = sign * finalPosition.length() * world()->time().deltaTime() * kLengthFactor;
            const float held = now - startTime;
            // A hold of zero seconds would divide by zero, so it takes the full force in the
            // swipe's direction.
            float f = held > 0 ? length / held : (length < 0 ? -maxForce : maxForce);
            // maxForce must not be negative, since std::clamp needs ordered bounds.
            f = std::clamp(f, -maxForce, maxForce);
            if (menu) menu->swipePage(f);
            break;
        }
    }
}

}  // namespace game
