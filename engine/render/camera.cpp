/*
 * Chooses the main camera and converts between world units and screen pixels for an orthographic
 * view. Cameras join a shared list when enabled and leave it when disabled, and the main one is
 * searched for afresh on each call. Both conversions use one scale, taken from the screen height,
 * and place the camera's position at the screen centre; its rotation plays no part.
 */
#include "engine/render/camera.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/screen.hpp"
#include "engine/engine.hpp"
#include "engine/scene/component_registry.hpp"

namespace engine {

namespace {
// Cameras between onEnable and onDisable, of every engine alive.
std::vector<Ref<Camera>>& enabledCameras() {
    static std::vector<Ref<Camera>> cameras;
    return cameras;
}

// Ties on worldSeq fall to the instance id, so the choice does not depend on the order in which
// cameras were enabled.
bool before(const Camera* a, const Camera* b) {
    std::uint64_t sa = a->gameObject()->worldSeq(), sb = b->gameObject()->worldSeq();
    return sa != sb ? sa < sb : a->instanceId() < b->instanceId();
}
}  // namespace

void Camera::onEnable() {
    enabledCameras().emplace_back(this);
}

void Camera::onDisable() {
    auto& cams = enabledCameras();
    // Entries whose camera no longer exists are swept out as well.
    cams.erase(std::remove_if(cams.begin(), cams.end(),
                              [this](const Ref<Camera>& c) { return !c || c.get() == this; }),
               cams.end());
}

Camera* Camera::main() {
    Engine* e = Engine::instance();
    if (!e) return nullptr;
    Camera* first = nullptr;
    Camera* tagged = nullptr;
    for (const Ref<Camera>& r : enabledCameras()) {
        Camera* c = r.get();
        // The list spans engines, so cameras from another world are skipped here.
        if (!c || c->world() != &e->world() || !c->enabled() ||
            !c->gameObject()->activeInHierarchy())
            continue;
        if (!first || before(c, first)) first = c;
        if (c->gameObject()->compareTag("MainCamera") && (!tagged || before(c, tagged))) tagged = c;
    }
    return tagged ? tagged : first;
}

float Camera::aspect() const {
    int w = Screen::width(), h = Screen::height();
    if (w <= 0 || h <= 0) return 1.0f;
    return static_cast<float>(w) / static_cast<float>(h);
}

float Camera::pixelsPerUnit() const {
    int h = Screen::height();
    if (h <= 0 || orthographicSize <= 0) return 0.0f;
    // orthographicSize is half the visible height: size 5 on a 720-pixel-high screen gives 720 /
    // 10 = 72 pixels per unit.
    return static_cast<float>(h) / (2.0f * orthographicSize);
}

Vec2 Camera::halfExtents() const {
    return {orthographicSize * aspect(), orthographicSize};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    Vec3 eye = transform().position();
    float ppu = pixelsPerUnit();
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // On a 1280x720 screen with size 5 and the camera at the origin, world (1, 2) lands on (712,
    // 504). The z result stays in world units, as depth relative to the camera.
    return {(world.x - eye.x) * ppu + w * 0.5f, (world.y - eye.y) * ppu + h * 0.5f,
            world.z - eye.z};
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
    Vec3 eye = transform().position();
    float ppu = pixelsPerUnit();
    if (ppu <= 0) return {eye.x, eye.y, eye.z + screen.z};  // nothing to divide by: the centre
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    return {eye.x + (screen.x - w * 0.5f) / ppu, eye.y + (screen.y - h * 0.5f) / ppu,
            eye.z + screen.z};
}

ENGINE_COMPONENT(Camera) {
    type.field("orthographicSize", &Camera::orthographicSize)
        .field("backgroundColor", &Camera::backgroundColor);
}

}  // namespace engine
