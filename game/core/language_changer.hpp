#pragma once
#include <string>

#include "engine/scene/component.hpp"

namespace game {

// Sets the text widget of its own object to a language text once, when it starts.
class LanguageChanger : public engine::Component {
  public:
    std::string id;

    void start() override;
};

}  // namespace game
