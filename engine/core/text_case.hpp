#pragma once
#include <string>
#include <string_view>

namespace engine {

// Case folding for names compared without regard to case (scenes, templates, enum names,
// locale codes). ASCII only: names in scene data and locales are ASCII.
class TextCase {
  public:
    static std::string lower(std::string_view s);
};

}  // namespace engine
