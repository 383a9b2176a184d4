#include "game/popups/dialog_confirm.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/input.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/core/game_test_fixture.hpp"
#include "game/popups/common_lib_toastand_dialog.hpp"
#include "game/popups/dialog_confirm_control.hpp"
#include "support/popups.hpp"

namespace game::test {
namespace {

// Global, so it outlives a test and has to be cleared in SetUp. The order of its entries is what
// the tests compare.
std::vector<std::string> journal;

// Records the answers and whether the popup was still up when it heard them.
class RecordingListener : public DialogConfirmListener {
  public:
    // Filled in by the test after the popup is shown, because the listener has to exist first.
    // Until then the notes read "(gone)".
    engine::Ref<engine::GameObject> popup;
    void OnNo() override { note("OnNo"); }
    void onOk() override { note("onOk"); }
    void note(const std::string& what) {
        journal.push_back(what + (popup && popup->activeInHierarchy() ? "(up)" : "(gone)"));
    }
};

// Reads the Back key and the modal flag after the popups of its frame (created after them).
class LateReader : public engine::Component {
  public:
    void update() override {
        if (world()->system<engine::Input>()->backPressed())
            journal.push_back(
                std::string("reader:flag=") +
                (CommonLib_ToastandDialog::isShowingDialogConfirm(*world()) ? "1" : "0"));
    }
};
ENGINE_COMPONENT(LateReader) {}

// Opens the exit-style confirmation on Back, as the Back-key handlers do.
class BackOpener : public engine::Component {
  public:
    std::shared_ptr<RecordingListener> listener = std::make_shared<RecordingListener>();
    void update() override {
        if (world()->system<engine::Input>()->backPressed() &&
            !CommonLib_ToastandDialog::isShowingDialogConfirm(*world()))
            DialogConfirm::show(*world(), "Exit Game", "Do you want to exit game ?", false,
                                listener);
    }
};
ENGINE_COMPONENT(BackOpener) {}

// Popups attach to the object of this name. Without it none is shown, as a test further down
// checks.
constexpr const char* kScene = R"({"objects":[
  {"name":"UICanvas","components":[{"type":"Canvas"},{"type":"RectTransform"}]}]})";

class DialogConfirmTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        journal.clear();
        load("menu", kScene);
    }
    // The newest popup under "UICanvas".
    DialogConfirmControl* latest() { return popups::newest(e); }
    std::shared_ptr<RecordingListener> confirm() {
        auto l = std::make_shared<RecordingListener>();
        DialogConfirm::show(e.world(), "Exit Game", "Do you want to exit game ?", true, l);
        l->popup = latest()->gameObject();
        return l;
    }
    void back() {
        e.system<engine::Input>()->push(engine::InputEvent::keyDown(engine::Key::Back));
        e.system<engine::Input>()->push(engine::InputEvent::keyUp(engine::Key::Back));
        e.frame();
    }
    void tap(const std::string& path) {
        engine::GameObject* go = e.find(path);
        ASSERT_NE(go, nullptr) << path;
        auto* rt = go->getComponent<engine::RectTransform>();
        engine::Vec2 p = rt->screenRect().center();
        e.system<engine::Input>()->push(engine::InputEvent::down(p));
        e.frame();
        e.system<engine::Input>()->push(engine::InputEvent::up(p));
        e.frame();
    }
    bool flag() const { return CommonLib_ToastandDialog::isShowingDialogConfirm(e.world()); }
};

TEST_F(DialogConfirmTest, TemplatesLoadCleanly) {
    for (const char* path : {"Kelvarin/DialogConfirm", "Kelvarin/DialogConfirmBig",
                             "Kelvarin/DialogAlert", "Kelvarin/DialogUnlock"}) {
        engine::GameObject* t = e.templates().load(path);
        ASSERT_NE(t, nullptr) << path;
        auto* d = t->getComponent<DialogConfirmControl>();
        ASSERT_NE(d, nullptr) << path;
        EXPECT_TRUE(d->title && d->mess && d->btn1Text) << path;
    }
    EXPECT_FALSE(e.world().log().contains("scene data error"));
}

// One way to answer, combined with one way to leave. With the animation the removal comes later;
// without destroyOnDimiss the popup is only made inactive and stays in the scene.
struct AnswerCase {
    const char* what;
    bool yes;        // Yes or No
    bool viaButton;  // tapped, else Back (No) or the operation (Yes)
    bool animation;
    bool destroyOnDimiss;
};

class DialogAnswers : public DialogConfirmTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(DialogAnswers, RunTheActionThenTheListenerThenHide) {
    const AnswerCase& c = GetParam();
    auto l = std::make_shared<RecordingListener>();
    DialogConfirm::show(e.world(), "t", "m", true, l);
    DialogConfirmControl* d = latest();
    engine::Ref<engine::GameObject> popup = d->gameObject();
    l->popup = popup;
    d->activeAnimation = c.animation;
    d->destroyOnDimiss = c.destroyOnDimiss;
    d->setAction([] { journal.push_back("yesAction"); }, [] { journal.push_back("noAction"); });
    e.frame();
    ASSERT_TRUE(flag());

    if (c.viaButton)
        tap(c.yes ? "UICanvas/DialogConfirm(Clone)/board/btnYes"
                  : "UICanvas/DialogConfirm(Clone)/board/btnClose");
    else if (c.yes)
        d->onConfirmPostYes();
    else
        back();
    std::vector<std::string> expected = {c.yes ? "yesAction" : "noAction",
                                         c.yes ? "onOk(up)" : "OnNo(up)"};
    EXPECT_EQ(journal, expected) << c.what;
    if (c.animation || !c.destroyOnDimiss) {
        EXPECT_TRUE(flag()) << c.what << ": the flag lasts until the popup is destroyed";
    } else if (!c.viaButton && !c.yes) {
        EXPECT_FALSE(popup) << c.what << ": gone in the frame of the answer";
    }

    e.runSeconds(0.6);
    if (c.destroyOnDimiss) {
        EXPECT_FALSE(popup) << c.what;
        EXPECT_FALSE(flag()) << c.what;
    } else {
        ASSERT_TRUE(popup) << c.what;
        EXPECT_FALSE(popup->activeSelf()) << c.what;
        EXPECT_TRUE(flag()) << c.what << ": an inactive popup keeps the flag";
        EXPECT_FALSE(d->callbackYes || d->callbackNo) << c.what << ": actions are dropped";
        EXPECT_TRUE(d->readyListener) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Popups, DialogAnswers,
    ::testing::Values(AnswerCase{"Yes button, animated", true, true, true, true},
                      AnswerCase{"close button, animated", false, true, true, true},
                      AnswerCase{"Back key, animated", false, false, true, true},
                      AnswerCase{"Yes from code, no animation", true, false, false, true},
                      AnswerCase{"Back key, no animation", false, false, false, true},
                      AnswerCase{"Yes, animated, kept", true, false, true, false},
                      AnswerCase{"Back, no animation, kept", false, false, false, false}));

TEST_F(DialogConfirmTest, FlagIsSetFromTheFirstFrameNotAtPlacing) {
    // Code that checks the flag right after showing a popup still reads false, so two popups can
    // be opened within one frame.
    confirm();
    EXPECT_FALSE(flag()) << "placed, not yet started";
    e.frame();
    EXPECT_TRUE(flag());
}

TEST_F(DialogConfirmTest, FlagStaysSetForTheRestOfTheFrameOfTheDestruction) {
    DialogConfirm::showDialogConfirm(e.world(), "t", "m", false, false, nullptr);
    e.createObject("reader")->addComponent<LateReader>();
    e.frame();
    back();  // the popup answers No and is destroyed at once; the reader comes after it
    EXPECT_EQ(journal, std::vector<std::string>{"reader:flag=1"});
    EXPECT_EQ(latest(), nullptr);
    EXPECT_FALSE(flag());
}

TEST_F(DialogConfirmTest, TwoPopupsShareTheOneFlag) {
    auto first = confirm();
    auto second = confirm();
    e.frame();
    back();
    EXPECT_EQ(journal, (std::vector<std::string>{"OnNo(up)", "OnNo(up)"}))
        << "one Back press answers both";

    journal.clear();
    auto third = confirm();
    e.frame();
    e.destroy(first->popup.get());
    e.frame();
    EXPECT_FALSE(flag()) << "destroying any popup clears the flag";
    EXPECT_TRUE(third->popup);
}

TEST_F(DialogConfirmTest, BackDuringTheHideAnswersAgainButTheFirstDestructionHolds) {
    auto l = confirm();
    e.frame();
    back();
    e.runSeconds(0.25);
    // Input is not blocked during the hide, so a listener must cope with being told twice.
    back();
    EXPECT_EQ(journal, (std::vector<std::string>{"OnNo(up)", "OnNo(up)"}));
    e.runSeconds(0.3);  // 0.55 s after the first answer
    // Only 0.3 s have passed since the second answer, so that answer did not restart the hide.
    EXPECT_FALSE(l->popup);
}

TEST_F(DialogConfirmTest, TheBackPressThatOpensAPopupDoesNotAnswerIt) {
    auto* opener = e.createObject("opener")->addComponent<BackOpener>();
    // Lets the opener start before the key arrives.
    e.frame();
    // The popup is created while this press is still being handled. If it read the same press in
    // its first update, it would close at once.
    back();
    DialogConfirmControl* d = latest();
    ASSERT_NE(d, nullptr);
    opener->listener->popup = d->gameObject();
    // A few more frames make sure that the press is not answered late either.
    e.runFrames(3);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(opener->listener->popup);
    EXPECT_FALSE(d->close->gameObject()->activeSelf()) << "the close button is hidden";
}

TEST_F(DialogConfirmTest, AHideDoesNotRunOutWhilePaused) {
    auto l = confirm();
    e.frame();
    e.world().time().setTimeScale(0);
    back();
    e.runSeconds(2);
    EXPECT_TRUE(l->popup);
    EXPECT_TRUE(flag());
    e.world().time().setTimeScale(1);
    e.runSeconds(0.6);
    EXPECT_FALSE(l->popup);
    EXPECT_FALSE(flag());
}

TEST_F(DialogConfirmTest, ShowBringsAKeptPopupBackAnsweringThroughItsListenerOnly) {
    auto l = confirm();
    DialogConfirmControl* d = latest();
    d->destroyOnDimiss = false;
    // This action must be lost in the hide that follows the No, so that the later Yes reaches the
    // listener only.
    d->callbackYes = [] { journal.push_back("yesAction"); };
    e.frame();
    d->onConfirmPostNo();
    e.runSeconds(0.6);
    ASSERT_FALSE(d->gameObject()->activeSelf());
    journal.clear();
    d->Show();
    EXPECT_TRUE(d->gameObject()->activeSelf());
    // The popup is active again at once, and gets a frame before it is answered a second time.
    e.frame();
    d->onConfirmPostYes();
    EXPECT_EQ(journal, std::vector<std::string>{"onOk(up)"});
}

// An absent caption and an empty one differ: nullopt leaves the template's text, while "" replaces
// it with nothing.
struct CaptionCase {
    const char* what;
    std::optional<std::string> btn1, btn2;
    std::string shown1, shown2;
};

TEST_F(DialogConfirmTest, AbsentCaptionsKeepTheTemplatesOwn) {
    const CaptionCase cases[] = {
        {"both given", "More Game", "Back", "More Game", "Back"},
        {"none given", std::nullopt, std::nullopt, "Yes", "No"},
        {"an empty caption replaces", "", std::nullopt, "", "No"},
    };
    for (const auto& c : cases) {
        DialogConfirm::show(e.world(), "New Levels coming", "More levels are coming soon", c.btn1,
                            c.btn2, false, nullptr);
        DialogConfirmControl* d = latest();
        EXPECT_EQ(d->title->text, "New Levels coming") << c.what;
        EXPECT_EQ(d->mess->text, "More levels are coming soon") << c.what;
        EXPECT_EQ(d->btn1Text->text, c.shown1) << c.what;
        EXPECT_EQ(d->btn2Text->text, c.shown2) << c.what;
        e.destroy(d->gameObject());
    }
}

TEST_F(DialogConfirmTest, UnlockAndAlertFillTheirFields) {
    bool unlocked = false;
    DialogConfirm::showUnlock(e.world(), "Unlock", "Do you want to unlock with 30 star?", "30",
                              nullptr, [&] { unlocked = true; });
    DialogConfirmControl* d = latest();
    ASSERT_NE(d, nullptr);
    auto templateSprite = d->btn1img->sprite();
    EXPECT_EQ(d->btn1Text->text, "30");
    EXPECT_EQ(d->btn1img->sprite(), templateSprite) << "no picture keeps the template's";
    auto picture = engine::Sprite::blank({1, 1});
    DialogConfirm::showUnlock(e.world(), "Unlock", "", std::nullopt, picture, nullptr);
    EXPECT_EQ(latest()->btn1img->sprite(), picture);
    e.frame();
    d->onConfirmPostYes();
    EXPECT_TRUE(unlocked);

    DialogConfirm::showAlert(e.world(), "", "Not Enough Star !", nullptr);
    d = latest();
    engine::Ref<engine::GameObject> alert = d->gameObject();
    EXPECT_EQ(alert->name(), "DialogAlert(Clone)");
    EXPECT_EQ(d->mess->text, "Not Enough Star !");
    e.frame();
    d->onConfirmPostYes();  // no action, no listener: it simply closes
    e.runSeconds(0.6);
    EXPECT_FALSE(alert);
}

TEST_F(DialogConfirmTest, NewPopupsLieAboveTheOlderOnes) {
    confirm();
    DialogConfirm::showBig(e.world(), "Demo", "Big", true, nullptr);
    engine::Transform& canvas = e.find("UICanvas")->transform();
    EXPECT_EQ(canvas.child(canvas.childCount() - 1)->gameObject()->name(),
              "DialogConfirmBig(Clone)");
}

TEST_F(DialogConfirmTest, WithoutUICanvasNothingShows) {
    load("empty", R"({"objects":[]})");
    DialogConfirm::show(e.world(), "t", "m", false, nullptr);
    DialogConfirm::showRewand_Power(e.world());
    EXPECT_TRUE(e.world().log().contains("no scene object \"UICanvas\""));
    e.frame();
    EXPECT_FALSE(flag());
}

TEST_F(DialogConfirmTest, PopupsDieWithTheirScene) {
    confirm();
    // The flag has to be set before the scene changes, or the check below would prove nothing.
    // Being static, it survives the change and is cleared only by the popup's own destruction;
    // left set, it would keep openers such as BackOpener from ever showing a popup again.
    e.frame();
    load("other", kScene);
    e.frame();
    EXPECT_FALSE(flag());
    EXPECT_EQ(latest(), nullptr);
}

}  // namespace
}  // namespace game::test
