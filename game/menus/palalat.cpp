/*
 * Scrolls a background layer sideways by a fixed speed and, once it passes a left limit worked out
 * in awake, shifts it back to the right.
 */
#include "game/menus/palalat.hpp"

#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/scene/world.hpp"
#include "engine/time/time.hpp"

namespace game {

ENGINE_COMPONENT(Palalat) {
    type.field("speedScale", &Palalat::speedScale)
        .field("speedStatic", &Palalat::speedStatic)
        .field("deltaPalalat", &Palalat::deltaPalalat);
}

void Palalat::awake() {
    _transform = &transform();
    float halfView = 0;
    // Half the width the camera shows, its play area fitted to the screen's shape.
    if (engine::Camera* cam = engine::Camera::main(*world()))
        if (world()->screen().height() > 0) halfView = cam->halfExtents().x;
    float halfSprite = 0;
    if (auto* sr = getComponent<engine::SpriteRenderer>()) halfSprite = sr->localSize().x / 2;
    delta = halfView + halfSprite;
}

void Palalat::update() {
    engine::Transform* t = _transform.get();
    if (!t) return;
    engine::Vec3 p = t->localPosition();
    // deltaPositionX is 0, so the middle term vanishes and speedStatic alone moves the layer.
    p.x = p.x - deltaPositionX * speedScale + speedStatic * world()->time().deltaTime();
    // Adding the jump instead of assigning a position keeps the overshoot: with delta 10 and
    // deltaPalalat 20, -10.1 becomes 9.9.
    if (p.x < -delta) p.x += deltaPalalat;
    t->setLocalPosition(p);
}

}  // namespace game
