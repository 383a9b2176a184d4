/*
 * Answers whether a widget may react now, checking its own state before asking the canvas groups
 * above.
 */
#include "engine/ui/selectable.hpp"

#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

bool Selectable::isInteractable() const {
    return interactable && isAlive() && isActiveAndEnabled() &&
           CanvasGroup::interactableOf(gameObject());
}

}  // namespace engine
