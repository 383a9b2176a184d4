/*
 * Turns the number of arrows left into falling stars and a button that offers more. Every shot
 * event reads the current count from GameData, so the component keeps no count of its own and
 * depends on GameData being up to date when the event is sent.
 */
#include "game/level/level_manager.hpp"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/engine.hpp"
#include "engine/scene/component_registry.hpp"
#include "game/core/event_manager.hpp"
#include "game/core/event_name.hpp"
#include "game/core/game_data.hpp"
#include "game/popups/dialog_confirm.hpp"

namespace game {

ENGINE_COMPONENT(LevelManager) {
    type.field("arrowNumber", &LevelManager::arrowNumber)
        .field("arrowFor3Star", &LevelManager::arrowFor3Star)
        .field("arrowFor2Star", &LevelManager::arrowFor2Star)
        .field("starPanel", &LevelManager::starPanel)
        .field("star2", &LevelManager::star2)
        .field("star3", &LevelManager::star3)
        .field("btnMoreArrow", &LevelManager::btnMoreArrow)
        .op("AddArrow", &LevelManager::AddArrow);
}

int LevelManager::getArrowNumber() const {
    // Widening before doubling avoids int overflow. An arrowNumber of 3 gives 6, and -1 gives -2,
    // which still means unlimited.
    std::int64_t twice = 2 * static_cast<std::int64_t>(arrowNumber);
    return static_cast<int>(std::clamp<std::int64_t>(twice, INT_MIN, INT_MAX));
}

void LevelManager::onEnable() {
    EventManager::StartListening(*world(), EventName::ArrowShot,
                                 MyEvent::bind<&LevelManager::LevelManager_ArrowShot>(this));
}

void LevelManager::onDisable() {
    EventManager::StopListening(*world(), EventName::ArrowShot,
                                MyEvent::bind<&LevelManager::LevelManager_ArrowShot>(this));
}

void LevelManager::start() {
    if (auto* b = btnMoreArrow.get()) b->setActive(false);
}

void LevelManager::drop(engine::Rigidbody2D* star) {
    // The Dynamic body type doubles as the mark of a star that already fell, so later shots do not
    // schedule its removal again.
    if (!star || star->bodyType() == engine::RigidbodyType2D::Dynamic) return;
    star->setBodyType(engine::RigidbodyType2D::Dynamic);
    star->world()->destroy(star->gameObject(), 3.0f);
}

void LevelManager::LevelManager_ArrowShot(engine::GameObject*, const MyEvent::Param&) {
    int a = GameData::getInstance(*world()).nAnmu;
    // The comparison is strict: with thresholds 2 and 1, the third star falls at 1 arrow left and
    // the second at 0.
    if (a < arrowFor3Star) {
        if (auto* p = starPanel.get(); p && !p->activeSelf()) p->setActive(true);
        drop(star3.get());
    }
    if (a < arrowFor2Star) drop(star2.get());
    if (a == 1)
        if (auto* b = btnMoreArrow.get()) b->setActive(true);
}

void LevelManager::AddArrow() {
    DialogConfirm::showRewand_Arrow(*world());
}

}  // namespace game
