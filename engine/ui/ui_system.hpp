#pragma once
#include <vector>

#include "engine/scene/ref.hpp"
#include "engine/scene/system_registry.hpp"
#include "engine/scene/world.hpp"

namespace engine {

class Canvas;
class Graphic;
class ScrollRect;
class Selectable;

// Turns the frame's touches into widget clicks (frame step "ui", before the per-frame hooks).
// A pointer hits the topmost widget that takes hits (canvases by sortingOrder, then the
// hierarchy: children over their parent, later siblings over earlier ones); the click goes to
// the nearest enabled Selectable on that widget's object or above it. A press and a release
// over the same Selectable make a click, delivered only while it is interactable; a widget
// that takes hits without a Selectable swallows the press. Only one finger works the UI at a
// time: the first to press.
class UISystem : public EngineSystem {
  public:
    static constexpr float kDragThreshold = 10;  // screen pixels before a press becomes a drag

    explicit UISystem(World& world);

    void uiDispatch() override;
    void sceneUnloaded() override { reset(); }

    // The pointer (the first touch, else the mouse) is over a widget that takes hits.
    bool isPointerOverUI() const;
    // The topmost widget taking hits at a screen point; null when none.
    Graphic* raycast(Vec2 screen) const;
    // The nearest enabled Selectable on a widget's object or above it.
    static Selectable* handlerFor(const Graphic* hit);
    // Root canvases in draw order (ascending sortingOrder, then scene order).
    std::vector<Canvas*> canvasesInDrawOrder() const;
    // Every drawn widget, back to front.
    std::vector<Graphic*> graphicsInDrawOrder() const;
    // Layout is computed when asked; kept for code that asks for it by name.
    static void forceUpdateCanvases() {}

  private:
    void reset();

    World& world_;
    Ref<Selectable> pressed_;
    Ref<ScrollRect> scroll_;
    int finger_ = -1;
    Vec2 pressAt_;
    bool dragging_ = false;
};

}  // namespace engine
