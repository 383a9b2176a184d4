/*
 * Reveals a text from the left by building a whole new string on each update and handing it to the
 * setter. Both texts are cut into UTF-8 characters once, in the constructor, so apply() counts
 * characters and not bytes.
 */
#include "engine/tween/text_tween.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
std::vector<std::string> characters(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length: 0xC3 starts with the bits 110, so it takes two bytes. A
        // stray byte counts as one, which keeps the loop moving.
        size_t n = c < 0x80           ? 1
                   : (c >> 5) == 0x6  ? 2
                   : (c >> 4) == 0xE  ? 3
                   : (c >> 3) == 0x1E ? 4
                                      : 1;
        if (i + n > s.size()) n = s.size() - i;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}
}  // namespace

TextTween::TextTween(Object* target, Setter set, std::string from, std::string to, float duration,
                     bool scramble)
    : Tween(target, duration),
      subject_(target),
      hasSubject_(target != nullptr),
      set_(std::move(set)),
      from_(characters(from)),
      to_(characters(to)),
      scramble_(scramble) {}

void TextTween::apply(float eased, float, int) {
    if (!set_) return;
    const size_t len = to_.size();
    // Clamped because an eased value outside 0..1 would index past to_. With 5 characters, 0.5
    // gives 2.5, which rounds to 3.
    auto shown = static_cast<size_t>(std::lround(std::clamp(eased, 0.0f, 1.0f) * len));
    std::string text;
    for (size_t i = 0; i < shown; ++i) text += to_[i];
    if (scramble_) {
        std::uniform_int_distribution<int> digit(0, 9);
        for (size_t i = shown; i < len; ++i) text += static_cast<char>('0' + digit(rng_));
    } else {
        for (size_t i = shown; i < from_.size(); ++i) text += from_[i];
    }
    set_(text);
}

void TextTween::releaseCallbacks() {
    Tween::releaseCallbacks();
    set_ = nullptr;
}

}  // namespace engine
