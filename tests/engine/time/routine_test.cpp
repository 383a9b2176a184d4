/*
 * Drives a component's routines and timed invokes through a real engine and checks when they
 * resume, end or are refused. Worker's routines append to the shared steps list as they pass their
 * marks, so a test reads the order of events from it. The fixture clears that list and makes a new
 * object with a Worker before a test starts. Time moves only when a test runs frames or seconds,
 * though startCoroutine itself already runs a routine up to its first wait.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/scene/component_registry.hpp"

using namespace engine;

namespace {

std::vector<std::string> steps;

class Worker : public Component {
  public:
    // The text is taken by value so that the suspended coroutine owns it; a reference to the
    // caller's temporary would dangle once the wait begins.
    Routine waitThenNote(double seconds, std::string what) {
        steps.push_back("begin");
        co_await waitSeconds(seconds);
        steps.push_back(what);
    }
    Routine realThenNote(double seconds) {
        co_await waitRealSeconds(seconds);
        steps.push_back("real");
    }
    // Notes the frame number after each wait, so n = 2 started before the first frame leaves f1
    // and f2.
    Routine frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await nextFrame();
            steps.push_back("f" + std::to_string(world()->time().frameCount()));
        }
    }
    Routine outer() {
        co_await frames(2);
        steps.push_back("outer");
    }
    Routine endOfFrameNote() {
        co_await endOfFrame();
        steps.push_back("eof");
    }
    // Destroying the object does not cut the running code short: it goes on to the next co_await
    // and is dropped there, so the last note is not reached.
    Routine destroysItself() {
        co_await nextFrame();
        world()->destroy(gameObject());
        steps.push_back("after-destroy");
        co_await nextFrame();
        steps.push_back("never");
    }
};
ENGINE_COMPONENT(Worker) {}

class RoutineTest : public ::testing::Test {
  public:
    void SetUp() override {
        steps.clear();
        go = engine.createObject("w");
        worker = go->addComponent<Worker>();
    }
    Engine engine;
    GameObject* go = nullptr;
    Worker* worker = nullptr;
};

TEST_F(RoutineTest, RunsToItsFirstWaitWhenStarted) {
    auto h = worker->startCoroutine(worker->waitThenNote(1, "done"));
    EXPECT_EQ(steps, std::vector<std::string>{"begin"});
    EXPECT_TRUE(h.running());
}

TEST_F(RoutineTest, ScaledWaitIsFrozenAtTimeScaleZero) {
    auto h = worker->startCoroutine(worker->waitThenNote(0.5, "done"));
    engine.world().time().setTimeScale(0);
    engine.runSeconds(3);
    EXPECT_TRUE(h.running());
    engine.world().time().setTimeScale(1);
    // The 3 seconds at scale zero counted for nothing, so only 0.45 of the 0.5 is used up here;
    // the next 0.1 makes 0.55 and ends the wait.
    engine.runSeconds(0.45);
    EXPECT_TRUE(h.running());
    engine.runSeconds(0.1);
    EXPECT_FALSE(h.running());
    EXPECT_EQ(steps.back(), "done");
}

TEST_F(RoutineTest, RealTimeWaitRunsAtTimeScaleZero) {
    engine.world().time().setTimeScale(0);
    worker->startCoroutine(worker->realThenNote(0.5));
    engine.runSeconds(0.6);
    EXPECT_EQ(steps, std::vector<std::string>{"real"});
}

TEST_F(RoutineTest, ZeroWaitStillTakesOneFrame) {
    worker->startCoroutine(worker->waitThenNote(0, "done"));
    // Only "begin" is there: a wait of zero still suspends instead of running on inside
    // startCoroutine.
    EXPECT_EQ(steps.size(), 1u);
    engine.frame();
    EXPECT_EQ(steps.back(), "done");
}

TEST_F(RoutineTest, EndsOnDestroyAndDeactivationButSurvivesDisabling) {
    struct Case {
        const char* what;
        std::function<void(RoutineTest&)> act;
        bool survives;
    };
    std::vector<Case> cases = {
        {"disable component", [](RoutineTest& t) { t.worker->setEnabled(false); }, true},
        {"deactivate object", [](RoutineTest& t) { t.go->setActive(false); }, false},
        {"destroy component", [](RoutineTest& t) { t.engine.destroy(t.worker); }, false},
        {"destroy object", [](RoutineTest& t) { t.engine.destroy(t.go); }, false},
        {"stop all", [](RoutineTest& t) { t.worker->stopAllCoroutines(); }, false},
    };
    for (auto& c : cases) {
        // A new object per case, because the one before may be inactive or destroyed. The lambdas
        // reach it through the fixture's go and worker, so those members are reassigned.
        steps.clear();
        go = engine.createObject("w");
        worker = go->addComponent<Worker>();
        auto h = worker->startCoroutine(worker->waitThenNote(0.1, "done"));
        c.act(*this);
        engine.runSeconds(0.2);
        // The handle has ended in all five cases, since the survivor also finishes its 0.1 within
        // the 0.2 run. What tells them apart is the last step: "done" for the survivor, still
        // "begin" for the others.
        EXPECT_EQ(h.running(), false) << c.what;
        EXPECT_EQ(steps.back() == "done", c.survives) << c.what;
    }
}

TEST_F(RoutineTest, DestroyingItsOwnObjectEndsItAtTheNextWait) {
    worker->startCoroutine(worker->destroysItself());
    engine.runFrames(3);
    EXPECT_EQ(steps, std::vector<std::string>{"after-destroy"});
}

TEST_F(RoutineTest, NestedRoutineIsAwaited) {
    worker->startCoroutine(worker->outer());
    engine.runFrames(4);
    ASSERT_GE(steps.size(), 3u);
    EXPECT_EQ(steps[0], "f1");
    EXPECT_EQ(steps[1], "f2");
    EXPECT_EQ(steps[2], "outer");
}

TEST_F(RoutineTest, EndOfFrameWaitResumesInTheSameFrame) {
    worker->startCoroutine(worker->endOfFrameNote());
    engine.frame();
    EXPECT_EQ(steps, std::vector<std::string>{"eof"});
}

TEST_F(RoutineTest, StartOnAnInactiveObjectIsRefused) {
    go->setActive(false);
    engine.world().log().startCapture();
    auto h = worker->startCoroutine(worker->waitThenNote(0.1, "done"));
    engine.world().log().stopCapture();
    EXPECT_FALSE(h.running());
    // Not even the part before the first wait ran, or "begin" would be here.
    EXPECT_TRUE(steps.empty());
}

TEST_F(RoutineTest, RepeatingInvokeKeepsItsPeriodAndStopsOnCancel) {
    int calls = 0;
    worker->invokeRepeating([&] { ++calls; }, 1, 1, "tick");
    engine.runSeconds(3.5);
    // The first call comes after 1 second and the others 1 second apart: 1, 2 and 3 fall within
    // 3.5, and the fourth falls within the 4.5 reached below.
    EXPECT_EQ(calls, 3);
    worker->stopAllCoroutines();  // invocations are not routines
    engine.runSeconds(1);
    EXPECT_EQ(calls, 4);
    worker->cancelInvoke("tick");
    engine.runSeconds(2);
    EXPECT_EQ(calls, 4);
}

TEST_F(RoutineTest, AHandleOfAFinishedRoutineStaysEndedWhenOthersStart) {
    RoutineHandle first = worker->startCoroutine(worker->frames(1));
    engine.runFrames(3);
    ASSERT_FALSE(first.running());
    // Started after the first ended, each on what the ended ones leave behind.
    std::vector<RoutineHandle> later;
    for (int round = 0; round < 3; ++round) {
        later.push_back(worker->startCoroutine(worker->frames(2)));
        // The old handle must not take the newly started routine for its own, even though that one
        // is running now.
        EXPECT_FALSE(first.running()) << round;
        EXPECT_TRUE(later.back().running()) << round;
        engine.runFrames(4);
        EXPECT_FALSE(later.back().running()) << round;
    }
    RoutineHandle next = worker->startCoroutine(worker->waitThenNote(0.05, "next"));
    for (auto& h : later) EXPECT_FALSE(h.running());
    EXPECT_TRUE(next.running());
    engine.runSeconds(0.2);
    EXPECT_EQ(steps.back(), "next");
}

TEST_F(RoutineTest, ARepeatingInvokeThatAddsInvokesKeepsRunning) {
    int calls = 0, added = 0;
    // Each tick adds invokes enough to move the list while the tick runs.
    worker->invokeRepeating(
        [&] {
            ++calls;
            // Three ticks of eight invokes give the 24 expected below. They carry another name
            // than the repeating one, so isInvoking("tick") at the end speaks for the repeating
            // invoke alone.
            for (int i = 0; i < 8; ++i) worker->invoke([&] { ++added; }, 0, "once");
        },
        1, 1, "tick");
    engine.runSeconds(3.5);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(added, 24);
    EXPECT_TRUE(worker->isInvoking("tick"));
}

}  // namespace
