/*
 * Runs tweens, sequences and tween components on a real engine and compares what they write with
 * values worked out by hand for chosen times. The fixture holds the engine and one object, whose
 * Dial keeps the number that dialTo animates and records calls bound from scene data. Tweens are
 * configured by chained setters straight after creation and advance only while frames run. Tests
 * keep the returned pointer and ask it isActive after the tween has ended.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/time/time.hpp"
#include "engine/tween/tween_animation.hpp"
#include "engine/tween/tween_path.hpp"
#include "engine/tween/tweens.hpp"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60;

// Holds a number for float tweens and records bound calls.
class Dial : public Component {
  public:
    float value = 0;
    std::vector<std::string> calls;
    void moveComplete() { calls.push_back("moveComplete"); }
    void onValue(float v) { calls.push_back("value " + std::to_string(v)); }
};
// Scene data names the methods by these op strings, so a callback such as onComplete can only find
// them while the strings here and in the scene text agree.
ENGINE_COMPONENT(Dial) {
    type.op("moveComplete", &Dial::moveComplete).op("onValue", &Dial::onValue);
}

class TweenTest : public ::testing::Test {
  protected:
    // Members are initialised in the order they are declared: the object needs the engine, and the
    // transform and dial need the object.
    Engine e;
    GameObject* go = e.createObject("box");
    Transform* t = &go->transform();
    Dial* dial = go->addComponent<Dial>();

    // Getter and setter go to the dial whenever they run, so a value the test writes before the
    // first update is the one the tween starts from.
    TweenPtr dialTo(float end, float duration) {
        return Tweens::to(
            dial, [this] { return dial->value; }, [this](const float& v) { dial->value = v; }, end,
            duration);
    }
};

TEST_F(TweenTest, ScaledTweensFreezeAtTimeScaleZeroAndRealOnesRunOn) {
    struct Case {
        bool unscaled;
        float expected;
    } cases[] = {{false, 0.0f}, {true, 0.5f}};
    for (const Case& c : cases) {
        dial->value = 0;
        e.world().time().setTimeScale(0);
        dialTo(1, 1)->setEase(Ease::Linear)->setUnscaled(c.unscaled);
        // Thirty frames of 1/60 are half a second, so the unscaled tween is half way and the
        // scaled one has not moved. The 61 frames after the scale returns to 1 are a full second
        // and one to spare, enough to finish either.
        e.runFrames(30);
        EXPECT_NEAR(dial->value, c.expected, 1e-3) << "unscaled " << c.unscaled;
        e.world().time().setTimeScale(1);
        e.runFrames(61);
        EXPECT_FLOAT_EQ(dial->value, 1.0f);
    }
}

TEST_F(TweenTest, DelayCountsFirstAndStartValuesAreTakenAtTheFirstUpdate) {
    dial->value = 5;
    auto tw = dialTo(10, 1)->setEase(Ease::Linear)->setDelay(0.5f);
    dial->value = 7;  // changed before the tween's first update: this is the start
    // This half second is spent on the delay, so 7 still stands. The next one goes half way from 7
    // to 10, which is 8.5; starting from the 5 held at creation would have given 7.5.
    e.runSeconds(0.5);
    EXPECT_NEAR(dial->value, 7, 1e-3);
    e.runSeconds(0.5);
    EXPECT_NEAR(dial->value, 8.5f, 0.05f);
    e.runSeconds(0.6);
    EXPECT_FLOAT_EQ(dial->value, 10);
    EXPECT_FALSE(tw->isActive());  // completed tweens are killed
}

TEST_F(TweenTest, LaterTweenOnTheSameValueWinsInCreationOrder) {
    t->setLocalScale({1, 1, 1});
    // With no duration this tween is at its end on its first update. The second one, created
    // later, takes the 4 it left as its start and settles from there to 1.
    Tweens::scale(t, 4, 0)->setEase(Ease::OutExpo);
    Tweens::scale(t, 1, 1.5f)->setEase(Ease::OutExpo);
    e.frame(kFrame);
    // One frame is 1/90 of the second tween's 1.5 seconds. OutExpo is then at about 0.07, which
    // leaves the scale near 3.78.
    EXPECT_GT(t->localScale().x, 3.0f);  // jumped to 4, starting to settle
    e.runSeconds(1.6);
    EXPECT_FLOAT_EQ(t->localScale().x, 1.0f);
}

TEST_F(TweenTest, YoyoLoopsGoBackAndForth) {
    struct Case {
        double at;
        float value;
    } cases[] = {{0.5, 0.5f}, {1.0, 1.0f}, {1.5, 0.5f}, {2.5, 0.5f}, {3.5, 0.5f}, {5.0, 0.0f}};
    // Every second loop runs backwards. At 1.5 the second loop is half way down, at 2.5 the third
    // is half way up, and after four loops, an even number, the value rests on its start 0 and not
    // on the end value 1.
    auto tw = dialTo(1, 1)->setEase(Ease::Linear)->setLoops(4, LoopType::Yoyo);
    int steps = 0;
    tw->onStepComplete([&] { ++steps; });
    double now = 0;
    for (const Case& c : cases) {
        // Case times count from the start of the tween, while runSeconds takes a length, so only
        // the difference from the last stop is run.
        e.runSeconds(c.at - now);
        now = c.at;
        EXPECT_NEAR(dial->value, c.value, 0.02f) << "at " << c.at;
    }
    // The last loop counts as a step too, although it also completes the tween.
    EXPECT_EQ(steps, 4);
    EXPECT_FALSE(tw->isActive());
}

TEST_F(TweenTest, RestartAndEndlessLoops) {
    // A count of -1 loops without end. After 10.5 seconds ten loops are done and the eleventh is
    // half way from 0 to 2.
    auto tw = dialTo(2, 1)->setEase(Ease::Linear)->setLoops(-1);
    e.runSeconds(10.5);
    EXPECT_NEAR(dial->value, 1.0f, 0.05f);
    EXPECT_TRUE(tw->isPlaying());
    EXPECT_GE(tw->completedLoops(), 10);
}

TEST_F(TweenTest, KillWithOrWithoutCompleting) {
    struct Case {
        bool complete;
        float value;
        int completions;
    } cases[] = {{false, 0.5f, 0}, {true, 1.0f, 1}};
    for (const Case& c : cases) {
        dial->value = 0;
        int completions = 0, kills = 0;
        auto tw = dialTo(1, 1)->setEase(Ease::Linear)->onComplete([&] { ++completions; });
        tw->onKill([&] { ++kills; });
        e.runSeconds(0.5);
        // kill(false) leaves the value where it was, at 0.5, and onComplete stays silent;
        // kill(true) first jumps to the end value 1 and fires it. onKill fires once either way,
        // and the second run afterwards must not add to the counts.
        tw->kill(c.complete);
        e.runSeconds(1);
        EXPECT_NEAR(dial->value, c.value, 0.02f) << "complete " << c.complete;
        EXPECT_EQ(completions, c.completions);
        EXPECT_EQ(kills, 1);
        EXPECT_FALSE(tw->isActive());
    }
}

TEST_F(TweenTest, DestroyedTargetKillsItsTweensSilently) {
    GameObject* other = e.createObject("other");
    bool completed = false;
    auto move =
        Tweens::move(&other->transform(), {5, 0, 0}, 1)->onComplete([&] { completed = true; });
    // The target is another object: the tween dies with the target, not with what it moves.
    auto byTarget = dialTo(1, 1)->setTarget(other);
    e.runSeconds(0.2);
    e.destroy(other);
    e.runSeconds(1.5);
    EXPECT_FALSE(move->isActive());
    EXPECT_FALSE(byTarget->isActive());
    EXPECT_FALSE(completed);
    // A tween still alive would have reached 1 by now. After 0.2 of its 1 second it is well below
    // one half.
    EXPECT_LT(dial->value, 0.5f);
    EXPECT_EQ(e.system<TweenManager>()->activeCount(), 0u);
}

TEST_F(TweenTest, KillByTargetAcceptsTheTransformOrItsObject) {
    Tweens::move(t, {1, 0, 0}, 1);
    Tweens::scale(t, 2, 1);
    // The tweens were made on the transform but are asked about by its object; kill takes the
    // transform and returns how many it ended.
    EXPECT_TRUE(e.system<TweenManager>()->isTweening(go));
    EXPECT_EQ(Tweens::kill(t), 2);
    EXPECT_FALSE(e.system<TweenManager>()->isTweening(go));
}

TEST_F(TweenTest, RotationGoesNumericallyNeverTheShortWay) {
    // From 0 to 270 passes 135, where the short way would pass 315. From 10 to 350 passes 180 and
    // not 0. From 0 to -90 is at -45 half way, which reads back as 315.
    struct Case {
        float from, to, halfway;
    } cases[] = {{0, 270, 135}, {0, 180, 90}, {180, 0, 90}, {10, 350, 180}, {0, -90, 315}};
    for (const Case& c : cases) {
        t->setEulerAngles({0, 0, c.from});
        Tweens::rotate(t, {0, 0, c.to}, 1)->setEase(Ease::Linear);
        e.runSeconds(0.5);
        EXPECT_NEAR(t->eulerAngles().z, c.halfway, 0.5f) << c.from << " -> " << c.to;
        e.runSeconds(0.6);
        // Angles read back within one positive turn, so the wanted one is wrapped before
        // comparing: -90 becomes 270.
        EXPECT_NEAR(t->eulerAngles().z, repeatAngle(c.to), 1e-3) << c.from << " -> " << c.to;
    }
}

TEST_F(TweenTest, OneAxisMoveReadsTheOtherAxesLive) {
    t->setPosition({0, 10, 0});
    Tweens::moveY(t, 0, 1)->setEase(Ease::OutBounce);
    e.runSeconds(0.5);
    // Had the tween kept the whole position from its start, its next update would put x back to 0.
    t->setPosition({3, t->position().y, 0});  // someone else moves x meanwhile
    e.runSeconds(0.6);
    EXPECT_FLOAT_EQ(t->position().x, 3);
    EXPECT_FLOAT_EQ(t->position().y, 0);
}

TEST_F(TweenTest, EasesHitTheirKnownValues) {
    // Values follow from the curves: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and OutExpo is 1 -
    // 2^-5 = 0.96875. An In curve mirrors its Out curve, so InBounce at 0.5 is 1 - 0.765625. The
    // Back curves leave the range 0 to 1 on purpose.
    struct Case {
        Ease ease;
        float t, value;
    } cases[] = {
        {Ease::Linear, 0.25f, 0.25f},       {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InBack, 0.5f, -0.0876975f},  {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InBounce, 0.5f, 0.234375f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(evaluateEase(c.ease, c.t), c.value, 1e-4) << easeName(c.ease);
    // Walks the eases by number, which needs the enumerators to run without gaps from 0 to
    // InOutBounce; one added after that would not be visited.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        auto ease = static_cast<Ease>(i);
        EXPECT_FLOAT_EQ(evaluateEase(ease, 0), 0) << easeName(ease);
        EXPECT_FLOAT_EQ(evaluateEase(ease, 1), 1) << easeName(ease);
        Ease back;
        // A failed lookup has to stop the test here, because back is declared without a value and
        // is compared next.
        ASSERT_TRUE(easeFromName(easeName(ease), back));
        EXPECT_EQ(back, ease);
    }
}

TEST_F(TweenTest, SequencePlaysItsPartsInTurnAndTakesStartsWhenReached) {
    std::vector<std::string> order;
    t->setLocalPosition({0, 0, 0});
    // The appended pieces lie end to end: x from 0 to 1, a gap up to 1.5, the callback at 1.5, and
    // the second x from 1.5 to 2.5. The inserted y tween overlaps them from 0.5 to 1.5 and moves
    // nothing, so the whole lasts 2.5 seconds.
    auto seq = Tweens::sequence(go);
    seq->append(Tweens::localMoveX(t, 1, 1)->setEase(Ease::Linear)->onComplete([&] {
           order.push_back("x done");
       }))
        ->appendInterval(0.5f)
        ->appendCallback([&] { order.push_back("callback"); })
        ->append(Tweens::localMoveX(t, 3, 1)->setEase(Ease::Linear))
        ->insert(0.5f, Tweens::localMoveY(t, 2, 1)->setEase(Ease::Linear));
    seq->onComplete([&] { order.push_back("sequence done"); });
    EXPECT_FLOAT_EQ(seq->duration(), 2.5f);

    // At 1.25 the first x tween is over and the second not yet begun, while y is 0.75 into its
    // second on the way to 2, which makes 1.5.
    e.runSeconds(1.25);
    EXPECT_NEAR(t->localPosition().x, 1, 1e-3);
    EXPECT_NEAR(t->localPosition().y, 1.5f, 0.05f);
    e.runSeconds(0.75);  // second x part started at 1.5 from where the first left it
    // Half way from 1 to 3. A start value taken when the sequence was built would have been 0 and
    // given 1.5.
    EXPECT_NEAR(t->localPosition().x, 2, 0.05f);
    e.runSeconds(1);
    EXPECT_FLOAT_EQ(t->localPosition().x, 3);
    EXPECT_FLOAT_EQ(t->localPosition().y, 2);
    EXPECT_EQ(order, (std::vector<std::string>{"x done", "callback", "sequence done"}));
    EXPECT_EQ(e.system<TweenManager>()->activeCount(), 0u);
}

TEST_F(TweenTest, SequenceLoopsRestartItsParts) {
    auto seq = Tweens::sequence(e.world());
    // Both parts drive the same number: 0 to 1, then 1 to 3. At 1.25 the second loop is half way
    // through its first part, which gives 0.5 only if that part goes back to 0; starting from the
    // 3 it finds there would give 2.
    seq->append(dialTo(1, 0.5f)->setEase(Ease::Linear))
        ->append(dialTo(3, 0.5f)->setEase(Ease::Linear))
        ->setLoops(2);
    e.runSeconds(1.25);  // second loop, first part, from its first start value 0
    EXPECT_NEAR(dial->value, 0.5f, 0.05f);
    e.runSeconds(1);
    EXPECT_FLOAT_EQ(dial->value, 3);
}

TEST_F(TweenTest, KillingASequenceKillsItsParts) {
    auto part = dialTo(1, 1);
    auto seq = Tweens::sequence(e.world())->append(part);
    e.runSeconds(0.3);
    seq->kill();
    // Read after the kill, so it holds whatever the part had reached; a part still running on its
    // own would move it to 1 in the next second.
    float held = dial->value;
    e.runSeconds(1);
    EXPECT_FLOAT_EQ(dial->value, held);
    EXPECT_FALSE(part->isActive());
}

TEST_F(TweenTest, NumberTextScramblesTheDigitsNotYetReached) {
    std::vector<std::string> seen;
    Tweens::number(
        dial, [&](const std::string& s) { seen.push_back(s); }, 12345, 1.5f);
    e.runSeconds(1.6);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), "12345");
    // The middle string is from about half way through. It already has all five characters: the
    // leading ones are final, and the rest may be any digits, so only their kind is checked.
    const std::string& mid = seen[seen.size() / 2];
    ASSERT_EQ(mid.size(), 5u);
    EXPECT_EQ(mid.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(mid.substr(0, 2), "12");  // about half the characters are in place
}

TEST_F(TweenTest, CallbacksMayKillTheirTweenOrStartNewOnes) {
    TweenPtr second;
    auto first = dialTo(1, 0.5f)->setEase(Ease::Linear);
    // The kill and the new tween both happen inside the first tween's own update. The test on
    // second makes this run once; the new tween then starts near 0.5 and has time to reach -1
    // before the second is over.
    first->onUpdate([&] {
        if (dial->value >= 0.5f && !second) {
            first->kill();
            second = dialTo(-1, 0.5f)->setEase(Ease::Linear);
        }
    });
    e.runSeconds(1);
    EXPECT_FALSE(first->isActive());
    ASSERT_TRUE(second);
    EXPECT_FLOAT_EQ(dial->value, -1);
}

TEST_F(TweenTest, MissingTransformGivesADeadTween) {
    // A null transform still yields a tween object, though a dead one, so the chained setters need
    // no null check.
    auto tw = Tweens::move(nullptr, {1, 1, 1}, 1)->setEase(Ease::Linear)->setLoops(3);
    EXPECT_FALSE(tw->isActive());
    e.runFrames(2);
}

TEST_F(TweenTest, TweenComponentsFromSceneData) {
    // The door starts after a delay and reports its end, the fader passes its value on at every
    // update, and the rocket waits for play. Callbacks may name the component, as the door's does,
    // or leave it out.
    e.scenes().loadFromText("s", R"({"objects":[
      {"name":"door","transform":{"position":[0,0,0]},"components":[
        {"type":"Dial"},
        {"type":"TweenAnimation","fields":{"animationType":"Move","endValue":[2,0,0],
          "duration":1,"ease":"Linear","delay":0.5,
          "onComplete":{"target":{"ref":"door"},"component":"Dial","op":"moveComplete"}}}]},
      {"name":"fader","components":[{"type":"Dial"},
        {"type":"TweenAnimation","fields":{"animationType":"Value","fromFloat":1,"endFloat":0,
          "duration":0.5,"ease":"Linear",
          "onUpdate":{"target":{"ref":"fader"},"op":"onValue"}}}]},
      {"name":"rocket","components":[{"type":"Dial"},
        {"type":"TweenPath","fields":{"waypoints":[[0,3,0],[4,3,0]],"duration":7,
          "ease":"Linear","autoPlay":false,
          "onComplete":{"target":{"ref":"rocket"},"op":"moveComplete"}}}]}]})");
    // Stops here on a load error, since the lookups below dereference what they find.
    ASSERT_EQ(e.scenes().lastLoadErrors(), 0);
    GameObject* door = e.find("door");
    GameObject* rocket = e.find("rocket");
    auto* path = rocket->getComponent<TweenPath>();

    e.runSeconds(1.0);  // start in frame 1, then half a second of delay
    EXPECT_NEAR(door->transform().position().x, 1.0f, 0.05f);
    e.runSeconds(0.6);
    EXPECT_FLOAT_EQ(door->transform().position().x, 2);
    EXPECT_EQ(door->getComponent<Dial>()->calls, std::vector<std::string>{"moveComplete"});
    auto& fades = e.find("fader")->getComponent<Dial>()->calls;
    ASSERT_FALSE(fades.empty());
    // std::to_string writes six decimals, so the final 0 arrives as this exact text.
    EXPECT_EQ(fades.back(), "value 0.000000");

    EXPECT_EQ(rocket->transform().position().y, 0);  // waits to be played
    path->play();
    // The way is 3 up plus 4 across, 7 units in 7 seconds, so progress follows length. Shared out
    // evenly by waypoint, 3.5 seconds would only reach the corner at x = 0.
    e.runSeconds(3.5);  // half the way: 3 up, then 0.5 along the top of 4
    EXPECT_NEAR(rocket->transform().position().y, 3, 0.05f);
    EXPECT_NEAR(rocket->transform().position().x, 0.5f, 0.05f);
    path->kill();
    // Together with the 3.5 seconds before, this passes the full 7, so a path that was still alive
    // would have called moveComplete.
    e.runSeconds(4);
    EXPECT_TRUE(rocket->getComponent<Dial>()->calls.empty());
}

TEST_F(TweenTest, BadTweenSceneDataIsReportedAndSkipped) {
    e.world().log().startCapture();
    e.scenes().loadFromText("s", R"({"objects":[{"name":"x","components":[
        {"type":"TweenAnimation","fields":{"ease":"Wobbly","loopType":"Sideways",
          "animationType":7}}]}]})");
    // One error for each bad field: an unknown ease, an unknown loop type, and a number where the
    // animation type's name belongs. The frames run below show that the component left behind can
    // still be updated.
    EXPECT_EQ(e.scenes().lastLoadErrors(), 3);
    EXPECT_TRUE(e.world().log().contains("unknown ease \"Wobbly\""));
    e.runFrames(3);
    e.world().log().stopCapture();
}

}  // namespace
