/*
 * Checks what the back key does on a screen: ExitApp asks before it quits, and KeyBack loads the
 * scene named in ToScene. Both hold back while the shared modal flag isShowingDialogConfirm is up,
 * and ExitApp also while isDialogRateShow is. Each test gives the new component a frame to start
 * before the key is pressed through back(), which runs the frame that handles it.
 */
#include "game/popups/exit_app.hpp"

#include <gtest/gtest.h>

#include "game/popups/common_lib_toastand_dialog.hpp"
#include "game/popups/dialog_confirm_control.hpp"
#include "game/popups/key_back.hpp"
#include "game/popups/popup_test_scene.hpp"

namespace game::test {
namespace {

class BackKeyTest : public PopupTest {
  protected:
    void SetUp() override {
        PopupTest::SetUp();
        // Registered but not loaded. It is empty because the tests read only the name of the
        // active scene.
        e.scenes().addScene("target", R"({"objects":[]})");
    }
    std::string scene() { return e.scenes().activeSceneName(); }
};

TEST_F(BackKeyTest, ExitAsksOnBackAndYesQuits) {
    e.find("UICanvas")->addComponent<ExitApp>();
    e.frame();
    back();
    DialogConfirmControl* popup = latest<DialogConfirmControl>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->title->text, "Exit Game");
    EXPECT_EQ(popup->mess->text, "Do you want to exit game ?");
    EXPECT_FALSE(popup->close->gameObject()->activeSelf()) << "no close button";
    e.frame();
    back();  // answers the popup's No; the app stays and no second popup opens
    EXPECT_FALSE(e.quitRequested());
    e.runSeconds(0.4);
    back();  // still hiding: the modal flag holds the key back
    e.runSeconds(0.3);
    // About 0.7 s after the No the popup is gone, and the press made while it was hiding has left
    // no second one behind.
    EXPECT_EQ(latest<DialogConfirmControl>(), nullptr);
    back();  // gone: a new confirmation
    popup = latest<DialogConfirmControl>();
    ASSERT_NE(popup, nullptr);
    e.frame();
    popup->onConfirmPostYes();
    EXPECT_TRUE(e.quitRequested());
}

TEST_F(BackKeyTest, ExitStandsAsideForTheRatePopupAndForOtherPopups) {
    e.find("UICanvas")->addComponent<ExitApp>();
    e.frame();
    // The flags are raised by hand without any popup object, so latest has to stay null. The first
    // flag is lowered again so that the second press tests the modal flag alone.
    Sevice::isDialogRateShow(e.world()) = true;
    back();
    EXPECT_EQ(latest<DialogConfirmControl>(), nullptr);
    Sevice::isDialogRateShow(e.world()) = false;
    CommonLib_ToastandDialog::isShowingDialogConfirm(e.world()) = true;
    back();
    EXPECT_EQ(latest<DialogConfirmControl>(), nullptr);
}

struct KeyBackCase {
    const char* what;
    // panelSet decides whether KeyBack knows the panel at all. panelOn and parentOn are separate
    // so that a panel switched on but invisible can be told from one that is off.
    bool panelSet, panelOn, parentOn, modal;
    bool byKey, leaves;
};

class KeyBacks : public BackKeyTest, public ::testing::WithParamInterface<KeyBackCase> {};

TEST_P(KeyBacks, LoadTheirSceneUnlessTheirPanelOrAPopupStandsInTheWay) {
    const KeyBackCase& c = GetParam();
    engine::GameObject* parent = engine::GameObject::create(e.world(), "parent");
    engine::GameObject* panel =
        engine::GameObject::create(e.world(), "panel", &parent->transform());
    panel->setActive(c.panelOn);
    parent->setActive(c.parentOn);
    // KeyBack sits on an object of its own, so hiding the panel's parent does not switch it off
    // too.
    auto* kb = engine::GameObject::create(e.world(), "back")->addComponent<KeyBack>();
    kb->ToScene = "target";
    if (c.panelSet) kb->ModePanel = panel;
    CommonLib_ToastandDialog::isShowingDialogConfirm(e.world()) = c.modal;
    e.frame();
    if (c.byKey)
        back();
    else
        kb->ButtonBack(nullptr);
    // One more frame lets the requested scene become the active one before its name is read.
    e.frame();
    EXPECT_EQ(scene(), c.leaves ? "target" : "screen");
}

// The panel blocks by its own active flag, so it holds the key back even under a hidden parent.
// The modal flag stops the key but not the button, while the panel stops both.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyBacks,
    ::testing::Values(KeyBackCase{"key_no_panel", false, false, true, false, true, true},
                      KeyBackCase{"key_panel_off", true, false, true, false, true, true},
                      KeyBackCase{"key_panel_on", true, true, true, false, true, false},
                      KeyBackCase{"key_panel_on_under_hidden_parent", true, true, false, false,
                                  true, false},
                      KeyBackCase{"key_during_popup", false, false, true, true, true, false},
                      KeyBackCase{"button_during_popup", false, false, true, true, false, true},
                      KeyBackCase{"button_panel_on", true, true, true, false, false, false}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace game::test
