/*
 * Follows a toast from Toast::show until its object is gone: the time it was given, then one
 * second of hiding, both in game time. The tests hold the toast in an engine::Ref, which turns
 * false on destruction, and step the clock to just before and just after the expected end. The
 * scene's canvas starts empty, so its last child is the toast shown last.
 */
#include "game/popups/toast.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/text.hpp"
#include "game/core/game_test_fixture.hpp"
#include "game/popups/common_lib_toastand_dialog.hpp"
#include "game/popups/toast_control.hpp"

namespace game::test {
namespace {

constexpr const char* kScene = R"({"objects":[
  {"name":"UICanvas","components":[{"type":"Canvas"},{"type":"RectTransform"}]}]})";

class ToastTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        load("menu", kScene);
    }
    // Null while the canvas has no children, which the test of the delayed form uses to see that
    // nothing has been shown yet.
    engine::GameObject* lastChild() {
        engine::Transform& c = e.find("UICanvas")->transform();
        return c.childCount() ? c.child(c.childCount() - 1)->gameObject() : nullptr;
    }
    // Relies on the "BG/Text" path of the usual toast template, so it cannot be used with a
    // template that lacks it.
    std::string shown(engine::GameObject* toast) {
        return toast->transform().find("BG/Text")->gameObject()->getComponent<engine::Text>()->text;
    }
};

TEST_F(ToastTest, ShowsItsMessageOrSaysThereIsNothing) {
    struct Case {
        std::string message, shown;
    } cases[] = {{"Thank you for feedback!", "Thank you for feedback!"}, {"", "nothing to show"}};
    for (const auto& c : cases) {
        Toast::show(e.world(), c.message, 2);
        // The first toast is still up when the second is shown, so the new one has to be picked by
        // its place at the end.
        engine::GameObject* t = lastChild();
        e.frame();
        EXPECT_EQ(shown(t), c.shown);
    }
    EXPECT_FALSE(CommonLib_ToastandDialog::isShowingDialogConfirm(e.world()))
        << "toasts are not modal";
}

TEST_F(ToastTest, HidesWhenItsTimeRunsOutAndGoesOneSecondLater) {
    Toast::show(e.world(), "You received 5 Power", 2);
    engine::Ref<engine::GameObject> t = lastChild();
    e.frame();
    // 2 s shown plus 1 s hiding makes 3 s: the toast is still there at 2.9 s and gone at 3.1 s.
    e.runSeconds(2.9);
    EXPECT_TRUE(t) << "still hiding";
    e.runSeconds(0.2);
    EXPECT_FALSE(t);
}

TEST_F(ToastTest, ClosingEarlyHidesOnceOnly) {
    Toast::show(e.world(), "hi", 2);
    engine::Ref<engine::GameObject> t = lastChild();
    e.frame();
    t->getComponent<ToastControl>()->onClose();
    EXPECT_TRUE(t->getComponent<ToastControl>()->isClosed);
    // The second of hiding now counts from onClose, not from the end of the 2 s, so the toast is
    // gone after 1.1 s.
    e.runSeconds(0.9);
    EXPECT_TRUE(t);
    e.runSeconds(0.2);
    EXPECT_FALSE(t);
    e.runSeconds(2);  // the time running out later does nothing more
    EXPECT_FALSE(e.world().log().contains("Error"));
}

TEST_F(ToastTest, NoTimeHidesOnTheNextFrame) {
    // A negative time is treated as no time at all: the toast still appears and still takes its
    // second to hide.
    Toast::show(e.world(), "quick", -1);
    engine::Ref<engine::GameObject> t = lastChild();
    e.frame();  // starts
    e.frame();  // the wait of no time is over: hide, gone 1 s later
    e.runSeconds(0.95);
    EXPECT_TRUE(t);
    e.runSeconds(0.1);
    EXPECT_FALSE(t);
}

TEST_F(ToastTest, StandsStillWhilePaused) {
    Toast::show(e.world(), "paused", 1);
    engine::Ref<engine::GameObject> t = lastChild();
    e.frame();
    e.world().time().setTimeScale(0);
    // With a time scale of 0 these five seconds do not count. After the scale is restored, the
    // full 1 s shown and 1 s hiding still have to pass, hence 2.1 s.
    e.runSeconds(5);
    EXPECT_TRUE(t);
    e.world().time().setTimeScale(1);
    e.runSeconds(2.1);
    EXPECT_FALSE(t);
}

TEST_F(ToastTest, LaterToastsLieAbove) {
    Toast::show(e.world(), "first", 2);
    Toast::show(e.world(), "second", 2);
    e.frame();
    EXPECT_EQ(shown(lastChild()), "second");
    engine::Transform& c = e.find("UICanvas")->transform();
    EXPECT_EQ(c.childCount(), 2);
}

TEST_F(ToastTest, ATemplateWithoutTextStillHidesOnTime) {
    // Puts a bare template under the toast's name, with neither "BG" nor "Text". The end is then
    // due at 0.5 + 1 = 1.5 s, just inside the 1.6 s run.
    e.templates().addTemplate("Kelvarin/Toast",
                              R"({"name":"Toast","components":[{"type":"ToastControl"}]})");
    Toast::show(e.world(), "hi", 0.5f);
    engine::Ref<engine::GameObject> t = lastChild();
    ASSERT_TRUE(t);
    e.runSeconds(1.6);
    EXPECT_FALSE(t);
}

TEST_F(ToastTest, WithoutUICanvasNothingShows) {
    // Replaces the fixture's scene, and the canvas goes with it; the toast is then dropped with a
    // log line.
    load("empty", R"({"objects":[]})");
    Toast::show(e.world(), "hi", 1);
    EXPECT_TRUE(e.world().log().contains("no scene object \"UICanvas\""));
}

TEST_F(ToastTest, TheDelayedFormWaitsThenShows) {
    // The form with a delay returns a coroutine that needs a component to run it, and an empty one
    // is enough.
    struct Runner : engine::Component {};
    auto* r = e.createObject("runner")->addComponent<Runner>();
    r->startCoroutine(Toast::show(e.world(), "later", 1, 0.5f));
    e.runSeconds(0.4);
    EXPECT_EQ(lastChild(), nullptr);
    e.runSeconds(0.2);
    ASSERT_NE(lastChild(), nullptr);
}

}  // namespace
}  // namespace game::test
