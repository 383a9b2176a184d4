#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "engine/scene/bound_call.hpp"
#include "engine/ui/selectable.hpp"

namespace engine {

// An on/off widget; a click flips it. A change runs the scene-bound calls of onValueChanged
// (a call bound without an argument gets the new state) and then the run-time listeners.
// While they run, sender() is the toggle that changed. `graphic` (the check mark) is shown
// while the toggle is on.
class Toggle : public Selectable {
  public:
    using Listener = std::function<void(bool)>;

    std::vector<BoundCall> onValueChanged;
    Ref<Graphic> graphic;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);  // notifies when the state changes
    void setIsOnWithoutNotify(bool on);

    int addListener(Listener fn);
    bool removeListener(int id);
    void removeAllListeners() { listeners_.clear(); }

    void onPointerClick() override;
    void onEnable() override { showGraphic(); }

    // The toggle of `world` whose change is being delivered; null outside a delivery.
    static Toggle* sender(World& world);

  private:
    // The toggles of a world delivering a change, innermost last (a service of the world).
    struct Delivering {
        std::vector<Toggle*> toggles;
    };

    void showGraphic();
    bool isOn_ = true;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
};

}  // namespace engine
