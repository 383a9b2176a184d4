/*
 * Spins its object and handles whatever rests against it, by tag. Each collision report can feed
 * two separate mechanisms: a count per object that ends in its collider being switched off, and a
 * delayed grind that damages glass items. The `waiting` flag is shared by all blocks, so one grind
 * runs at a time.
 */
#include "game/hazards/rotate_item.hpp"

#include "engine/scene/component_registry.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/slicing/sliceable.hpp"
#include "game/core/contact_tags.hpp"
#include "game/hazards/collider_switch.hpp"
#include "game/hazards/glass_item.hpp"

namespace game {

void RotateItem::update() {
    if (speed == 0) return;
    rotate += speed;
    transform().setLocalEulerAngles({0, 0, static_cast<float>(rotate)});
}

void RotateItem::onCollisionStay2D(const engine::Collision2D& c) {
    engine::GameObject* body = ContactTags::bodyObject(c);
    if (!body) return;
    for (const std::string& t : tags) {
        if (body->tag() != t) continue;
        // The first report creates the entry at 0. The 51st report is the first to pass the limit
        // of 50, and later ones switch off again.
        int& count = listObjEffect[body->instanceId()];
        ++count;
        if (count > kOverstayReports) ColliderSwitch::disableFirst(body);
        // One match is enough: a tag listed twice must not count the same report twice.
        break;
    }
    if (ContactTags::tagIsAny(body,
                              {ContactTags::wooden, ContactTags::stone, ContactTags::glass})) {
        if (auto* s = body->getComponent<engine::Sliceable>()) s->maxSlices = 2;
        // Further blocks touching during the wait start nothing; whichever reports first after it
        // is next.
        if (!waiting) startCoroutine(grind(body, 1));
    }
    if (ContactTags::tagIs(body, ContactTags::pieceSlice)) ColliderSwitch::disableFirst(body);
}

engine::Routine RotateItem::grind(engine::Ref<engine::GameObject> block, int damage) {
    waiting = true;
    co_await engine::waitSeconds(kGrindSeconds);
    waiting = false;
    // The block may have been destroyed during the wait. The flag is cleared before this test, so
    // a lost block cannot stall the grinder.
    if (!block) co_return;
    if (auto* g = block->getComponent<GlassItem>()) g->takeDamage(damage);
}

ENGINE_COMPONENT(RotateItem) {
    type.field("rotate", &RotateItem::rotate)
        .field("speed", &RotateItem::speed)
        .field("tags", &RotateItem::tags)
        .field("waiting", &RotateItem::waiting);
}

}  // namespace game
