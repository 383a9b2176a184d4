#pragma once
#include <string>

#include "engine/ui/graphic.hpp"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A UI text. With richText on, <b>, <i>, <color=...> and <size=...> tags are markup, not text.
// Takes no pointer hits unless raycastTarget is set, so labels never hide buttons.
class Text : public Graphic {
  public:
    Text() {
        raycastTarget = false;
        color = Color::black();
    }

    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    // A font file under content/ or the fonts directory; empty for the default font.
    std::string font;
    // Drawn on one line, never wrapped, and cut at its rectangle; a line too long for it shows
    // its end (a text entry's line, where the typing goes). Set by the entry, not saved.
    bool oneLine = false;

    const std::string& getText() const { return text; }
    void setText(std::string t) { text = std::move(t); }
    // The text without rich-text tags (the text itself when richText is off).
    std::string plainText() const;
};

}  // namespace engine
