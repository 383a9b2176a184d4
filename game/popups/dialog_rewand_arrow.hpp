#pragma once
#include <string>

#include "game/popups/dialog_rewand.hpp"

namespace game {

// The more-arrows reward popup: a watched video adds three arrows to the running level.
class DialogRewand_Arrow : public DialogRewand {
  public:
    static constexpr int kArrows = 3;

    void UpdateArrowRewand(engine::GameObject* obj, const MyEvent::Param& param);
    void UpdateArrowRewandFail(engine::GameObject* obj, const MyEvent::Param& param);

  protected:
    Hearing hearing() override;
    void grant(const std::string& param) override;
    std::string toastText(const std::string& param) const override;
    float toastSeconds() const override { return 3; }
};

}  // namespace game
