#pragma once
#include <memory>
#include <string>

#include "engine/render/sprite.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/storage/save_file_store.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/core/my_event.hpp"

namespace game {

// The label with the hints ("Power") left, kept in the common save file. In "level18" hints
// are free: the label shows "∞" and the stored count is never touched.
class HintNumberManager : public engine::Component {
  public:
    static inline const std::string kFreeScene = "level18";

    engine::Ref<engine::Text> text;
    engine::Ref<engine::Image> panel;
    std::shared_ptr<engine::Sprite> imgGreen;
    std::shared_ptr<engine::Sprite> imgRed;
    std::string sceneName;

    // Listener of "UpdateHint": param is a signed whole number of hints to add.
    void UpdateHint(engine::GameObject* obj, const MyEvent::Param& param);

    // The stored count, or the first run's count when what is stored is damaged.
    static int storedHints(engine::SaveFileStore& saves);

    void onEnable() override;
    void onDisable() override;
    void start() override;

  private:
    void showCount(int n);
    void pop();
};

}  // namespace game
