/*
 * Opens the rating popup on the canvas and takes the player from a star choice to the store page
 * or to the feedback form. The star count and the button caption together decide what a press of
 * the main button does. Declining, sending feedback and the end of the rating sequence each put
 * the time scale back to 1 and lower the shared flag that start() raises, which ExitApp reads to
 * leave Back alone.
 */
#include "game/popups/dialog_rate.hpp"

#include "engine/anim/animation.hpp"
#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/platform/link_opener.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/storage/player_prefs.hpp"
#include "engine/time/time.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/core/const.hpp"
#include "game/core/event_manager.hpp"
#include "game/core/event_name.hpp"
#include "game/core/game_data.hpp"
#include "game/core/sevice.hpp"
#include "game/popups/toast.hpp"

namespace game {

ENGINE_COMPONENT(DialogRate) {
    type.field("canDestroy", &DialogRate::canDestroy)
        .field("anim_Show", &DialogRate::anim_Show)
        .field("anim_Hide", &DialogRate::anim_Hide)
        .field("star1", &DialogRate::star1)
        .field("star2", &DialogRate::star2)
        .field("star3", &DialogRate::star3)
        .field("star4", &DialogRate::star4)
        .field("star5", &DialogRate::star5)
        .field("star_Unselect", &DialogRate::star_Unselect)
        .field("star_Selected", &DialogRate::star_Selected)
        .field("panelRate", &DialogRate::panelRate)
        .field("panelFeedback", &DialogRate::panelFeedback)
        .field("btnClose2", &DialogRate::btnClose2)
        .field("tvwRate", &DialogRate::tvwRate)
        .field("editText", &DialogRate::editText)
        .field("starNumber", &DialogRate::starNumber)
        .field("unlockEffect", &DialogRate::unlockEffect)
        .field("audioUnlock", &DialogRate::audioUnlock)
        .op("onRatePress", &DialogRate::onRatePress)
        .op("RateIt", &DialogRate::RateIt)
        .op("NoRateIt", &DialogRate::NoRateIt)
        .op("addTextToFeedback", &DialogRate::addTextToFeedback);
}

// When the player has rated already, or the template or the canvas is missing, the listener is
// dropped without an answer, so a caller must not depend on hearing one.
void DialogRate::open(engine::World& world, const std::string& path,
                      std::shared_ptr<DialogConfirmListener> rl) {
    engine::World& e = world;
    if (e.prefs().getInt(Const::KEY_RATED, 0) != 0) return;
    engine::GameObject* original = e.templates().load(path);
    if (!original) {
        world.log().error("popup template \"" + path + "\" is missing");
        return;
    }
    engine::GameObject* canvas = e.find("UICanvas");
    if (!canvas) {
        world.log().error("no scene object \"UICanvas\" to show \"" + path + "\" on");
        return;
    }
    engine::GameObject* popup = e.instantiate(original, &canvas->transform());
    if (!popup) return;
    if (auto* rate = popup->getComponent<DialogRate>())
        rate->readyListener = std::move(rl);
    else
        world.log().error("popup template \"" + path + "\" has no DialogRate");
}

void DialogRate::ShowDialogRating(engine::World& world, std::shared_ptr<DialogConfirmListener> rl) {
    open(world, kTemplate, std::move(rl));
}

void DialogRate::ShowDialogRating2(engine::World& world,
                                   std::shared_ptr<DialogConfirmListener> rl) {
    open(world, kTemplateLevel, std::move(rl));
}

void DialogRate::start() {
    playClip(anim_Show);
    Sevice::isDialogRateShow(*world()) = true;
}

void DialogRate::onDisable() {
    // Gone with its scene or destroyed in any other way: the Back key must work again.
    Sevice::isDialogRateShow(*world()) = false;
}

// Picking star 3 selects stars 1 to 3, clears 4 and 5 and shows kFeedbackCaption; picking star 4
// shows kRateCaption. The limit of 4 has to match the one in RateIt().
void DialogRate::onRatePress(int number) {
    starNumber = number;
    engine::Image* stars[] = {star1.get(), star2.get(), star3.get(), star4.get(), star5.get()};
    for (int i = 0; i < 5; ++i)
        if (stars[i]) stars[i]->setSprite(i < number ? star_Selected : star_Unselect);
    // The caption is also state: RateIt() looks for kSendCaption in it, so picking a star again
    // takes the form back to its first step.
    if (tvwRate) tvwRate->setText(number >= 4 ? kRateCaption : kFeedbackCaption);
    if (btnClose2 && !btnClose2->activeSelf()) btnClose2->setActive(true);
}

void DialogRate::RateIt() {
    // starNumber starts at 5 unless the template sets another value, so a press without a star
    // choice takes the store path.
    if (starNumber < 4) {
        // The caption tells two presses apart: the first swaps the panels and sets kSendCaption,
        // the second finds that caption and sends. Changing the text anywhere else would break
        // this step.
        if (tvwRate && tvwRate->text == kSendCaption) {
            sendFeedback();
            return;
        }
        if (panelRate) panelRate->setActive(false);
        if (panelFeedback) panelFeedback->setActive(true);
        if (tvwRate) tvwRate->setText(kSendCaption);
        return;
    }
    std::string link = Sevice::GetAppLink(*world(), std::nullopt, true);
    if (!link.empty()) world()->service<engine::LinkOpener>().open(link);
    // From here on open() returns early, so the popup is not offered again.
    world()->prefs().setInt(Const::KEY_RATED, 1);
    // The amount travels as text, as it does in DialogRewand::grant(). The toast in rated() names
    // the same 5 separately, so the two must change together.
    EventManager::TriggerEvent(*world(), EventName::UpdateHint, nullptr, std::string("5"));
    engine::World& e = *world();
    if (engine::GameObject* fx = unlockEffect.get())
        if (engine::GameObject* clone = e.instantiate(fx, {0, 5, 1}, {0, 0, 0}))
            clone->transform().rotate({90, 0, 0});
    if (AudioManager* player = AudioManager::createIfNeeded(*world()))
        player->PlaySound(audioUnlock);
    startCoroutine(rated());
}

// Runs for 7 seconds in all: 2 before the toast, then 5 that match the duration passed to it, so
// the scene changes only afterwards. With cLevel at 7 it becomes 8 and "level8" is loaded.
engine::Routine DialogRate::rated() {
    co_await engine::waitSeconds(2);
    Toast::show(*world(), "You received 5 Power", 5);
    co_await engine::waitSeconds(5);
    world()->time().setTimeScale(1);
    GameData& gd = GameData::getInstance(*world());
    gd.cLevel += 1;
    Sevice::isDialogRateShow(*world()) = false;
    world()->scenes().loadScene("level" + std::to_string(gd.cLevel));
}

// Neither KEY_RATED nor cLevel changes here, so the popup can be offered again and the level stays
// the same.
void DialogRate::sendFeedback() {
    world()->time().setTimeScale(1);
    playClip(anim_Hide);
    Toast::show(*world(), "Thank you for feedback!", 2);
    Sevice::isDialogRateShow(*world()) = false;
    endPopup();
}

// Declining moves on to the next level just as rating does, but leaves KEY_RATED unset, so the
// question can come back later.
void DialogRate::NoRateIt() {
    world()->time().setTimeScale(1);
    GameData& gd = GameData::getInstance(*world());
    gd.cLevel += 1;
    world()->scenes().loadScene("level" + std::to_string(gd.cLevel));
    playClip(anim_Hide);
    Sevice::isDialogRateShow(*world()) = false;
    endPopup();
}

// Exactly one branch gives the answer: the first calls the listener itself, the second leaves that
// to hideLater(). In both, the half second gives the hide clip time to play.
void DialogRate::endPopup() {
    if (canDestroy) {
        world()->destroy(gameObject(), 0.5f);
        if (auto listener = readyListener) listener->OnNo();
    } else {
        startCoroutine(hideLater());
    }
}

engine::Routine DialogRate::hideLater() {
    world()->time().setTimeScale(1);
    co_await engine::waitSeconds(0.5);
    if (auto listener = readyListener) listener->OnNo();
    gameObject()->setActive(false);
}

// Appends to what the field holds: "Slow" followed by "Ads" becomes "Slow - Ads". An empty field
// gives " - Ads", with the separator in front.
void DialogRate::addTextToFeedback(const std::string& str) {
    if (editText) editText->setText(editText->text() + " - " + str);
}

void DialogRate::playClip(const std::string& name) {
    if (auto* anim = getComponent<engine::Animation>()) anim->play(name);
}

}  // namespace game
