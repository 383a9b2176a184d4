/*
 * Switches a balloon between resting and startled skins, each picked at random from a pair; a
 * collision starts a coroutine that shows the startled one and later restores a resting one.
 */
#include "game/objects/ballloon_face_change.hpp"

#include "engine/platform/random.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/scene/world.hpp"

namespace game {

namespace {
constexpr float kStartledSeconds = 2;
}

void BallloonFaceChange::start() {
    showFace(false);
}

void BallloonFaceChange::showFace(bool startledFace) {
    isTrigger = startledFace;
    int pick = world()->service<engine::Random>().range(0, 2);
    std::string skin = startledFace ? (pick == 0 ? "1" : "7") : (pick == 0 ? "3" : "4");
    if (!skeleton) return;
    skeleton->initialSkinName = skin;
    skeleton->initialize(true);
}

void BallloonFaceChange::onCollisionEnter2D(const engine::Collision2D&) {
    startCoroutine(startle());
}

engine::Routine BallloonFaceChange::startle() {
    // Collisions during the startled time end here, so they neither prolong it nor queue a second
    // restore.
    if (isTrigger) co_return;
    showFace(true);
    co_await engine::waitSeconds(kStartledSeconds);
    showFace(false);
}

ENGINE_COMPONENT(BallloonFaceChange) {
    type.field("skeleton", &BallloonFaceChange::skeleton);
}

}  // namespace game
