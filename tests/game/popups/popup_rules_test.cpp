/*
 * Follows popups from opening to answer: a rate popup that is hidden instead of destroyed, the
 * effect that rating leaves in the scene, and a demo page that opens one popup kind after another.
 * Answers are seen through a counting listener or through the toasts the demo page shows. A popup
 * is fetched with latest right after the call that opens it, and gets a frame before it is
 * answered.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/core/game_data.hpp"
#include "game/popups/dialog_confirm_control.hpp"
#include "game/popups/dialog_rate.hpp"
#include "game/popups/popup_test_scene.hpp"
#include "game/promo/dialog_apps.hpp"
#include "game/promo/test_lib_toastand_dialog.hpp"

namespace game::test {
namespace {

class Answers : public DialogConfirmListener {
  public:
    int no = 0, ok = 0;
    void OnNo() override { ++no; }
    void onOk() override { ++ok; }
};

class PopupRuleTest : public PopupTest {
  protected:
    void SetUp() override {
        PopupTest::SetUp();
        e.scenes().addScene("level4", R"({"objects":[]})");
        GameData::getInstance(e.world()).cLevel = 3;
    }
};

// The feedback path of a rate popup the scene data keeps (canDestroy off): it hides half a
// second later and only then tells its listener; the object stays.
TEST_F(PopupRuleTest, AKeptRatePopupHidesHalfASecondAfterTheFeedback) {
    // The test keeps its own share of the listener, so the counts stay readable whatever the popup
    // does with its share.
    auto answers = std::make_shared<Answers>();
    DialogRate::ShowDialogRating2(e.world(), answers);
    DialogRate* r = latest<DialogRate>();
    ASSERT_NE(r, nullptr);
    r->canDestroy = false;
    // A Ref turns false when its object is destroyed, which is how the test can later tell a kept
    // popup from a destroyed one.
    engine::Ref<engine::GameObject> popup(r->gameObject());
    e.frame();
    // With two stars pressed, the first RateIt leads to the feedback step and the second sends it.
    // Without a star, as in the next test, a single RateIt rates at once.
    r->onRatePress(2);
    r->RateIt();
    r->RateIt();  // sends the feedback
    // 0.4 s and then 0.6 s lie on either side of the half second, so an answer that comes too
    // early fails as well as one that comes too late.
    e.runSeconds(0.4);
    EXPECT_EQ(answers->no, 0);
    EXPECT_TRUE(popup->activeSelf());
    e.runSeconds(0.2);
    EXPECT_EQ(answers->no, 1);
    ASSERT_TRUE(popup) << "kept";
    EXPECT_FALSE(popup->activeSelf());
    // Another second shows that no delayed destruction follows the hiding.
    e.runSeconds(1);
    EXPECT_TRUE(popup);
}

TEST_F(PopupRuleTest, RatingPlacesTheUnlockEffectAboveTheSceneTurnedUp) {
    DialogRate::ShowDialogRating2(e.world(), nullptr);
    DialogRate* r = latest<DialogRate>();
    ASSERT_NE(r, nullptr);
    e.frame();
    // The name is built before RateIt, while the popup and its unlockEffect are certain to exist.
    const std::string clone = r->unlockEffect->name() + "(Clone)";
    r->RateIt();  // no star pressed: rates
    engine::GameObject* fx = nullptr;
    // Searches the whole scene because the effect has no parent; a lookup under "UICanvas" would
    // miss it.
    for (auto& go : e.objects())
        if (go->isAlive() && go->name() == clone) fx = go.get();
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->transform().parent(), nullptr);
    EXPECT_EQ(fx->transform().position(), (engine::Vec3{0, 5, 1}));
    EXPECT_NEAR(fx->transform().eulerAngles().x, 90, 0.05f);  // read back through a quaternion
    EXPECT_NEAR(fx->transform().eulerAngles().y, 0, 0.05f);
    EXPECT_NEAR(fx->transform().eulerAngles().z, 0, 0.05f);
}

// The demo page, one operation per popup kind, each answered where it asks.
TEST_F(PopupRuleTest, TheDemoPageOpensEveryPopupKindAndAnswersWithAToast) {
    auto* page = e.createObject("demo")->addComponent<TestLib_ToastandDialog>();

    page->onShowToast();
    EXPECT_EQ(toasts(), std::vector<std::string>{"onShowToast"});

    page->onShowAleart();
    DialogConfirmControl* alert = latest<DialogConfirmControl>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title->text, "Title");
    EXPECT_EQ(alert->mess->text, "onShowAleart");
    e.frame();
    alert->onConfirmPostYes();  // does nothing more
    e.runSeconds(1);

    // The small popup is answered with No and the big one with Yes, so both listener methods are
    // exercised. The toast carries the name of the method that was called.
    struct {
        bool big;
        const char* name;
        const char* text;
        bool yes;
        const char* toast;
    } confirms[] = {{false, "DialogConfirm(Clone)", "onShowDialogConfirm", false, "OnNo"},
                    {true, "DialogConfirmBig(Clone)", "onShowDialogConfirmBig", true, "onOk"}};
    for (const auto& c : confirms) {
        SCOPED_TRACE(c.name);
        if (c.big)
            page->onShowDialogConfirmBig();
        else
            page->onShowDialogConfirm();
        DialogConfirmControl* d = latest<DialogConfirmControl>();
        ASSERT_NE(d, nullptr);
        // Both kinds carry a DialogConfirmControl, so only the object's name tells which template
        // was opened.
        EXPECT_EQ(d->gameObject()->name(), c.name);
        EXPECT_EQ(d->mess->text, c.text);
        e.frame();
        if (c.yes)
            d->onConfirmPostYes();
        else
            d->onConfirmPostNo();
        // Searched instead of compared as a whole, since toasts from earlier steps may still be on
        // the canvas.
        auto shown = toasts();
        EXPECT_NE(std::find(shown.begin(), shown.end(), c.toast), shown.end());
        e.runSeconds(3);
    }

    page->onShowDialogRate();
    DialogRate* rate = latest<DialogRate>();
    ASSERT_NE(rate, nullptr) << "the rate popup opens from the demo page";
    EXPECT_EQ(rate->gameObject()->name(), "DialogRate(Clone)");
    e.frame();
    rate->NoRateIt();
    // Toasts are listed in child order, so the last entry is the newest; the "OnNo" from the loop
    // above cannot stand in for it while a later toast exists.
    EXPECT_EQ(toasts().back(), "OnNo");

    page->onShowDialogApps();
    EXPECT_NE(latest<DialogApps>(), nullptr);
}

}  // namespace
}  // namespace game::test
