#include "engine/anim/animation.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/particle_system.hpp"
#include "engine/anim/skeleton_animation.hpp"
#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/time/time.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Shared by all Door objects and tests, so SetUp() empties it to keep calls from an earlier test
// out of the next one.
std::vector<std::string> heard;

// Receives animation events and skeleton completions.
class Door : public Component {
  public:
    // The target of the field curve in HidePopup_AlphaHide; it starts at 1 so that a fade to 0 can
    // be seen.
    float alpha = 1;
    void doorClosed() { heard.push_back("doorClosed"); }
    void step(int n) { heard.push_back("step " + std::to_string(n)); }
    void done(std::string anim) { heard.push_back("done " + anim); }
};
// Registered by name because the scene text, the curves and the events find the component, its
// field and its ops through these strings.
ENGINE_COMPONENT(Door) {
    type.field("alpha", &Door::alpha)
        .op("doorClosed", &Door::doorClosed)
        .op("step", &Door::step)
        .op("done", &Door::done);
}

// The process id keeps test programs that run side by side apart, and within one process the path
// is the same on every call.
fs::path contentRoot() {
    return fs::temp_directory_path() / ("anim-test-" + std::to_string(::getpid()));
}

// The folders are made first because an ofstream does not create them. The temporary stream closes
// at the end of the statement, so the file is complete on return.
void writeFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

EngineConfig withContent() {
    EngineConfig c;
    c.contentDir = contentRoot().string();
    return c;
}

class AnimTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        writeFile(contentRoot() / "clips" / "HidePopup_AlphaHide.json",
                  R"({"length":0.5,"curves":[{"component":"Door","property":"alpha",
                      "keys":[[0,1],[0.5,0]]}],"events":[{"time":0.5,"op":"doorClosed"}]})");
        writeFile(contentRoot() / "clips" / "broken.json", "{not json");
        writeFile(contentRoot() / "skeletons" / "hero.json",
                  R"({"animations":{"IDLE":{"duration":1.0},"fight":{"duration":0.4},
                      "LAUGH":0.8},"skins":["default","LAUGH","sad2"]})");
        writeFile(contentRoot() / "skeletons" / "bad.json", R"({"animations":[1,2]})");
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(contentRoot(), ec);
    }
    void SetUp() override {
        heard.clear();
        e.world().log().startCapture();
    }
    void TearDown() override { e.world().log().stopCapture(); }

    // GoogleTest builds a new fixture for each test, so no scene object passes from one test to
    // the next.
    Engine e{withContent()};
};

TEST_F(AnimTest, ClipsPlayByNameFireEventsOnceAndEnd) {
    // The first clip is written out in place, while the bare string "HidePopup_AlphaHide" names a
    // clip file.
    e.scenes().loadFromText("s", R"({"objects":[{"name":"panel","components":[
        {"type":"Door"},
        {"type":"Animation","fields":{"playAutomatically":false,"clips":[
          {"name":"ShowPopup_Zoom","length":0.3,
           "curves":[{"property":"localScale","keys":[[0,0,0,1],[0.3,1,1,1]]}],
           "events":[{"time":0,"op":"step","arg":0},{"time":0.1,"op":"step","arg":1},
                     {"time":0.3,"call":{"target":{"ref":"panel"},"op":"doorClosed"}}]},
          "HidePopup_AlphaHide"]}}]}]})");
    ASSERT_EQ(e.scenes().lastLoadErrors(), 0);
    GameObject* panel = e.find("panel");
    auto* anim = panel->getComponent<Animation>();
    EXPECT_FLOAT_EQ(anim->clipLength("ShowPopup_Zoom"), 0.3f);
    EXPECT_FLOAT_EQ(anim->clipLength("HidePopup_AlphaHide"), 0.5f);
    EXPECT_FALSE(anim->isPlaying());

    e.frame();  // start
    ASSERT_TRUE(anim->play("ShowPopup_Zoom"));
    e.runSeconds(0.15);
    EXPECT_TRUE(anim->isPlaying());
    // Halfway through the 0.3 s clip the scale is about 0.5. At 60 frames a second one frame moves
    // it by about 0.056, so the tolerance allows for one frame more or less.
    EXPECT_NEAR(panel->transform().localScale().x, 0.5f, 0.06f);
    // This goes to 0.45 s, past the end: the scale must rest exactly on its last key, and the
    // events at 0 and at the very end must each have fired once.
    e.runSeconds(0.3);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FLOAT_EQ(panel->transform().localScale().x, 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"step 0", "step 1", "doorClosed"}));

    heard.clear();
    anim->play("HidePopup_AlphaHide");  // from a clip file, with a field curve
    e.runSeconds(0.6);
    EXPECT_FLOAT_EQ(panel->getComponent<Door>()->alpha, 0);
    EXPECT_EQ(heard, std::vector<std::string>{"doorClosed"});
}

TEST_F(AnimTest, UnknownClipsAndBadClipFilesAreLoggedNotFatal) {
    auto* anim = e.createObject("a")->addComponent<Animation>();
    EXPECT_FALSE(anim->play("nothing"));
    EXPECT_TRUE(e.world().log().contains("could not be played"));
    EXPECT_EQ(AnimationClip::load(e.world(), "broken"), nullptr);
    EXPECT_EQ(AnimationClip::load(e.world(), "missing"), nullptr);
    e.scenes().loadFromText("s", R"({"objects":[{"name":"b","components":[
        {"type":"Animation","fields":{"clips":["missing",{"length":"long"},
          {"name":"ok","length":1,"events":[{"time":0.5}]}]}}]}]})");
    EXPECT_EQ(e.scenes().lastLoadErrors(), 3);
    e.runFrames(5);
}

TEST_F(AnimTest, ClipStepsByHandInUnscaledTimeWhilePaused) {
    GameObject* go = e.createObject("panel");
    go->addComponent<Door>();
    auto* anim = go->addComponent<Animation>();
    AnimationClip c;
    c.name = "show";
    c.length = 0.5f;
    c.curves.push_back({"", "", "localPosition", {{0, 0, 0, 0}, {0.5f, 10, 0, 0}}});
    anim->addClip(c);
    e.world().time().setTimeScale(0);
    e.frame();
    anim->play("show");
    AnimationState* s = anim->state("show");
    ASSERT_NE(s, nullptr);
    s->time = 0;
    int frames = 0;
    while (s->time < s->length && frames < 100) {
        s->enabled = true;
        s->time += e.world().time().unscaledDeltaTime();
        anim->sample();
        s->enabled = false;
        e.frame();
        ++frames;
    }
    EXPECT_EQ(frames, 30);
    EXPECT_FLOAT_EQ(go->transform().localPosition().x, 10);
    // Scaled playback stood still meanwhile: no double stepping.
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(AnimTest, LoopingClipsWrapAndFireEachLap) {
    GameObject* go = e.createObject("blink");
    go->addComponent<Door>();
    auto* anim = go->addComponent<Animation>();
    AnimationClip c;
    c.name = "blink";
    c.length = 0.5f;
    c.wrapMode = WrapMode::Loop;
    c.events.push_back({0.25f, "doorClosed", nullptr, {}});
    anim->addClip(c);
    e.frame();
    anim->play("blink");
    e.runSeconds(1.3);
    // With laps of 0.5 s the event at 0.25 s is due at 0.25, 0.75 and 1.25 s, and the next one at
    // 1.75 s lies beyond the run.
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_TRUE(anim->isPlaying());
}

TEST_F(AnimTest, ParticleSystemPlaysForItsDurationOrOnAndOn) {
    // A system with a duration of 1 s still plays at 0.5 s and has ended at 1.1 s, while a looping
    // one plays on at 5 s.
    struct Case {
        bool loop;
        double after;
        bool playing;
    } cases[] = {{false, 0.5, true}, {false, 1.1, false}, {true, 5.0, true}};
    for (const Case& c : cases) {
        GameObject* go = e.createObject("fx");
        auto* ps = go->addComponent<ParticleSystem>();
        auto* child = e.createObject("spark", &go->transform())->addComponent<ParticleSystem>();
        ps->duration = 1;
        ps->loop = c.loop;
        // Stopped first, so that the following play() is what starts the child. It also shows that
        // stop() reaches children.
        ps->stop();
        EXPECT_FALSE(child->isPlaying());
        ps->play();
        EXPECT_TRUE(child->isPlaying());  // children play along
        e.runSeconds(c.after);
        EXPECT_EQ(ps->isPlaying(), c.playing) << c.loop << " " << c.after;
        ps->stop();
        EXPECT_FALSE(ps->isPlaying());
        e.destroy(go);
    }
}

TEST_F(AnimTest, SkeletonFromItsDescription) {
    e.scenes().loadFromText("s", R"({"objects":[{"name":"hero","components":[
        {"type":"Door"},
        {"type":"SkeletonAnimation","fields":{"skeletonData":"hero","animationName":"IDLE",
          "loop":true,"onComplete":{"target":{"ref":"hero"},"op":"done"}}}]}]})");
    ASSERT_EQ(e.scenes().lastLoadErrors(), 0);
    auto* sk = e.find("hero")->getComponent<SkeletonAnimation>();
    EXPECT_TRUE(sk->isValid());
    EXPECT_EQ(sk->currentAnimation(), "IDLE");
    EXPECT_TRUE(sk->currentLoop());
    EXPECT_EQ(sk->skin(), "default");
    EXPECT_FLOAT_EQ(sk->skeletonData->duration("LAUGH"), 0.8f);

    std::vector<std::string> completes;
    sk->addCompleteListener([&](const std::string& a) { completes.push_back(a); });
    e.runSeconds(2.1);
    EXPECT_EQ(completes, (std::vector<std::string>{"IDLE", "IDLE"}));
    EXPECT_EQ(heard, (std::vector<std::string>{"done IDLE", "done IDLE"}));

    // Setting the fields and re-initialising is how the game switches pose and skin.
    completes.clear();
    sk->animationName = "fight";
    sk->loop = false;
    sk->initialSkinName = "sad2";
    EXPECT_EQ(sk->currentAnimation(), "IDLE");
    sk->initialize(false);  // already built: nothing changes
    EXPECT_EQ(sk->currentAnimation(), "IDLE");
    sk->initialize(true);
    EXPECT_EQ(sk->currentAnimation(), "fight");
    EXPECT_FALSE(sk->currentLoop());
    EXPECT_EQ(sk->skin(), "sad2");
    e.runSeconds(2);
    EXPECT_EQ(completes, std::vector<std::string>{"fight"});  // once, not looping

    EXPECT_TRUE(sk->setAnimation("LAUGH", true));
    EXPECT_FALSE(sk->setAnimation("dance", true));
    EXPECT_EQ(sk->currentAnimation(), "LAUGH");
    EXPECT_TRUE(sk->setSkin("LAUGH"));
    EXPECT_FALSE(sk->setSkin("3"));
    EXPECT_EQ(sk->skin(), "LAUGH");
    EXPECT_TRUE(e.world().log().contains("has no animation dance"));
}

TEST_F(AnimTest, SkeletonWithoutDataStaysInert) {
    e.scenes().loadFromText("s", R"({"objects":[{"name":"x","components":[
        {"type":"SkeletonAnimation","fields":{"skeletonData":"bad","animationName":"IDLE"}}]}]})");
    // The bad skeleton file counts as one load error, yet the component is still created and can
    // be called.
    EXPECT_EQ(e.scenes().lastLoadErrors(), 1);
    auto* sk = e.find("x")->getComponent<SkeletonAnimation>();
    EXPECT_FALSE(sk->isValid());
    EXPECT_FALSE(sk->setAnimation("IDLE", true));
    // Even a forced rebuild followed by frames must leave it without an animation, as there is no
    // data to build from.
    sk->initialize(true);
    e.runFrames(3);
    EXPECT_EQ(sk->currentAnimation(), "");
}

}  // namespace
