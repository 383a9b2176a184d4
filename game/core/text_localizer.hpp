#pragma once
#include <string>

#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/ui/text.hpp"

namespace game {

// Fills the text widget of its own object from a language key, again at every language change.
class TextLocalizer : public engine::Component {
  public:
    std::string key;
    engine::Ref<engine::Text> text;

    void awake() override;
    void onEnable() override;
    void onDestroy() override;

  private:
    void refresh();
};

}  // namespace game
