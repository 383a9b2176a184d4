#pragma once
#include <string>

#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/ref.hpp"
#include "engine/time/routine.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace game {

// The click handler of every in-level button: it plays the click sound and acts on the name
// of the clicked button's object. Bound calls carry no object, so each button carries its own
// ButtonClick and binds "Clicked" without an argument: the clicked object is then its own.
class ButtonClick : public engine::Component {
  public:
    engine::Ref<engine::Image> fadeMask;

    void Clicked(engine::GameObject* g);
    void fadeInOver(std::string sceneName);
    void OnUpdateTween(float value);

    // The first text in the button's own hierarchy (its caption), or null.
    static engine::Text* captionOf(engine::GameObject* g);

  private:
    void useHint(engine::GameObject* g);
    engine::Routine hideLater(engine::Ref<engine::GameObject> g);
    void backToMainMenu(engine::GameObject* g);
};

}  // namespace game
