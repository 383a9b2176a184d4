#include "game/popups/dialog_rate.hpp"

#include <gtest/gtest.h>

#include "engine/storage/player_prefs.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/image.hpp"
#include "game/core/game_data.hpp"
#include "game/level/level_popups.hpp"
#include "game/popups/dialog_confirm_control.hpp"
#include "game/popups/exit_app.hpp"
#include "game/popups/popup_test_scene.hpp"
#include "game/promo/test_lib_toastand_dialog.hpp"

namespace game::test {
namespace {

using engine::PlayerPrefs;

// Counts the answers the popup passes to its listener, so a test can also show that none came: the
// rate path expects no + ok to be 0.
class Journal : public DialogConfirmListener {
  public:
    int no = 0, ok = 0;
    void OnNo() override { ++no; }
    void onOk() override { ++ok; }
};

class DialogRateTest : public PopupTest {
  protected:
    void SetUp() override {
        PopupTest::SetUp();
        for (int n : {4, 8, 9})
            e.scenes().addScene("level" + std::to_string(n), R"({"objects":[]})");
        GameData::getInstance(e.world()).cLevel = 3;
    }
    DialogRate* open(bool level = false, std::shared_ptr<DialogConfirmListener> l = nullptr) {
        if (level)
            DialogRate::ShowDialogRating2(e.world(), std::move(l));
        else
            DialogRate::ShowDialogRating(e.world(), std::move(l));
        DialogRate* rate = latest<DialogRate>();
        e.frame();  // started
        return rate;
    }
    int litStars(DialogRate* r) {
        int lit = 0;
        for (auto* img :
             {r->star1.get(), r->star2.get(), r->star3.get(), r->star4.get(), r->star5.get()})
            lit += img->sprite() == r->star_Selected;
        return lit;
    }
    std::string scene() { return e.scenes().activeSceneName(); }
};

TEST_F(DialogRateTest, BothTemplatesCarryTheirPartsAndTheLevelEndSlotOpensTheSecond) {
    for (bool level : {false, true}) {
        SCOPED_TRACE(level ? "level" : "menu");
        DialogRate* r = open(level);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->gameObject()->name(), level ? "DialogRate 2(Clone)" : "DialogRate(Clone)");
        EXPECT_TRUE(r->star1 && r->star5 && r->panelRate && r->panelFeedback && r->btnClose2 &&
                    r->tvwRate && r->editText && r->unlockEffect && r->star_Selected);
        EXPECT_TRUE(Sevice::isDialogRateShow(e.world()));
        EXPECT_FALSE(r->btnClose2->activeSelf());
        e.destroy(r->gameObject());
        e.frame();
        EXPECT_FALSE(Sevice::isDialogRateShow(e.world()))
            << "a popup that is gone lets the Back key work";
    }
    LevelPopups::ShowDialogRating2(e.world(), nullptr);
    ASSERT_NE(latest<DialogRate>(), nullptr);
    EXPECT_EQ(latest<DialogRate>()->gameObject()->name(), "DialogRate 2(Clone)");
}

// The demo page's rate button opens the rate popup with the page's own listener.
TEST_F(DialogRateTest, TheDemoPagesRateButtonOpensThePopup) {
    engine::GameObject* page = e.createObject("demo");
    page->addComponent<TestLib_ToastandDialog>()->onShowDialogRate();
    DialogRate* r = latest<DialogRate>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->gameObject()->name(), "DialogRate(Clone)");
    EXPECT_NE(dynamic_cast<TestLib_ToastandDialog::ListenerDialogConfirm*>(r->readyListener.get()),
              nullptr);
}

// number goes to onRatePress as it is, and lit is how many stars should then show: 9 lights 5 and
// -2 lights 0, while starNumber keeps the raw 9 or -2.
struct PressCase {
    int number;
    int lit;
    const char* caption;
};

TEST_F(DialogRateTest, StarPressesLightStarsAndChooseTheCaption) {
    DialogRate* r = open();
    // One popup takes these presses in turn, so the order matters: 1 after 9 shows that four lit
    // stars go dark again.
    for (PressCase c : {PressCase{3, 3, "Send Feedback"}, PressCase{0, 0, "Send Feedback"},
                        PressCase{-2, 0, "Send Feedback"}, PressCase{4, 4, "Rate us :)"},
                        PressCase{5, 5, "Rate us :)"}, PressCase{9, 5, "Rate us :)"},
                        PressCase{1, 1, "Send Feedback"}}) {
        SCOPED_TRACE(c.number);
        r->onRatePress(c.number);
        EXPECT_EQ(r->starNumber, c.number);
        EXPECT_EQ(litStars(r), c.lit);
        EXPECT_EQ(r->tvwRate->text, c.caption);
        EXPECT_TRUE(r->btnClose2->activeSelf());
    }
}

// Empty stars differ from 0: without a press the main button rates, after a press of 0 it opens
// the feedback.
struct RateCase {
    const char* what;
    std::optional<int> stars;  // none: the main button without a star press
    bool rates;
};

class RatePaths : public DialogRateTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(RatePaths, FourOrMoreStarsRateGrantAndGoOnFewerOpenTheFeedback) {
    const RateCase& c = GetParam();
    auto journal = std::make_shared<Journal>();
    DialogRate* r = open(true, journal);
    if (c.stars) r->onRatePress(*c.stars);
    r->RateIt();
    e.frame();
    if (!c.rates) {
        EXPECT_FALSE(r->panelRate->activeSelf());
        EXPECT_TRUE(r->panelFeedback->activeSelf());
        EXPECT_EQ(r->tvwRate->text, "Send to Developer");
        r->addTextToFeedback("Too hard");
        EXPECT_EQ(r->editText->text(), " - Too hard");
        r->RateIt();  // the second press sends
        EXPECT_FALSE(Sevice::isDialogRateShow(e.world()));
        EXPECT_EQ(journal->no, 1);
        e.runSeconds(0.6);
        EXPECT_EQ(latest<DialogRate>(), nullptr) << "gone 0.5 s after the send";
        EXPECT_EQ(toasts(), std::vector<std::string>{"Thank you for feedback!"});
        e.runSeconds(8);
        EXPECT_EQ(scene(), "screen") << "feedback loads nothing";
        EXPECT_EQ(e.world().prefs().getInt("RRRR"), 0);
        EXPECT_TRUE(ear->heard.empty());
        EXPECT_TRUE(e.world().service<engine::LinkOpener>().opened().empty());
        return;
    }
    EXPECT_EQ(e.world().prefs().getInt("RRRR"), 1);
    EXPECT_EQ(ear->heard, std::vector<std::string>{"5"});
    ASSERT_EQ(e.world().service<engine::LinkOpener>().opened().size(), 1u);
    EXPECT_TRUE(Sevice::isDialogRateShow(e.world()));
    e.runSeconds(2.1);
    EXPECT_EQ(toasts(), std::vector<std::string>{"You received 5 Power"});
    e.runSeconds(4.8);
    EXPECT_EQ(scene(), "screen") << "the next level loads 7 s after the press";
    e.runSeconds(0.2);
    EXPECT_EQ(scene(), "level4");
    EXPECT_EQ(GameData::getInstance(e.world()).cLevel, 4);
    EXPECT_FALSE(Sevice::isDialogRateShow(e.world()));
    EXPECT_EQ(journal->no + journal->ok, 0) << "the rate path tells no listener";
    // Rated once: neither popup opens again.
    load("screen", R"({"objects":[{"name":"UICanvas","components":[{"type":"Canvas"}]}]})");
    DialogRate::ShowDialogRating(e.world(), nullptr);
    DialogRate::ShowDialogRating2(e.world(), nullptr);
    EXPECT_EQ(latest<DialogRate>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Rate, RatePaths,
                         ::testing::Values(RateCase{"no star pressed", std::nullopt, true},
                                           RateCase{"five", 5, true}, RateCase{"four", 4, true},
                                           RateCase{"three", 3, false}, RateCase{"one", 1, false},
                                           RateCase{"none lit", 0, false}),
                         [](const auto& info) {
                             // Test names may hold letters, digits and underscores, so "no star
                             // pressed" becomes "no_star_pressed".
                             std::string n = info.param.what;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST_F(DialogRateTest, NoRateLoadsTheNextLevelAtOnceAndTellsTheListener) {
    auto journal = std::make_shared<Journal>();
    e.world().time().setTimeScale(0);
    DialogRate* r = open(true, journal);
    r->NoRateIt();
    EXPECT_FLOAT_EQ(e.world().time().timeScale(), 1);
    EXPECT_EQ(journal->no, 1);
    EXPECT_FALSE(Sevice::isDialogRateShow(e.world()));
    e.frame();
    EXPECT_EQ(scene(), "level4");
    EXPECT_EQ(e.world().prefs().getInt("RRRR"), 0);
}

TEST_F(DialogRateTest, ASecondRatePressGrantsAgainButOnlyOneLevelLoads) {
    DialogRate* r = open(true);
    r->RateIt();
    e.runSeconds(1);
    r->RateIt();
    EXPECT_EQ(ear->heard.size(), 2u);
    EXPECT_EQ(e.world().service<engine::LinkOpener>().opened().size(), 2u);
    e.runSeconds(6.2);
    EXPECT_EQ(scene(), "level4");
    e.runSeconds(2);
    EXPECT_EQ(scene(), "level4") << "the second routine went with the old scene";
}

TEST_F(DialogRateTest, WhileItShowsTheBackKeyOpensNoExitConfirmation) {
    e.find("UICanvas")->addComponent<ExitApp>();
    open();
    back();
    e.frame();
    EXPECT_EQ(latest<DialogConfirmControl>(), nullptr);
    EXPECT_NE(latest<DialogRate>(), nullptr) << "the rate popup ignores the Back key itself";
}

}  // namespace
}  // namespace game::test
