#pragma once
#include <string>

#include "engine/ui/selectable.hpp"

namespace engine {

class Text;

// A one-line text entry. Its text shows in textComponent; the placeholder shows while the
// text is empty. A click focuses it. characterLimit (0 for none) counts characters, not bytes.
class InputField : public Selectable {
  public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;

    const std::string& text() const { return text_; }
    std::string getText() const { return text_; }
    void setText(std::string t);
    bool isFocused() const { return focused_; }
    void deactivate() { focused_ = false; }

    void onPointerClick() override;
    void onEnable() override { refresh(); }

  private:
    void refresh();
    std::string text_;
    bool focused_ = false;
};

}  // namespace engine
