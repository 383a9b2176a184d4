/*
 * Looks up a key in the localization and writes the result into a text widget, when the component
 * is enabled and at each language change. The subscription made in `awake` is undone in
 * `onDestroy`.
 */
#include "game/core/text_localizer.hpp"

#include "engine/engine.hpp"
#include "engine/scene/component_registry.hpp"
#include "game/core/localization.hpp"

namespace game {

void TextLocalizer::awake() {
    text = getComponent<engine::Text>();
    if (!text || key.empty()) {
        // Nothing to keep up to date; an empty key still shows its text once.
        refresh();
        world()->destroy(this);
        return;
    }
    if (Localization* loc = Localization::Instance(*world()))
        loc->onLocalize.add(this, [this] { refresh(); });
}

void TextLocalizer::onEnable() {
    refresh();
}

void TextLocalizer::onDestroy() {
    // The localization may be gone before this component; asking first avoids reaching through an
    // empty reference.
    if (Localization::IsInstance(*world()))
        Localization::instance(*world())->onLocalize.remove(this);
}

void TextLocalizer::refresh() {
    if (text) text->setText(Localization::Get(*world(), key));
}

ENGINE_COMPONENT(TextLocalizer) {
    type.field("key", &TextLocalizer::key);
}

}  // namespace game
