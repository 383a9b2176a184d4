/*
 * Opens the rewarded-video popup in its power and arrow variants, fires the reward events by hand
 * on the event bus, and checks what was granted, what the button says and when the popup goes
 * away. A power grant shows up as "UpdateHint" messages collected by the fixture's ear, an arrow
 * grant as a change of nAnmu in GameData. The popup has to be open before an event is fired,
 * because it stops listening once it is closed.
 */
#include "game/popups/dialog_rewand.hpp"

#include <gtest/gtest.h>

#include "game/core/game_data.hpp"
#include "game/popups/dialog_confirm.hpp"
#include "game/popups/dialog_rewand_arrow.hpp"
#include "game/popups/popup_test_scene.hpp"

namespace game::test {
namespace {

struct Kind {
    const char* name;
    bool arrow;
    const char* ok;
    const char* fail;
};
const Kind kPower{"power", false, "UpdateHintRewand", "UpdateHintRewandFail"};
const Kind kArrow{"arrow", true, "UpdateArrowRewand", "UpdateArrowRewandFail"};

class DialogRewandTest : public PopupTest {
  protected:
    // The popup is looked up as soon as the show call returns, so it must already hang under
    // "UICanvas" by then. The frame afterwards lets its components start before the test touches
    // them.
    DialogRewand* open(const Kind& k) {
        if (k.arrow)
            DialogConfirm::showRewand_Arrow(e.world());
        else
            DialogConfirm::showRewand_Power(e.world());
        DialogRewand* r = latest<DialogRewand>();
        e.frame();
        return r;
    }
    // Reaches the button through its caption: btn1Text sits directly under the object that carries
    // the Button, so a change of that nesting in the template breaks this lookup.
    static engine::Button* watch(DialogRewand* r) {
        return r->btn1Text->transform().parent()->gameObject()->getComponent<engine::Button>();
    }
    std::string arrowLabel() {
        return e.find("UICanvas/arrowIcon/label")->getComponent<engine::Text>()->text;
    }
};

struct EventCase {
    const char* what;
    std::optional<std::string> param;
    // True only for a parameter that is a whole number above zero; "5x" counts as no number at
    // all, not as 5.
    bool grants;
    const char* caption;  // after the event
};

class RewardEvents : public DialogRewandTest,
                     public ::testing::WithParamInterface<std::tuple<Kind, EventCase>> {};

TEST_P(RewardEvents, TheAmountDecidesWhatIsGranted) {
    const auto& [k, c] = GetParam();
    // Starting from one arrow, a grant reads as 1 + 3 = 4, and an untouched counter is still
    // distinct from an empty one.
    GameData::getInstance(e.world()).nAnmu = 1;
    DialogRewand* r = open(k);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(k.arrow, dynamic_cast<DialogRewand_Arrow*>(r) != nullptr);
    r->onRewandClick();
    EXPECT_EQ(r->btn1Text->text, "Loading");
    EXPECT_FALSE(r->ButtonClose->interactable);
    EventManager::TriggerEvent(e.world(), k.ok, nullptr, c.param);
    // The close button is locked only while the video loads. A rejected parameter has to unlock it
    // as well, or the player would be left with a dead button.
    EXPECT_TRUE(r->ButtonClose->interactable);
    EXPECT_EQ(r->btn1Text->text, c.caption);
    if (k.arrow) {
        EXPECT_TRUE(ear->heard.empty());
        EXPECT_EQ(GameData::getInstance(e.world()).nAnmu, c.grants ? 4 : 1)
            << "always three arrows";
        if (c.grants) {
            EXPECT_EQ(arrowLabel(), "x4");
        }
    } else {
        EXPECT_EQ(GameData::getInstance(e.world()).nAnmu, 1);
        // param is dereferenced only where the case grants, so the row without a parameter never
        // reads an empty optional.
        EXPECT_EQ(ear->heard,
                  c.grants ? std::vector<std::string>{*c.param} : std::vector<std::string>{});
    }
    EXPECT_EQ(watch(r)->interactable, !c.grants);
    // A second success: heard only when nothing was granted yet.
    const auto heard = ear->heard.size();
    // Taken before the second event, so that the comparison below sees only what that event adds.
    const int arrows = GameData::getInstance(e.world()).nAnmu;
    EventManager::TriggerEvent(e.world(), k.ok, nullptr, std::string("2"));
    // Looks only at the counter that belongs to the kind. After "zero" a power popup goes from 0
    // messages to 1, so again is true; after "five" it stays at 1 and again is false.
    const bool again =
        (k.arrow ? GameData::getInstance(e.world()).nAnmu != arrows : ear->heard.size() != heard);
    EXPECT_EQ(again, !c.grants);
    if (c.grants) {
        e.runSeconds(2.1);
        EXPECT_FALSE(r->isAlive() && r->gameObject()->activeInHierarchy() &&
                     !CommonLib_ToastandDialog::isShowingDialogConfirm(e.world()))
            << "closed 2 s after the grant";
        std::string unit = k.arrow ? " Arrow" : " Power";
        // The toast quotes the event's parameter, not the number of arrows added: the arrow popup
        // says "You received 5 Arrow" while the counter rose by three.
        EXPECT_EQ(toasts(), std::vector<std::string>{"You received " + *c.param + unit});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, RewardEvents,
    ::testing::Combine(::testing::Values(kPower, kArrow),
                       ::testing::Values(EventCase{"five", std::string("5"), true, "Thanks"},
                                         EventCase{"zero", std::string("0"), false, "Dont Miss"},
                                         EventCase{"minus", std::string("-1"), false, "Dont Miss"},
                                         EventCase{"text", std::string("abc"), false, "Loading"},
                                         EventCase{"partly", std::string("5x"), false, "Loading"},
                                         EventCase{"missing", std::nullopt, false, "Loading"})),
    [](const auto& info) {
        // GoogleTest needs unique names made of letters, digits and underscores, which is why the
        // labels are single plain words. The first pair becomes "power_five".
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).what;
    });

TEST_F(DialogRewandTest, TheDesktopProviderHasNoVideoAndALaterSuccessStillGrants) {
    for (const Kind& k : {kPower, kArrow}) {
        SCOPED_TRACE(k.name);
        // Both counters are reset in each round, so the totals expected below, 3 arrows or 1
        // message, are absolute.
        GameData::getInstance(e.world()).nAnmu = 0;
        ear->heard.clear();
        DialogRewand* r = open(k);
        watch(r)->invokeClick();  // the watch button asks the provider
        EXPECT_EQ(r->btn1Text->text, "No Video");
        EXPECT_TRUE(r->ButtonClose->interactable);
        EXPECT_TRUE(watch(r)->interactable);
        EXPECT_TRUE(e.world().log().contains("no rewarded video on this platform"));
        EventManager::TriggerEvent(e.world(), k.ok, nullptr, std::string("2"));
        EXPECT_EQ(r->btn1Text->text, "Thanks");
        EXPECT_EQ(
            k.arrow ? GameData::getInstance(e.world()).nAnmu : static_cast<int>(ear->heard.size()),
            k.arrow ? 3 : 1);
        // Closes the popup before its two seconds after the grant are over, and waits long enough
        // for it to be gone before the next kind opens.
        r->dialogControl->onConfirmPostNo();
        e.runSeconds(0.6);
    }
}

TEST_F(DialogRewandTest, ClosedWhileLoadingItHearsNothingMore) {
    DialogRewand* r = open(kPower);
    r->onRewandClick();
    // The key works here although onRewandClick has just made ButtonClose non-interactable.
    back();  // the popup's No, also while a video loads
    e.runSeconds(0.6);
    EXPECT_EQ(latest<DialogRewand>(), nullptr);
    // The amount would be good for a grant, so silence can only mean that the popup no longer
    // listens.
    EventManager::TriggerEvent(e.world(), "UpdateHintRewand", nullptr, std::string("5"));
    EXPECT_TRUE(ear->heard.empty());
}

TEST_F(DialogRewandTest, ClosingWithinTwoSecondsOfAGrantKeepsItButShowsNoToast) {
    DialogRewand* r = open(kPower);
    // No press of the watch button comes first: the popup listens from the time it opens.
    EventManager::TriggerEvent(e.world(), "UpdateHintRewand", nullptr, std::string("5"));
    r->dialogControl->onConfirmPostNo();
    // Runs past the two-second mark at which the popup would otherwise have closed itself and
    // shown the toast.
    e.runSeconds(2.5);
    EXPECT_EQ(ear->heard, std::vector<std::string>{"5"});
    EXPECT_TRUE(toasts().empty());
}

}  // namespace
}  // namespace game::test
