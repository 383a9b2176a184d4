/*
 * Drives a whole Engine with hand-made input events and checks what the Input system reports after
 * each frame. Events pushed between frames wait until frame() runs, and the phases, button edges,
 * deltas and keys read afterwards belong to that frame. A press and its release pushed together
 * are spread over two frames, so code that polls once a frame sees both. Each test builds its own
 * Engine, so no touch or key state carries over, but backLog is shared at namespace scope and must
 * be cleared before use.
 */
#include "engine/input/input.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/scene/component_registry.hpp"

using namespace engine;

namespace {

// Turns the first touch into text such as "Moved@30,20", so a run of frames compares as a list of
// strings. The phase is the index into names, so the table must keep the order of the TouchPhase
// values, and a new phase needs a name here too. Coordinates are cut to whole numbers.
std::string describe(const Input& in) {
    if (in.touchCount() == 0) return "none";
    static const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    Touch t = in.getTouch(0);
    return std::string(names[static_cast<int>(t.phase)]) + "@" +
           std::to_string(static_cast<int>(t.position.x)) + "," +
           std::to_string(static_cast<int>(t.position.y));
}

struct PhaseCase {
    const char* what;
    std::vector<std::vector<InputEvent>> frames;  // events pushed before each frame
    std::vector<std::string> seen;                // first touch after each frame
};

using E = InputEvent;

class TouchPhases : public ::testing::TestWithParam<PhaseCase> {};

TEST_P(TouchPhases, FollowTheEvents) {
    const PhaseCase& c = GetParam();
    Engine engine;
    std::vector<std::string> seen;
    for (const auto& batch : c.frames) {
        for (const auto& e : batch) engine.system<Input>()->push(e);
        engine.frame();
        seen.push_back(describe(*engine.system<Input>()));
    }
    // The lists are compared whole, length included, so a row needs one expected text for each
    // batch in frames.
    EXPECT_EQ(seen, c.seen) << c.what;
}

// Input that comes too early is held over: in the row with up and down in one batch, frame 2 shows
// Ended@1,1 and the press at 7,7 appears as Began in frame 3, whose own batch is empty.
INSTANTIATE_TEST_SUITE_P(
    Input, TouchPhases,
    ::testing::Values(
        PhaseCase{"press, rest, drag, lift",
                  {{E::down({10, 20})}, {}, {E::move({30, 20})}, {E::up({40, 20})}, {}},
                  {"Began@10,20", "Stationary@10,20", "Moved@30,20", "Ended@40,20", "none"}},
        PhaseCase{"a tap inside one frame still shows Began and Ended in frames of their own",
                  {{E::down({5, 5}), E::up({5, 5})}, {}, {}},
                  {"Began@5,5", "Ended@5,5", "none"}},
        PhaseCase{"moves in the frame of the press keep the phase Began",
                  {{E::down({5, 5}), E::move({9, 9})}, {}},
                  {"Began@9,9", "Stationary@9,9"}},
        PhaseCase{"a move to the same place is no move",
                  {{E::down({5, 5})}, {E::move({5, 5})}},
                  {"Began@5,5", "Stationary@5,5"}},
        PhaseCase{"a new press right after a release waits a frame",
                  {{E::down({1, 1})}, {E::up({1, 1}), E::down({7, 7})}, {}},
                  {"Began@1,1", "Ended@1,1", "Began@7,7"}},
        PhaseCase{"cancel",
                  {{E::down({1, 1})}, {E::cancel({2, 2})}, {}},
                  {"Began@1,1", "Canceled@2,2", "none"}},
        PhaseCase{"a release with no press and a hover make no touch",
                  {{E::up({1, 1})}, {E::move({3, 3})}},
                  {"none", "none"}}));

TEST(Input, PointerFollowsFingerZeroAndItsButton) {
    Engine engine;
    engine.system<Input>()->push(E::move({50, 60}));
    engine.frame();
    EXPECT_EQ(engine.system<Input>()->mousePosition(), Vec2(50, 60));
    EXPECT_FALSE(engine.system<Input>()->getMouseButton(0));

    engine.system<Input>()->push(E::down({50, 60}));
    engine.frame();
    EXPECT_TRUE(engine.system<Input>()->getMouseButtonDown(0));
    EXPECT_TRUE(engine.system<Input>()->getMouseButton(0));
    EXPECT_FALSE(engine.system<Input>()->getMouseButton(1));

    engine.system<Input>()->push(E::move({70, 60}));
    engine.frame();
    EXPECT_FALSE(engine.system<Input>()->getMouseButtonDown(0));
    EXPECT_EQ(engine.system<Input>()->mouseDelta(), Vec2(20, 0));
    // A delta of 20 reads as 2.0, so the axis scales it by 0.1.
    EXPECT_FLOAT_EQ(engine.system<Input>()->getAxis("Mouse X"), 2.0f);
    EXPECT_EQ(engine.system<Input>()->getTouch(0).deltaPosition, Vec2(20, 0));

    engine.system<Input>()->push(E::up({70, 60}));
    engine.frame();
    EXPECT_TRUE(engine.system<Input>()->getMouseButtonUp(0));
    EXPECT_FALSE(engine.system<Input>()->getMouseButton(0));
    engine.frame();
    EXPECT_FALSE(engine.system<Input>()->getMouseButtonUp(0));
    EXPECT_EQ(engine.system<Input>()->mouseDelta(), Vec2(0, 0));
}

TEST(Input, SecondFingerIsASecondTouch) {
    Engine engine;
    engine.system<Input>()->push(E::down({1, 1}, 0));
    engine.system<Input>()->push(E::down({9, 9}, 1));
    engine.frame();
    ASSERT_EQ(engine.system<Input>()->touchCount(), 2);
    EXPECT_EQ(engine.system<Input>()->getTouch(1).fingerId, 1);
    EXPECT_EQ(engine.system<Input>()->mousePosition(), Vec2(1, 1))
        << "the pointer follows finger 0 only";
}

TEST(Input, ATouchOutOfRangeIsLoggedNotFatal) {
    Engine engine;
    // Capture has to start before the bad index is used, or the message could not be found below.
    engine.world().log().startCapture();
    engine.frame();
    Touch t = engine.system<Input>()->getTouch(3);
    EXPECT_EQ(t.position, Vec2(0, 0));
    EXPECT_TRUE(engine.world().log().contains("no touch 3"));
    engine.world().log().stopCapture();
}

// Two components that read the Back key every frame, and one that reads it late.
std::vector<std::string> backLog;
// update asks for Back and lateUpdate for Escape, so the test shows that both names give the same
// press and that a late reader still sees the edge.
class BackReader : public Component {
  public:
    std::string label;
    void update() override {
        if (world()->system<Input>()->backPressed())
            backLog.push_back(label + "@" + std::to_string(world()->time().frameCount()));
    }
    void lateUpdate() override {
        if (world()->system<Input>()->getKeyDown(Key::Escape))
            backLog.push_back(label + "-late@" + std::to_string(world()->time().frameCount()));
    }
};
ENGINE_COMPONENT(BackReader) {
    type.field("label", &BackReader::label);
}

TEST(Input, BackEdgeIsSeenOnceByEveryReaderOfThatFrame) {
    Engine engine;
    backLog.clear();
    GameObject* a = engine.createObject("a");
    a->addComponent<BackReader>()->label = "a";
    GameObject* b = engine.createObject("b");
    b->addComponent<BackReader>()->label = "b";
    engine.frame();  // both start

    engine.system<Input>()->push(E::keyDown(Key::Back));
    engine.runFrames(3);  // held down for three frames
    engine.system<Input>()->push(E::keyUp(Key::Back));
    engine.frame();
    EXPECT_TRUE(engine.system<Input>()->getKeyUp(Key::Escape));
    engine.frame();
    // The first frame is number 1, so the press lands in frame 2, and the edge is gone in frames 3
    // and 4 though the key is still held. Both objects run update before either runs lateUpdate,
    // hence the order.
    EXPECT_EQ(backLog, (std::vector<std::string>{"a@2", "b@2", "a-late@2", "b-late@2"}));
}

TEST(Input, PressAndReleaseInOneFrameHoldTheKeyForThatFrame) {
    Engine engine;
    engine.system<Input>()->push(E::keyDown(Key::Back));
    // The release waits for the next frame: frame 1 has down and held, frame 2 has up and not
    // held.
    engine.system<Input>()->push(E::keyUp(Key::Back));
    engine.frame();
    EXPECT_TRUE(engine.system<Input>()->getKeyDown(Key::Back));
    EXPECT_TRUE(engine.system<Input>()->getKey(Key::Back));
    engine.frame();
    EXPECT_FALSE(engine.system<Input>()->getKeyDown(Key::Back));
    EXPECT_TRUE(engine.system<Input>()->getKeyUp(Key::Back));
    EXPECT_FALSE(engine.system<Input>()->getKey(Key::Back));
}

}  // namespace
