/*
 * Reuses the base popup's sequence for arrows: hearing() swaps in the arrow events, whose handlers
 * forward to succeeded() and failed(), and grant() changes the level data directly instead of
 * raising an event.
 */
#include "game/popups/dialog_rewand_arrow.hpp"

#include <climits>

#include "engine/engine.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/ui/text.hpp"
#include "game/core/event_name.hpp"
#include "game/core/game_data.hpp"

namespace game {

ENGINE_COMPONENT(DialogRewand_Arrow) {
    type.field("btn1Text", &DialogRewand_Arrow::btn1Text)
        .field("dialogControl", &DialogRewand_Arrow::dialogControl)
        .field("unlockEffect", &DialogRewand_Arrow::unlockEffect)
        .field("audioUnlock", &DialogRewand_Arrow::audioUnlock)
        .field("ButtonClose", &DialogRewand_Arrow::ButtonClose)
        .op("onRewandClick", &DialogRewand_Arrow::onRewandClick);
}

// The base class's listen() reaches this override from onEnable(), onDisable() and onDestroy(), so
// no subscription code is needed here.
DialogRewand::Hearing DialogRewand_Arrow::hearing() {
    return {EventName::UpdateArrowRewand,
            MyEvent::bind<&DialogRewand_Arrow::UpdateArrowRewand>(this),
            EventName::UpdateArrowRewandFail,
            MyEvent::bind<&DialogRewand_Arrow::UpdateArrowRewandFail>(this)};
}

void DialogRewand_Arrow::UpdateArrowRewand(engine::GameObject*, const MyEvent::Param& param) {
    succeeded(param);
}

void DialogRewand_Arrow::UpdateArrowRewandFail(engine::GameObject*, const MyEvent::Param&) {
    failed();
}

void DialogRewand_Arrow::grant(const std::string&) {
    GameData& gd = GameData::getInstance(*world());
    // Compares before adding, since signed overflow is undefined. With kArrows at 3, INT_MAX - 3
    // still adds up to INT_MAX, while INT_MAX - 2 is held at INT_MAX.
    gd.nAnmu = gd.nAnmu > INT_MAX - kArrows ? INT_MAX : gd.nAnmu + kArrows;
    // The count is stored first, so a scene without the icon loses only the label update. A count
    // of 7 ends as "x10".
    if (engine::GameObject* icon = world()->find("arrowIcon"))
        if (auto* label = icon->getComponentInChildren<engine::Text>(true))
            label->setText("x" + std::to_string(gd.nAnmu));
}

std::string DialogRewand_Arrow::toastText(const std::string& param) const {
    return "You received " + param + " Arrow";
}

}  // namespace game
