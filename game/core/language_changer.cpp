/*
 * Looks the id up when the component starts. An unknown id is shown as it stands; without a
 * Localization instance the widget keeps its text.
 */
#include "game/core/language_changer.hpp"

#include "engine/scene/component_registry.hpp"
#include "engine/ui/text.hpp"
#include "game/core/localization.hpp"

namespace game {

void LanguageChanger::start() {
    auto* text = getComponent<engine::Text>();
    Localization* loc = Localization::Instance(*world());
    if (text && loc) text->setText(loc->GetString(id));
}

ENGINE_COMPONENT(LanguageChanger) {
    type.field("id", &LanguageChanger::id);
}

}  // namespace game
