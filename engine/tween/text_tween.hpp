#pragma once
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/tween/tween.hpp"

namespace engine {

// Writes a text that turns into `to` character by character from the left; the characters not
// yet reached show random digits when scrambling, else the rest of the start text.
class TextTween : public Tween {
  public:
    using Setter = std::function<void(const std::string&)>;
    TextTween(Object* target, Setter set, std::string from, std::string to, float duration,
              bool scramble);

    void releaseCallbacks() override;

  protected:
    void captureStart() override {}
    void apply(float eased, float linear, int loop) override;
    bool subjectAlive() const override { return !hasSubject_ || subject_; }

  private:
    Ref<Object> subject_;
    bool hasSubject_;
    Setter set_;
    std::vector<std::string> from_, to_;  // characters, as UTF-8 pieces
    bool scramble_;
    std::minstd_rand rng_{20151};  // its own draws: the game's random stream stays untouched
};

}  // namespace engine
