#pragma once
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

namespace engine {

class Graphic;

// Base of the widgets the pointer works (Button, Toggle, InputField). A press and a release
// over the same widget make a click, delivered only while the widget is interactable.
class Selectable : public Component {
  public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;

    // Its own flag, enabled, object active, and every canvas group above allows it.
    bool isInteractable() const;

    virtual void onPointerDown() {}
    virtual void onPointerClick() {}
};

}  // namespace engine
