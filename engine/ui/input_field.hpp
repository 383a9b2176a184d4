#pragma once
#include <string>

#include "engine/ui/selectable.hpp"

namespace engine {

class Text;

// A one-line text entry. Its text shows in textComponent; the placeholder shows while the
// text is empty. A click focuses it; while focused it takes the frame's typed text (and
// backspaces) up to characterLimit (0 for none), which counts characters, not bytes. A press
// anywhere else, or another entry taking the focus, ends it.
class InputField : public Selectable {
  public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;

    const std::string& text() const { return text_; }
    std::string getText() const { return text_; }
    void setText(std::string t);
    bool isFocused() const { return focused_; }
    void deactivate();

    void onPointerClick() override;
    void onEnable() override { refresh(); }
    void onDisable() override { deactivate(); }
    void update() override;

  private:
    void refresh();
    std::string text_;
    bool focused_ = false;
};

}  // namespace engine
