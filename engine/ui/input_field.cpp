/*
 * Edits one line of UTF-8 text from the frame's typed input while the entry has the focus. The
 * focus is held in two places, focused_ here and textFocus() in Input, and update() gives it up
 * once they disagree. Typing is applied to a copy, which goes through setText() to be cut to the
 * limit and shown in the label and placeholder.
 */
#include "engine/ui/input_field.hpp"

#include "engine/input/input.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"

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
        bool lead = (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80;
        // count++ runs on lead bytes only, so the cut falls just before the first character too
        // many: "aéb" with limit 2 is cut at byte 3 and leaves "aé".
        if (lead && count++ == limit) return s.substr(0, i);
    }
    return s;
}

bool isLead(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

int countCharacters(const std::string& s) {
    int n = 0;
    for (char c : s) n += isLead(c);
    return n;
}
}  // namespace

void InputField::setText(std::string t) {
    // The limit in force now is used; lowering characterLimit later does not shorten the text
    // until the next call.
    text_ = limitCharacters(t, characterLimit);
    refresh();
}

void InputField::refresh() {
    if (Text* t = textComponent.get()) {
        t->text = text_;
        t->oneLine = true;
    }
    if (Graphic* p = placeholder.get()) p->setEnabled(text_.empty());
}

void InputField::onPointerClick() {
    if (!isInteractable()) return;
    focused_ = true;
    if (Input* in = world() ? world()->system<Input>() : nullptr) in->setTextFocus(this);
}

void InputField::deactivate() {
    if (!focused_) return;
    focused_ = false;
    Input* in = world() ? world()->system<Input>() : nullptr;
    // Another entry may already have taken the focus, and clearing it then would take it from that
    // entry.
    if (in && in->textFocus() == this) in->setTextFocus(nullptr);
}

void InputField::update() {
    if (!focused_) return;
    Input* in = world() ? world()->system<Input>() : nullptr;
    UISystem* ui = world() ? world()->system<UISystem>() : nullptr;
    if (!in || !ui || in->textFocus() != this || !isInteractable()) {
        deactivate();
        return;
    }
    // A press that began elsewhere ends the focus before the typed text is read, so this entry
    // drops that frame's typing.
    for (const Touch& t : in->touches())
        if (t.phase == TouchPhase::Began && UISystem::handlerFor(ui->raycast(t.position)) != this) {
            deactivate();
            return;
        }
    const std::string& typed = in->inputString();
    if (typed.empty()) return;
    std::string next = text_;
    int count = countCharacters(next);
    for (size_t i = 0; i < typed.size();) {
        size_t len = 1;
        while (i + len < typed.size() && !isLead(typed[i + len])) ++len;
        // Control characters other than backspace are skipped, and so are stray continuation
        // bytes. The limit is checked for each character in turn: with limit 3 and "abc", typing
        // d, backspace, e drops the d, removes the c and gives "abe".
        const unsigned char c = static_cast<unsigned char>(typed[i]);
        if (c == '\b') {
            // Remove the last character whole, with its continuation bytes.
            while (!next.empty() && !isLead(next.back())) next.pop_back();
            if (!next.empty()) {
                next.pop_back();
                --count;
            }
        } else if (isLead(typed[i]) && c >= 0x20 && c != 0x7f &&
                   (characterLimit <= 0 || count < characterLimit)) {
            next.append(typed, i, len);
            ++count;
        }
        i += len;
    }
    // Typing that cancels itself out, such as a letter and then a backspace, causes no refresh.
    if (next != text_) setText(std::move(next));
}

}  // namespace engine
