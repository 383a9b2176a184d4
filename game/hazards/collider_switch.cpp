/*
 * Disables a single collider; each lookup runs only while the earlier ones found nothing, so an
 * object with a circle and a box loses just the circle.
 */
#include "game/hazards/collider_switch.hpp"

#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/polygon_collider2d.hpp"

namespace game {

bool ColliderSwitch::disableFirst(engine::GameObject* go) {
    if (!go) return false;
    engine::Collider2D* c = go->getComponent<engine::CircleCollider2D>();
    if (!c) c = go->getComponent<engine::PolygonCollider2D>();
    if (!c) c = go->getComponent<engine::BoxCollider2D>();
    if (!c) return false;
    c->setEnabled(false);
    return true;
}

}  // namespace game
