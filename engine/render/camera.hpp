#pragma once
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/rect.hpp"
#include "engine/scene/component.hpp"

namespace engine {

// An orthographic camera looking down -z at the play plane. Screen points are in pixels with
// the origin at the bottom-left; world z and screen z carry the distance from the camera, so a
// camera at z = 0 keeps the play plane's z as it is.
//
// The view always holds the play area whole, whatever the screen's shape: it is at least
// orthographicSize high and wide enough for the area, centred on the area across, and its
// bottom edge on the area's bottom edge, so that a narrow screen shows more sky, never what
// lies under the ground. Without a play area in the scene data the area is the 16:9 view at
// the camera's size, centred on the camera: at 16:9 the view is just that.
class Camera : public Component {
  public:
    float orthographicSize = 5;  // half the designed view height in metres
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    // The play area in world units, x and y its bottom-left corner; empty for the default.
    Rect playArea;

    static constexpr float kDesignAspect = 16.0f / 9.0f;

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
    // The play area in force (the default one when none is set).
    Rect fittedArea() const;
    // Half the height of the view in metres, the play area fitted in.
    float viewHalfHeight() const;
    // The middle of the view: the camera's position moved so that the area fits as described.
    Vec3 eye() const;

    // "playArea" in scene data: [x, y, width, height].
    std::vector<float> playAreaList() const;
    void setPlayAreaList(std::vector<float> v);

    Vec3 worldToScreenPoint(Vec3 world) const;
    Vec3 screenToWorldPoint(Vec3 screen) const;
};

}  // namespace engine
