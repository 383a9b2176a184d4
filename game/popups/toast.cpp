/*
 * Clones the toast template under the UI canvas and passes the text and duration to the clone's
 * ToastControl. A missing template, canvas or control is logged and ends the call. The delayed
 * overload waits, then makes the same call.
 */
#include "game/popups/toast.hpp"

#include "engine/core/debug_log.hpp"
#include "engine/scene/world.hpp"
#include "game/core/game_state.hpp"
#include "game/popups/toast_control.hpp"

namespace game {

void Toast::show(engine::World& world, const std::string& str, float time) {
    engine::World& e = world;
    engine::GameObject* original = e.templates().load(kTemplate);
    if (!original) {
        world.log().error("toast template \"" + kTemplate + "\" is missing");
        return;
    }
    engine::GameObject* canvas = e.find("UICanvas");
    if (!canvas) {
        world.log().error("no scene object \"UICanvas\" to show a toast on");
        return;
    }
    engine::GameObject* toast = e.instantiate(original, &canvas->transform());
    if (!toast) return;
    auto* control = toast->getComponent<ToastControl>();
    if (!control) {
        world.log().error("toast template \"" + kTemplate + "\" has no ToastControl");
        return;
    }
    // ToastControl reads both fields in the routine its start() launches, so they must be set
    // before that runs.
    control->textStr = str;
    control->time = time;
}

// The text is taken by value because the routine needs it after the wait, when a caller's
// temporary would be gone.
engine::Routine Toast::show(engine::World& world, std::string str, float time, float delay) {
    co_await engine::waitSeconds(delay);
    show(world, str, time);
}

}  // namespace game
