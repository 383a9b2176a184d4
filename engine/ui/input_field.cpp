/*
 * Keeps an entry's text within its limit and mirrors it to the linked widgets. Both setText() and
 * enabling end in refresh(), which copes with either widget being absent.
 */
#include "engine/ui/input_field.hpp"

#include "engine/scene/component_registry.hpp"
#include "engine/ui/text.hpp"

namespace engine {

ENGINE_COMPONENT(InputField) {
    type.field("interactable", &InputField::interactable)
        .field("targetGraphic", &InputField::targetGraphic)
        .field("textComponent", &InputField::textComponent)
        .field("placeholder", &InputField::placeholder)
        .field("characterLimit", &InputField::characterLimit)
        .property("text", &InputField::getText, &InputField::setText);
}

namespace {
// Cuts a UTF-8 text after `limit` characters, never inside one.
std::string limitCharacters(const std::string& s, int limit) {
    if (limit <= 0) return s;
    int count = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // UTF-8 continuation bytes have the form 10xxxxxx; any other byte begins a character.
        bool lead = (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80;
        // The cut falls where character limit + 1 begins: "aéb" with limit 2 is cut at byte 3,
        // keeping both bytes of the é.
        if (lead && count++ == limit) return s.substr(0, i);
    }
    return s;
}
}  // namespace

void InputField::setText(std::string t) {
    text_ = limitCharacters(t, characterLimit);
    refresh();
}

void InputField::refresh() {
    if (Text* t = textComponent.get()) t->text = text_;
    if (Graphic* p = placeholder.get()) p->setEnabled(text_.empty());
}

void InputField::onPointerClick() {
    if (isInteractable()) focused_ = true;
}

}  // namespace engine
