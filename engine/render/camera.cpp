#include "engine/render/camera.hpp"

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

float Camera::pixelsPerUnit() const {
    int h = Component::world()->screen().height();
    if (h <= 0 || orthographicSize <= 0) return 0.0f;
    return static_cast<float>(h) / (2.0f * orthographicSize);
}

Vec2 Camera::halfExtents() const {
    return {orthographicSize * aspect(), orthographicSize};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    Vec3 eye = transform().position();
    float ppu = pixelsPerUnit();
    float w = static_cast<float>(Component::world()->screen().width()),
          h = static_cast<float>(Component::world()->screen().height());
    return {(world.x - eye.x) * ppu + w * 0.5f, (world.y - eye.y) * ppu + h * 0.5f,
            world.z - eye.z};
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
    Vec3 eye = transform().position();
    float ppu = pixelsPerUnit();
    if (ppu <= 0) return {eye.x, eye.y, eye.z + screen.z};  // nothing to divide by: the centre
    float w = static_cast<float>(Component::world()->screen().width()),
          h = static_cast<float>(Component::world()->screen().height());
    return {eye.x + (screen.x - w * 0.5f) / ppu, eye.y + (screen.y - h * 0.5f) / ppu,
            eye.z + screen.z};
}

ENGINE_COMPONENT(Camera) {
    type.field("orthographicSize", &Camera::orthographicSize)
        .field("backgroundColor", &Camera::backgroundColor);
}

}  // namespace engine
