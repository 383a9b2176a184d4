#pragma once
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace engine {

// An orthographic camera looking down -z at the play plane. Screen points are in pixels with
// the origin at the bottom-left; world z and screen z carry the distance from the camera, so a
// camera at z = 0 keeps the play plane's z as it is.
class Camera : public Component {
  public:
    float orthographicSize = 5;  // half the view height in metres
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};

    // The first active camera tagged "MainCamera", else the first active camera (in object
    // order) of `world`; null if none. Picked from the world's enabled cameras (CameraList).
    static Camera* main(World& world);

    void onEnable() override;
    void onDisable() override;

    // Width over height of the screen (1 when the screen has no size).
    float aspect() const;
    // Screen pixels per metre (0 when the camera or screen has no size).
    float pixelsPerUnit() const;
    // Half the view width and height in metres.
    Vec2 halfExtents() const;

    Vec3 worldToScreenPoint(Vec3 world) const;
    Vec3 screenToWorldPoint(Vec3 screen) const;
};

}  // namespace engine
