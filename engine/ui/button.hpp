#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "engine/scene/bound_call.hpp"
#include "engine/ui/selectable.hpp"

namespace engine {

// A clickable widget. A click runs the scene-bound calls of onClick, then the listeners added
// at run time, in the order they were added. Listeners belong to this instance: clones take
// only the scene-bound calls.
class Button : public Selectable {
  public:
    using Listener = std::function<void()>;

    std::vector<BoundCall> onClick;

    // Returns an id for removeListener.
    int addListener(Listener fn);
    bool removeListener(int id);
    void removeAllListeners();
    size_t listenerCount() const { return listeners_.size(); }

    // Delivers a click as the pointer would, but only while interactable.
    void onPointerClick() override;
    // Runs the click's calls and listeners whatever the state (code that clicks on purpose).
    void invokeClick();

  private:
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
};

}  // namespace engine
