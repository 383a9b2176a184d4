/*
 * Turns a camera's position, size and optional play area into the view on screen, and converts
 * points between world and screen. fittedArea gives the world rectangle that must stay visible,
 * viewHalfHeight grows the view until it fits, and both conversions build on the resulting eye and
 * pixelsPerUnit. Cameras join the world's CameraList while enabled, and main() asks that list.
 */
#include "engine/render/camera.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/debug_log.hpp"
#include "engine/render/camera_list.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/scene/world.hpp"

namespace engine {

void Camera::onEnable() {
    if (World* w = world()) w->service<CameraList>().add(*this);
}

void Camera::onDisable() {
    if (World* w = world()) w->service<CameraList>().remove(*this);
}

Camera* Camera::main(World& world) {
    return world.service<CameraList>().main();
}

float Camera::aspect() const {
    int w = Component::world()->screen().width(), h = Component::world()->screen().height();
    if (w <= 0 || h <= 0) return 1.0f;
    return static_cast<float>(w) / static_cast<float>(h);
}

Rect Camera::fittedArea() const {
    if (playArea.width > 0 && playArea.height > 0) return playArea;
    Vec3 p = transform().position();
    // A negative size would otherwise give a rectangle of negative width and height.
    float s = std::max(orthographicSize, 0.0f);
    return {p.x - s * kDesignAspect, p.y - s, 2 * s * kDesignAspect, 2 * s};
}

float Camera::viewHalfHeight() const {
    if (orthographicSize <= 0) return orthographicSize;
    Rect a = fittedArea();
    // The largest of three needs wins. With size 5, an area 32 by 10 and an aspect of 4/3 they are
    // 5, 5 and 12, so the width decides and extra height comes into view.
    return std::max({orthographicSize, a.height * 0.5f, a.width * 0.5f / aspect()});
}

Vec3 Camera::eye() const {
    Vec3 p = transform().position();
    if (orthographicSize <= 0) return p;
    Rect a = fittedArea();
    // Adding the half height to the area's lower edge pins that edge to the bottom of the view, so
    // spare height appears above the area, while spare width is split evenly.
    return {a.center().x, a.y + viewHalfHeight(), p.z};
}

std::vector<float> Camera::playAreaList() const {
    return {playArea.x, playArea.y, playArea.width, playArea.height};
}

void Camera::setPlayAreaList(std::vector<float> v) {
    // The size tests are written as !(x > 0) so that NaN is refused too.
    if (v.size() != 4 || !(v[2] > 0) || !(v[3] > 0) || v[2] > 1e6f || v[3] > 1e6f) {
        world()->log().error(
            "Camera: playArea must be [x, y, width, height] with a size above 0: "
            "using the 16:9 view");
        playArea = {};
        return;
    }
    playArea = {v[0], v[1], v[2], v[3]};
}

float Camera::pixelsPerUnit() const {
    int h = Component::world()->screen().height();
    float half = viewHalfHeight();
    // Zero means there is no usable scale, which screenToWorldPoint checks before dividing.
    // Otherwise 600 pixels over a half height of 12 give 25 per unit.
    if (h <= 0 || half <= 0) return 0.0f;
    return static_cast<float>(h) / (2.0f * half);
}

Vec2 Camera::halfExtents() const {
    float half = viewHalfHeight();
    return {half * aspect(), half};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    Vec3 eye = this->eye();
    float ppu = pixelsPerUnit();
    float w = static_cast<float>(Component::world()->screen().width()),
          h = static_cast<float>(Component::world()->screen().height());
    return {(world.x - eye.x) * ppu + w * 0.5f, (world.y - eye.y) * ppu + h * 0.5f,
            world.z - eye.z};
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
    Vec3 eye = this->eye();
    float ppu = pixelsPerUnit();
    if (ppu <= 0) return {eye.x, eye.y, eye.z + screen.z};  // nothing to divide by: the centre
    float w = static_cast<float>(Component::world()->screen().width()),
          h = static_cast<float>(Component::world()->screen().height());
    return {eye.x + (screen.x - w * 0.5f) / ppu, eye.y + (screen.y - h * 0.5f) / ppu,
            eye.z + screen.z};
}

ENGINE_COMPONENT(Camera) {
    type.field("orthographicSize", &Camera::orthographicSize)
        .field("backgroundColor", &Camera::backgroundColor)
        .property("playArea", &Camera::playAreaList, &Camera::setPlayAreaList);
}

}  // namespace engine
