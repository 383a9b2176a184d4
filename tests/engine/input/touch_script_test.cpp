/*
 * Checks how a touch script in text form is parsed and how Input plays it back. The parser goes on
 * after a bad line and collects an error with the line number for each; a single error leaves the
 * script without events, and play() then refuses it. Accepted events carry a time in seconds and
 * take effect in the frame that reaches it. The parser tests need just text, while the playback
 * tests run an Engine and look at touches and Back after its frames.
 */
#include "engine/input/touch_script.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/input/input.hpp"

using namespace engine;

namespace {

struct BadLine {
    const char* text;
    const char* error;  // expected inside the one error message
};

class TouchScriptErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(TouchScriptErrors, NameTheLineAndRefuseTheScript) {
    const BadLine& c = GetParam();
    std::string text = std::string("# header\n0 down 1 1\n") + c.text + "\n99 up 1 1\n";
    TouchScript s = TouchScript::fromText(text, "run.txt");
    EXPECT_FALSE(s.ok());
    ASSERT_EQ(s.errors().size(), 1u) << c.text;
    EXPECT_NE(s.errors()[0].find("run.txt:3: "), std::string::npos) << s.errors()[0];
    EXPECT_NE(s.errors()[0].find(c.error), std::string::npos) << s.errors()[0];
    EXPECT_TRUE(s.events().empty());
}

// Some rows hold text that number parsers such as strtod accept: nan, inf, and 1e999, which
// overflows a double to infinity. They must be refused just like a word.
INSTANTIATE_TEST_SUITE_P(Input, TouchScriptErrors,
                         ::testing::Values(BadLine{"abc down 1 1", "expected a time"},
                                           BadLine{"-1 down 1 1", "expected a time"},
                                           BadLine{"nan down 1 1", "expected a time"},
                                           BadLine{"1e999 down 1 1", "expected a time"},
                                           BadLine{"1.5", "missing the event"},
                                           BadLine{"1 jump 1 1", "unknown event \"jump\""},
                                           BadLine{"1 down 1", "expected \"down <x> <y>\""},
                                           BadLine{"1 move 1 2 3", "expected \"move <x> <y>\""},
                                           BadLine{"1 up x 2", "two numbers"},
                                           BadLine{"1 up 2 inf", "two numbers"},
                                           BadLine{"1 key home", "expected \"key back\""},
                                           BadLine{"1 key", "expected \"key back\""}));

TEST(TouchScript, ReadsEventsCommentsAndBlankLines) {
    TouchScript s = TouchScript::fromText(
        "  # a tap and Back\n\n0.25 down 100 200   # finger on\n0.25 move 110.5 200\n"
        "0.5 up 110.5 200\n2 key back\n");
    ASSERT_TRUE(s.ok());
    ASSERT_EQ(s.events().size(), 5u);
    EXPECT_EQ(s.events()[0].line, 3);
    EXPECT_EQ(s.events()[0].event.type, InputEvent::Type::PointerDown);
    EXPECT_EQ(s.events()[1].event.position, Vec2(110.5f, 200));
    EXPECT_DOUBLE_EQ(s.events()[2].time, 0.5);
    EXPECT_EQ(s.events()[3].event.type, InputEvent::Type::KeyDown);
    EXPECT_EQ(s.events()[4].event.type, InputEvent::Type::KeyUp);
}

TEST(TouchScript, EveryBadLineIsReported) {
    TouchScript s = TouchScript::fromText("x\n1 down 1 1\ny\n");
    ASSERT_EQ(s.errors().size(), 2u);
    EXPECT_NE(s.errors()[0].find(":1: "), std::string::npos);
    EXPECT_NE(s.errors()[1].find(":3: "), std::string::npos);
}

TEST(TouchScript, TimeNeverGoesBack) {
    TouchScript s = TouchScript::fromText("1 down 1 1\n0.5 up 1 1\n");
    ASSERT_EQ(s.errors().size(), 1u);
    EXPECT_NE(s.errors()[0].find(":2: time 0.5 is earlier than the line before"),
              std::string::npos);
}

TEST(TouchScript, AMissingFileIsAnError) {
    TouchScript s = TouchScript::load("/nonexistent/dir/run.txt");
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.errors()[0].find("cannot read"), std::string::npos);
}

TEST(TouchScript, PlaysAgainstRealTime) {
    Engine engine;
    auto file = std::filesystem::temp_directory_path() / "h4_touch_script_test.txt";
    // The unnamed stream is closed at the end of this statement, so the text is written out before
    // load reads it.
    std::ofstream(file) << "0.1 down 100 100\n0.5 up 100 100\n1 key back\n";
    ASSERT_TRUE(engine.system<Input>()->play(TouchScript::load(file.string())));
    std::filesystem::remove(file);

    std::vector<std::string> seen;
    engine.world().time().setTimeScale(0);  // script time is real time
    for (int i = 0; i < 70; ++i) {
        engine.frame();
        long f = engine.world().time().frameCount();
        if (engine.system<Input>()->touchCount() &&
            engine.system<Input>()->getTouch(0).phase == TouchPhase::Began)
            seen.push_back("began@" + std::to_string(f));
        if (engine.system<Input>()->touchCount() &&
            engine.system<Input>()->getTouch(0).phase == TouchPhase::Ended)
            seen.push_back("ended@" + std::to_string(f));
        if (engine.system<Input>()->backPressed()) seen.push_back("back@" + std::to_string(f));
    }
    // These numbers fit a frame of 1/60 s: 0.1 s falls in frame 6, 0.5 s in frame 30 and 1 s in
    // frame 60. The loop's 70 frames leave ten to spare.
    EXPECT_EQ(seen, (std::vector<std::string>{"began@6", "ended@30", "back@60"}));
    EXPECT_TRUE(engine.system<Input>()->scriptFinished());
}

TEST(TouchScript, ARefusedScriptPlaysNothing) {
    Engine engine;
    engine.world().log().startCapture();
    EXPECT_FALSE(engine.system<Input>()->play(TouchScript::fromText("0 down 1 1\n0 bad\n")));
    EXPECT_TRUE(engine.world().log().contains("touch script refused"));
    engine.world().log().stopCapture();
    engine.runFrames(3);
    EXPECT_EQ(engine.system<Input>()->touchCount(), 0);
}

}  // namespace
