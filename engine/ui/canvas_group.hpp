#pragma once
#include "engine/scene/component.hpp"

namespace engine {

// Fades and locks a subtree: the alphas of every group above a widget multiply; a group that
// is not interactable or does not block raycasts switches that off for everything below.
class CanvasGroup : public Component {
  public:
    bool interactable = true;
    bool blocksRaycasts = true;

    float alpha() const { return alpha_; }
    void setAlpha(float a);  // clamped to 0..1

    // Over an object and its ancestors (enabled groups only).
    static float alphaOf(const GameObject* go);
    static bool interactableOf(const GameObject* go);
    static bool blocksRaycastsOf(const GameObject* go);

  private:
    float alpha_ = 1;
};

}  // namespace engine
