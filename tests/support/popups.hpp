#pragma once
#include "engine/engine.hpp"
#include "engine/scene/transform.hpp"
#include "game/popups/dialog_confirm_control.hpp"

// Finding the popups a test opened.
namespace popups {

// The newest live popup under the scene object "UICanvas", or null.
inline game::DialogConfirmControl* newest(engine::Engine& e) {
    engine::GameObject* root = e.find("UICanvas");
    if (!root) return nullptr;
    engine::Transform& canvas = root->transform();
    for (int i = canvas.childCount(); i-- > 0;)
        if (auto* d = canvas.child(i)->gameObject()->getComponent<game::DialogConfirmControl>();
            d && d->isAlive())
            return d;
    return nullptr;
}

}  // namespace popups
