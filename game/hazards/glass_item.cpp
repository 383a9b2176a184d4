/*
 * Damage arrives by contact, blast or fire, is subtracted by lowerLevel, shown by showLevel, and
 * leads to onCrash once the level runs out. Contacts are limited by canActtack and may pass the
 * break on to a group, whereas takeDamage ignores both and breaks just this block. Contact and
 * damage do nothing unless awake found a SpriteRenderer, which is what keeps loose pieces from
 * breaking again.
 */
#include "game/hazards/glass_item.hpp"

#include <algorithm>
#include <cstdint>

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/physics/fixed_joint2d.hpp"
#include "engine/physics/hinge_joint2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/slicing/sliceable.hpp"
#include "engine/tween/tween_component.hpp"
#include "game/audio/audio_shot.hpp"
#include "game/core/contact_tags.hpp"
#include "game/hazards/group_box.hpp"
#include "game/hazards/hammer_trap.hpp"

namespace game {

ENGINE_COMPONENT(GlassItem) {
    type.field("lv1", &GlassItem::lv1)
        .field("lv2", &GlassItem::lv2)
        .field("lv3", &GlassItem::lv3)
        .field("lv4", &GlassItem::lv4)
        .field("effect", &GlassItem::effect)
        .field("level", &GlassItem::level)
        .field("MaxCrashPicece", &GlassItem::MaxCrashPicece)
        .field("DestroyByArrow", &GlassItem::DestroyByArrow)
        .field("ReleaseChildOnCrash", &GlassItem::ReleaseChildOnCrash)
        .property<bool>("isKilled", &GlassItem::IsKilled, &GlassItem::setIsKilled)
        .op("onCrash", &GlassItem::onCrash)
        .op("takeDamage", [](GlassItem& g, const nlohmann::json& j) {
            g.takeDamage(engine::operationArgument<int>(j));
        });
}

void GlassItem::awake() {
    SRenderer = getComponent<engine::SpriteRenderer>();
    groupBox = getComponent<GroupBox>();
    if (!SRenderer) {
        // Pieces of a broken block land here: they carry a copy of this component and stay inert.
        if (auto* shot = getComponent<AudioShot>()) world()->destroy(shot);
        return;
    }
    audioShot = getComponent<AudioShot>();
    const std::shared_ptr<engine::Sprite>& now = SRenderer->sprite;
    if (!now) return;
    // A known sprite overrides the level set in the scene; an unknown one leaves it. If two levels
    // share a sprite the later test wins, so lv3 and lv4 alike give level 3.
    if (now == lv4) level = 4;
    if (now == lv3) level = 3;
    if (now == lv2) level = 2;
    if (now == lv1) level = 1;
}

void GlassItem::lowerLevel(int by) {
    // Saturating, so that no damage value overflows the level.
    std::int64_t v = static_cast<std::int64_t>(level) - by;
    level = static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
    // Any loss, whatever its source, closes the block to contact damage for 0.5 s, so a second
    // touch in that time costs nothing.
    canActtack = false;
    startCoroutine(cooldown());
}

engine::Routine GlassItem::cooldown() {
    co_await engine::waitSeconds(0.5);
    canActtack = true;
}

void GlassItem::showLevel() {
    engine::SpriteRenderer* sr = SRenderer.get();
    if (!sr) return;
    // Levels of 0 and below have no sprite, so the block keeps its last look until it is gone.
    if (level == 3) sr->sprite = lv3;
    if (level == 2) sr->sprite = lv2;
    if (level == 1) sr->sprite = lv1;
}

void GlassItem::onCollisionEnter2D(const engine::Collision2D& c) {
    engine::GameObject* other = ContactTags::bodyObject(c);
    if (!SRenderer || isCrash || !canActtack || level < 1) return;
    if (!ContactTags::tagIsAny(
            other, {ContactTags::arrow, ContactTags::bowArrow, ContactTags::heavyhammer}))
        return;
    if (!DestroyByArrow && ContactTags::nameContains(other, ContactTags::cloneBow)) return;
    if (AudioShot* shot = audioShot.get()) startCoroutine(shot->PlayShot());
    // A heavy hammer breaks even an intact block at once (4 - 4 = 0), while an arrow needs four
    // hits.
    lowerLevel(ContactTags::tagIs(other, ContactTags::heavyhammer) ? 4 : 1);
    showLevel();
    if (level > 0 || level < -5) return;
    isKilled = true;
    GroupBox* group = groupBox.get();
    if (group && !group->mainItems.empty()) {
        // Copied first: a member's break may remove this block and its group.
        std::vector<engine::Ref<engine::GameObject>> items = group->mainItems;
        for (auto& item : items) {
            engine::GameObject* go = item.get();
            if (!go) continue;
            if (auto* glass = go->getComponent<GlassItem>())
                glass->onCrash();
            else
                world()->log().warning("group of \"" + gameObject()->name() + "\": \"" +
                                       go->name() + "\" is not a breakable block; skipped");
        }
        // This block breaks along with the others only if the group lists it too.
        return;
    }
    onCrash();
}

bool GlassItem::onBlast(engine::Component&, int damage, bool) {
    takeDamage(damage);
    return true;
}

bool GlassItem::onFire(int damage) {
    // Refusing a killed block lets the fire skip its flames and stay; the test is made now, not
    // when the damage lands.
    if (isKilled) return false;
    takeDamage(damage, kBurnDelay);
    return true;
}

void GlassItem::takeDamage(int dame) {
    if (!SRenderer) return;
    lowerLevel(dame);
    showLevel();
    // Only a result from 0 to -5 breaks the block: from level 4, damage 9 gives -5 and breaks it,
    // damage 10 gives -6 and does not.
    if (level > 0 || level < -5) return;
    isKilled = true;
    onCrash();
}

void GlassItem::takeDamage(int dame, float timeDelay) {
    // The coroutine runs on the block, so a burn still lands after the fire that caused it has
    // gone.
    startCoroutine(RuntakeDamage(dame, timeDelay));
}

engine::Routine GlassItem::RuntakeDamage(int dame, float timeDelay) {
    co_await engine::waitSeconds(timeDelay);
    takeDamage(dame);
}

void GlassItem::onCrash() {
    engine::World& e = *world();
    engine::GameObject* go = gameObject();
    auto* slicer = getComponent<engine::Sliceable>();
    if (!slicer || !slicer->enabled()) {
        if (effect) e.instantiate(effect.get(), transform().position(), {});
        e.destroy(go, 0.1f);
        return;
    }
    // Whatever holds or drives the block is undone before it is cut: the tween, a body that is not
    // dynamic, the joints and the hammer.
    if (auto* tween = getComponent<engine::TweenComponent>()) tween->kill();
    if (auto* rb = getComponent<engine::Rigidbody2D>())
        if (rb->bodyType() != engine::RigidbodyType2D::Dynamic)
            rb->setBodyType(engine::RigidbodyType2D::Dynamic);
    if (auto* fixed = getComponent<engine::FixedJoint2D>())
        if (fixed->enabled()) fixed->setEnabled(false);
    if (auto* hinge = getComponent<engine::HingeJoint2D>())
        if (hinge->enabled()) hinge->setEnabled(false);
    if (auto* hammer = go->getComponent<HammerTrap>())
        if (hammer->enabled()) hammer->setEnabled(false);
    isCrash = true;
    if (ReleaseChildOnCrash) {
        // Copied, because detaching a child changes the list being walked.
        std::vector<engine::Transform*> kids = transform().children();
        for (engine::Transform* child : kids) child->setParent(nullptr, true);
    }
    // The count is stored for the world, not for this slicer, so it is set right before the
    // explode it is meant for.
    engine::Sliceable::setExplosionPieceCount(*world(), MaxCrashPicece);
    slicer->recapture();
    slicer->explode();
}

}  // namespace game
