/*
 * Checks which per-frame hooks run, and in which order, when components are enabled, disabled,
 * reparented or destroyed between frames or in the middle of one. Ticker writes a line to the
 * shared journal for each hook, and the fixture's helpers run one frame and hand back what was
 * noted. Tests usually run a first frame to get start-up out of the way and then compare whole
 * journals, so an extra, missing or misplaced call fails them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.hpp"

using namespace engine;

namespace {

// Global, so that a component can write to it without knowing the fixture; it outlives each test,
// which is why SetUp empties it.
std::vector<std::string> journal;

// Notes its per-frame hooks; `onUpdate` lets a test act from inside the frame.
class Ticker : public Component {
  public:
    std::string label;
    std::function<void()> onUpdate;
    // The entry is written before the callback runs, so whatever the callback sets off is noted
    // after it.
    void update() override {
        journal.push_back(label + ":update");
        if (onUpdate) onUpdate();
    }
    void fixedUpdate() override { journal.push_back(label + ":fixed"); }
    void lateUpdate() override { journal.push_back(label + ":late"); }
    void onEnable() override { journal.push_back(label + ":enable"); }
    void onDisable() override { journal.push_back(label + ":disable"); }
};

class FrameHooksTest : public ::testing::Test {
  protected:
    void SetUp() override { journal.clear(); }
    // The label is set after addComponent returns, so a hook that ran inside that call would be
    // noted without one.
    Ticker* ticker(GameObject* go, const std::string& label) {
        auto* t = go->addComponent<Ticker>();
        t->label = label;
        return t;
    }
    // Lets every component start, then keeps only what the next frame notes.
    std::vector<std::string> nextFrame() {
        journal.clear();
        engine.frame(1.0 / 60.0);
        return journal;
    }
    // Runs a whole frame on each call: two calls in a row look at two successive frames, not twice
    // at the same one.
    std::vector<std::string> updates() {
        std::vector<std::string> out;
        for (auto& j : nextFrame())
            if (j.ends_with(":update")) out.push_back(j);
        return out;
    }
    Engine engine;
};

// b1 is added first and enabled again first, yet a's two tickers must come before it because a was
// created before b.
TEST_F(FrameHooksTest, HooksRunInObjectThenComponentOrderWhateverTheEnableOrder) {
    GameObject* a = engine.createObject("a");
    GameObject* b = engine.createObject("b");
    Ticker* b1 = ticker(b, "b1");
    Ticker* a1 = ticker(a, "a1");
    Ticker* a2 = ticker(a, "a2");
    a1->setEnabled(false);
    b1->setEnabled(false);
    engine.frame();
    b1->setEnabled(true);
    a1->setEnabled(true);
    (void)a2;
    EXPECT_EQ(updates(), (std::vector<std::string>{"a1:update", "a2:update", "b1:update"}));
}

TEST_F(FrameHooksTest, FixedUpdateAndLateUpdateKeepTheFrameSteps) {
    ticker(engine.createObject("a"), "a");
    engine.frame();
    engine.frame(0.02);
    // Drops what the two earlier frames noted; the last one, 0.02 seconds long, must hold exactly
    // one fixed step, ahead of update and late update.
    journal.clear();
    engine.frame(0.02);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:fixed", "a:update", "a:late"}));
}

// Only the third starts the pass disabled. 1 runs, 2 is skipped, 3 runs because its turn is still
// ahead, 4 runs, and 5 is gone before its turn. In the next frame just 3 and 4 are left.
TEST_F(FrameHooksTest, ChangesMadeByAHookCountForTheRestOfTheSamePass) {
    GameObject* first = engine.createObject("first");
    GameObject* second = engine.createObject("second");
    GameObject* third = engine.createObject("third");
    GameObject* fourth = engine.createObject("fourth");
    GameObject* fifth = engine.createObject("fifth");
    Ticker* t1 = ticker(first, "1");
    Ticker* t2 = ticker(second, "2");
    Ticker* t3 = ticker(third, "3");
    ticker(fourth, "4");
    ticker(fifth, "5");
    engine.frame();
    t3->setEnabled(false);
    // The first enables the third and disables the second; the third destroys the first (one
    // already passed) and the fifth (one still to come).
    t1->onUpdate = [&] {
        t3->setEnabled(true);
        t2->setEnabled(false);
    };
    // This callback runs again in the second frame, when both targets are already destroyed, so it
    // keeps Ref handles instead of raw pointers.
    t3->onUpdate = [&, first = Ref<GameObject>(first), fifth = Ref<GameObject>(fifth)] {
        engine.destroy(first.get());
        engine.destroy(fifth.get());
    };
    EXPECT_EQ(updates(), (std::vector<std::string>{"1:update", "3:update", "4:update"}));
    EXPECT_EQ(updates(), (std::vector<std::string>{"3:update", "4:update"}));
}

TEST_F(FrameHooksTest, ADeactivatedTreeStopsTickingAndComesBackInItsPlace) {
    GameObject* a = engine.createObject("a");
    GameObject* b = engine.createObject("b");
    GameObject* child = engine.createObject("child", &b->transform());
    ticker(a, "a");
    ticker(b, "b");
    ticker(child, "child");
    engine.frame();
    b->setActive(false);
    EXPECT_EQ(updates(), (std::vector<std::string>{"a:update"}));
    b->setActive(true);
    EXPECT_EQ(updates(), (std::vector<std::string>{"a:update", "b:update", "child:update"}));
}

// Moving an object into an inactive branch is a deactivation, and moving it out again an
// activation, exactly as setActive would do.
TEST_F(FrameHooksTest, ReparentingAcrossAnInactiveBranchDisablesAndEnables) {
    GameObject* hidden = engine.createObject("hidden");
    hidden->setActive(false);
    GameObject* mover = engine.createObject("mover");
    ticker(mover, "m");
    engine.frame();
    journal.clear();
    mover->transform().setParent(&hidden->transform());
    // Read straight from the journal with no frame in between: the hook has to run inside
    // setParent itself.
    EXPECT_EQ(journal, (std::vector<std::string>{"m:disable"}));
    EXPECT_TRUE(updates().empty());
    journal.clear();
    mover->transform().setParent(nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"m:enable"}));
    EXPECT_EQ(updates(), (std::vector<std::string>{"m:update"}));
}

TEST_F(FrameHooksTest, ADestroyedComponentLeavesItsListsAndTheWorldStaysSound) {
    GameObject* a = engine.createObject("a");
    Ticker* t = ticker(a, "a");
    ticker(a, "keep");
    engine.frame();
    engine.destroy(t);
    EXPECT_EQ(updates(), (std::vector<std::string>{"keep:update"}));
    // Looks a second time, at the frame after the one in which the component was destroyed.
    EXPECT_EQ(updates(), (std::vector<std::string>{"keep:update"}));
}

}  // namespace
