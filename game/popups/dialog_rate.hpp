#pragma once
#include <memory>
#include <string>

#include "engine/audio/audio_clip.hpp"
#include "engine/render/sprite.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/ref.hpp"
#include "engine/time/routine.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "game/popups/dialog_confirm_listener.hpp"

namespace game {

// The rate-us popup: four or five stars open the store page, grant 5 Power once and go on to
// the next level; fewer stars turn it into a feedback form that is thanked for and dropped.
class DialogRate : public engine::Component {
  public:
    static inline const std::string kTemplate = "Kelvarin/DialogRate";
    static inline const std::string kTemplateLevel = "Kelvarin/DialogRate 2";
    static inline const std::string kRateCaption = "Rate us :)";
    static inline const std::string kFeedbackCaption = "Send Feedback";
    static inline const std::string kSendCaption = "Send to Developer";

    bool canDestroy = true;
    static inline const std::string ios_AppID;
    std::string anim_Show = "ShowPopup_Zoom";
    std::string anim_Hide = "HidePopup_AlphaHide";
    engine::Ref<engine::Image> star1, star2, star3, star4, star5;
    std::shared_ptr<engine::Sprite> star_Unselect;
    std::shared_ptr<engine::Sprite> star_Selected;
    engine::Ref<engine::GameObject> panelRate;
    engine::Ref<engine::GameObject> panelFeedback;
    engine::Ref<engine::GameObject> btnClose2;
    engine::Ref<engine::Text> tvwRate;
    engine::Ref<engine::InputField> editText;
    int starNumber = 5;
    std::shared_ptr<DialogConfirmListener> readyListener;
    engine::Ref<engine::GameObject> unlockEffect;
    std::shared_ptr<engine::AudioClip> audioUnlock;

    // Opens the main menu's popup, unless the player has rated already.
    static void ShowDialogRating(engine::World& world, std::shared_ptr<DialogConfirmListener> rl);
    // Opens the level end's popup, unless the player has rated already.
    static void ShowDialogRating2(engine::World& world, std::shared_ptr<DialogConfirmListener> rl);

    void setListener(std::shared_ptr<DialogConfirmListener> rl) { readyListener = std::move(rl); }
    void onRatePress(int number);
    void RateIt();
    void NoRateIt();
    void addTextToFeedback(const std::string& str);

    void start() override;
    void onDisable() override;

  private:
    static void open(engine::World& world, const std::string& path,
                     std::shared_ptr<DialogConfirmListener> rl);
    void sendFeedback();
    void endPopup();
    void playClip(const std::string& name);
    engine::Routine rated();
    engine::Routine hideLater();
};

}  // namespace game
