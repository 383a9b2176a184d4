/*
 * Follows a level's controller from its start to the win: counting balloons, pausing, and the
 * waits that hold back a win for the hero, the sheep or a homing bomb. Tests call startLevel, or
 * build when something must be set before the controller's first frame, then raise events and step
 * the clock frame by frame. The pause, win and fail flags belong to the world, not the scene, and
 * loops that win a level call newRun before the next case.
 */
#include "game/level/main_script.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../core/game_test_fixture.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/debug_log.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/storage/save_file_store.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/core/const.hpp"
#include "game/core/event_manager.hpp"
#include "game/core/game_data.hpp"
#include "game/hero/hero_bower.hpp"
#include "game/objects/sheep.hpp"

namespace game::test {

namespace {

// The timing checks allow 0.05 seconds, which is three of these frames.
constexpr double kFrame = 1.0 / 60;

struct LevelSpec {
    int balloons = 2;
    int sheep = 0;
    std::string extra;  // more objects, each followed by a comma
};

std::string levelJson(const LevelSpec& spec) {
    // The hero component is disabled; the tests set its moving flag themselves through
    // setIsMoving.
    std::string objects = R"({"name":"bus","components":[{"type":"EventManager"}]},
        {"name":"UICanvas","components":[
            {"type":"AudioSource","fields":{"playOnAwake":false,"loop":true}},
            {"type":"MainScript","fields":{"menu":{"ref":"UICanvas/panel"},
                "audioBgMusic":{"ref":"UICanvas","component":"AudioSource"}}}],
         "children":[{"name":"panel","components":[{"type":"PanelMenu"}]}]},
        {"name":"hero","components":[{"type":"Hero_Bower","enabled":false}]},)";
    objects += spec.extra;
    for (int i = 0; i < spec.balloons; ++i)
        objects += R"({"name":"balloon)" + std::to_string(i) + R"(","tag":"enemy"},)";
    for (int i = 0; i < spec.sheep; ++i)
        objects += R"({"name":"sheep)" + std::to_string(i) + R"(","tag":"sheep"},)";
    // Every object before this one ends in a comma, so a last one without it closes the list. It
    // also serves as the sender when a balloon is killed.
    objects += R"({"name":"ground"})";
    return "{\"objects\":[" + objects + "]}";
}

class MainScriptTest : public GameTest {
  protected:
    // Builds the level and runs its first frame, in which the controller starts.
    void startLevel(const LevelSpec& spec = {}) {
        build(spec);
        e.frame(kFrame);
    }
    // Builds the level; the controller starts in the next frame.
    void build(const LevelSpec& spec) {
        load("level3", levelJson(spec));
        ms = e.find("UICanvas")->getComponent<MainScript>();
        // Has to be set before the first frame, because the controller picks its music at the
        // start. With a single entry the pick is certain.
        ms->audioList = {engine::AudioClip::make("bgLevel", 100)};
        hero = e.find("hero")->getComponent<Hero_Bower>();
    }
    void killBalloon() { EventManager::TriggerEvent(e.world(), "BallonKilled", e.find("ground")); }
    void pressBack() {
        // The key goes down in one frame and up in the next, so a second call counts as a new
        // press. Each call therefore uses two frames.
        e.system<engine::Input>()->push(engine::InputEvent::keyDown(engine::Key::Back));
        e.frame(kFrame);
        e.system<engine::Input>()->push(engine::InputEvent::keyUp(engine::Key::Back));
        e.frame(kFrame);
    }
    // Runs frames until `done` holds; the scaled time then, or -1 past `limit` seconds.
    double runUntil(const std::function<bool()>& done, double limit = 20) {
        // t adds up frame steps, not scaled time, so the loop also ends when the game is paused
        // and its clock stands still.
        for (double t = 0; t < limit; t += kFrame) {
            if (done()) return e.world().time().time();
            e.frame(kFrame);
        }
        return done() ? e.world().time().time() : -1;
    }
    // Runs until the balloon count reaches 0; the scaled time of the first frame after it.
    double runUntilNoBalloon() {
        double t = runUntil([&] { return ms->totalBalloon <= 0; });
        // The controller reacts to an empty count one frame after the drop, so that frame is the
        // zero point for the waits measured from here.
        return t < 0 ? t : t + kFrame;
    }
    bool panelShown() {
        return e.find("UICanvas")->transform().find("panel")->gameObject()->activeSelf();
    }
    bool musicPlaying() { return ms->audioBgMusic->isPlaying(); }

    MainScript* ms = nullptr;
    Hero_Bower* hero = nullptr;
};

TEST_F(MainScriptTest, StartingTheLevelSetsUpItsState) {
    // Raised on purpose, so that the checks below fail unless the start clears them.
    MainScript::isPaused(e.world()) = MainScript::isWin(e.world()) = MainScript::isFail(e.world()) =
        true;
    startLevel({.balloons = 2, .extra = R"({"name":"levelText","components":[{"type":"Text"}]},)"});
    EXPECT_FALSE(MainScript::isPaused(e.world()) || MainScript::isWin(e.world()) ||
                 MainScript::isFail(e.world()));
    EXPECT_EQ(GameData::getInstance(e.world()).main.get(), ms);
    EXPECT_EQ(GameData::getInstance(e.world()).cLevel, 3);
    EXPECT_EQ(GameData::lastWindow(e.world()), "game");
    // The controller finds the hero although its component is disabled.
    EXPECT_EQ(ms->player.get(), hero);
    EXPECT_EQ(ms->totalBalloon, 2);
    EXPECT_TRUE(e.world().log().contains("ballon total : 2"));
    EXPECT_FALSE(panelShown());
    EXPECT_TRUE(musicPlaying());
    EXPECT_EQ(ms->audioBgMusic->clip->name(), "bgLevel");
    EXPECT_EQ(e.find("levelText")->getComponent<engine::Text>()->text, "Level: 3");
}

TEST_F(MainScriptTest, TheEarnedStarsLightAtStart) {
    struct Case {
        int stored;
        int lit;
    };
    // A best outside 0-3 is damage: read as absent, it lights nothing.
    for (const Case c : {Case{0, 0}, Case{2, 2}, Case{1000, 0}, Case{-1, 0}}) {
        SCOPED_TRACE(c.stored);
        // A 0 is not written, so the first case covers a missing entry. The later cases overwrite
        // the same key.
        if (c.stored) e.world().saveFiles().saveInt(Const::FILELEVEL, "level3", c.stored);
        std::string stars;
        for (int i = 0; i < 3; ++i)
            stars += R"({"name":"star)" + std::to_string(i) + R"(","components":[{"type":"Image"},
                {"type":"StarWinPanelChange","fields":{"star":{"asset":"sprites/star_on"}}}]},)";
        startLevel({.extra = stars});
        // The images start without a sprite, so having one means lit. A stored 2 lights star0 and
        // star1 but not star2.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(e.find("star" + std::to_string(i))->getComponent<engine::Image>()->sprite() !=
                          nullptr,
                      i < c.lit);
    }
}

TEST_F(MainScriptTest, TheLevelTickCountsUnpausedSecondsAndWrapsAt60) {
    startLevel();
    GameData& gd = GameData::getInstance(e.world());
    EXPECT_EQ(gd.timeElasped, 1);  // once at start
    // Starting just below the limit saves a minute of frames: one tick gives 59, the next wraps to
    // 0.
    gd.timeElasped = 58;
    e.runSeconds(1.01, kFrame);
    EXPECT_EQ(gd.timeElasped, 59);
    e.runSeconds(1.0, kFrame);
    EXPECT_EQ(gd.timeElasped, 0);
    MainScript::isPaused(e.world()) = true;
    e.runSeconds(3.0, kFrame);
    EXPECT_EQ(gd.timeElasped, 0);
}

TEST_F(MainScriptTest, TheLastBalloonCountsTwoSecondsAfterItPops) {
    startLevel({.balloons = 2});
    killBalloon();
    killBalloon();
    // Of the two kills the first counts at once and takes 2 to 1. The second is the last balloon
    // and has to wait. The log line gives the number left, not the number killed.
    EXPECT_EQ(ms->totalBalloon, 1);
    EXPECT_TRUE(e.world().log().contains("ballon killed : 1"));
    // 1.9 and then 2.1 seconds bracket the two-second wait; the win itself follows one frame after
    // the count reaches 0.
    e.runSeconds(1.9, kFrame);
    EXPECT_EQ(ms->totalBalloon, 1);
    EXPECT_FALSE(MainScript::isWin(e.world()));
    e.runSeconds(0.2, kFrame);
    EXPECT_EQ(ms->totalBalloon, 0);
    EXPECT_TRUE(e.world().log().contains("ballon killed : 0"));
    e.frame(kFrame);
    EXPECT_TRUE(MainScript::isWin(e.world()));
}

TEST_F(MainScriptTest, ALevelWithoutBalloonsIsWonInItsFirstFrame) {
    startLevel({.balloons = 0});
    EXPECT_EQ(ms->totalBalloon, 0);
    EXPECT_TRUE(MainScript::isWin(e.world()));
    EXPECT_FALSE(musicPlaying());
}

TEST_F(MainScriptTest, PausingInTheGraceDropsTheLastCountForGood) {
    startLevel({.balloons = 1});
    killBalloon();
    e.runSeconds(1.0, kFrame);
    // One second in, the wait for the last balloon is half over. After the second press five more
    // seconds go by, more than the wait needed, and the count still stands at 1.
    pressBack();
    EXPECT_TRUE(MainScript::isPaused(e.world()));
    pressBack();
    EXPECT_FALSE(MainScript::isPaused(e.world()));
    e.runSeconds(5.0, kFrame);
    EXPECT_EQ(ms->totalBalloon, 1);
    EXPECT_FALSE(MainScript::isWin(e.world()));
}

TEST_F(MainScriptTest, AMovingHeroHoldsTheWinUntilItRestsOrFiveSecondsPass) {
    struct Case {
        double restAt;  // seconds after the first frame without balloons; < 0: never
        double winAt;
    };
    // A hero that rests after 2 seconds brings the win at 2; one that never rests brings it at 5,
    // when the time-out ends.
    for (const Case c : {Case{2.0, 2.0}, Case{-1, 5.0}}) {
        SCOPED_TRACE(c.restAt);
        build({.balloons = 0});
        hero->setIsMoving(true);
        // build runs no frame, so the first frame without balloons is still to come, one step
        // ahead of the current time.
        double t0 = e.world().time().time() + kFrame;
        double won = runUntil([&] {
            // The small margin absorbs the rounding that adds up over many frame steps and could
            // otherwise let the hero rest a frame late.
            if (c.restAt >= 0 && e.world().time().time() - t0 >= c.restAt - 1e-6)
                hero->setIsMoving(false);
            return MainScript::isWin(e.world());
        });
        ASSERT_GE(won, 0);
        EXPECT_NEAR(won - t0, c.winAt, 0.05);
        EXPECT_TRUE(e.world().log().contains("runCheckTimeOutMoving"));
        newRun();
    }
}

TEST_F(MainScriptTest, AHomingBombThatLivedHoldsTheWinForItsTimeOut) {
    startLevel({.balloons = 2});
    // The parameter is a change to the bomb count and not the count itself: "1" adds a bomb and
    // "-1" takes one away.
    EventManager::TriggerEvent(e.world(), "SmartBombChange", nullptr, "1");
    EXPECT_TRUE(ms->isACtiveSmartBomb);
    EXPECT_TRUE(e.world().log().contains("smartbombCount 1"));
    killBalloon();
    EventManager::TriggerEvent(e.world(), "SmartBombChange", nullptr, "-1");
    EXPECT_TRUE(ms->isACtiveSmartBomb);  // only the time-out clears it
    killBalloon();
    // The bomb is already gone here, yet the flag it left behind still makes the win wait the full
    // five seconds.
    double t0 = runUntilNoBalloon();
    double won = runUntil([&] { return MainScript::isWin(e.world()); });
    ASSERT_GE(won, 0);
    EXPECT_NEAR(won - t0, 5.0, 0.05);
}

TEST_F(MainScriptTest, ALiveHomingBombHoldsTheWinUntilFiveSecondsAfterItGoes) {
    startLevel({.balloons = 1});
    EventManager::TriggerEvent(e.world(), "SmartBombChange", nullptr, "1");
    killBalloon();
    runUntilNoBalloon();
    // Eight seconds exceed the five-second time-out, so a win in this span would mean that the
    // wait had run while a bomb was still out.
    e.runSeconds(8, kFrame);
    EXPECT_FALSE(MainScript::isWin(e.world()));
    EventManager::TriggerEvent(e.world(), "SmartBombChange", nullptr, "-1");
    // The event comes between two frames, so the controller can start its wait in the next one at
    // the earliest.
    double gone = e.world().time().time() + kFrame;
    double won = runUntil([&] { return MainScript::isWin(e.world()); });
    ASSERT_GE(won, 0);
    EXPECT_NEAR(won - gone, 5.0, 0.05);
}

TEST_F(MainScriptTest, BadHomingBombParametersChangeNothing) {
    startLevel();
    // A parameter counts only if the whole string is one integer that fits: "1.5" and "2 2" begin
    // with a digit and are still refused, and the long one exceeds an int. The call further down
    // sends no parameter at all.
    for (const char* p : {"abc", "", "1.5", "9999999999999", "2 2"}) {
        SCOPED_TRACE(p);
        EventManager::TriggerEvent(e.world(), "SmartBombChange", nullptr, std::string(p));
        EXPECT_EQ(ms->smartbombCount, 0);
    }
    EventManager::TriggerEvent(e.world(), "SmartBombChange", nullptr);
    EXPECT_EQ(ms->smartbombCount, 0);
    EXPECT_FALSE(ms->isACtiveSmartBomb);
    EXPECT_TRUE(
        e.world().log().contains("SmartBombChange: parameter \"abc\" is not a whole number"));
}

TEST_F(MainScriptTest, RestingSheepWinByTheirTimeOutWhateverTheHeroDoes) {
    struct Case {
        int timeOutMax;
    };
    for (const Case c : {Case{5}, Case{2}}) {
        SCOPED_TRACE(c.timeOutMax);
        build({.balloons = 1, .sheep = 2});
        // Set between build and the first frame so that the controller starts with it. The wait
        // follows this value: 5 gives a win after 5 seconds, 2 after 2.
        ms->timeOutMax = c.timeOutMax;
        e.frame(kFrame);
        EXPECT_EQ(ms->sheeps.size(), 2u);
        // A moving hero would hold the win for up to five seconds on its own. With a limit of 2
        // the win still comes at 2, so the sheep's time-out decides alone.
        hero->setIsMoving(true);
        killBalloon();
        double t0 = runUntilNoBalloon();
        double won = runUntil([&] { return MainScript::isWin(e.world()); });
        ASSERT_GE(won, 0);
        EXPECT_NEAR(won - t0, c.timeOutMax, 0.05);
        EXPECT_TRUE(ms->isSheepTImeOutRunning);
        newRun();
    }
}

TEST_F(MainScriptTest, AMovingSheepLetsTheWinComeAtOnceAndRestingOnesWaitForTheTimeOut) {
    for (float speed : {0.5f, 0.0f}) {
        SCOPED_TRACE(speed);
        build({.balloons = 1, .sheep = 1});
        e.frame(kFrame);
        engine::GameObject* go = e.find("sheep0");
        auto* rb = go->addComponent<engine::Rigidbody2D>();
        // Without gravity the body keeps the speed given here: at 0.5 the win comes at once, at 0
        // it takes five seconds.
        rb->setGravityScale(0);
        rb->setVelocity({speed, 0});
        go->addComponent<Sheep>()->body = rb;
        killBalloon();
        double t0 = runUntilNoBalloon();
        double won = runUntil([&] { return MainScript::isWin(e.world()); });
        ASSERT_GE(won, 0);
        EXPECT_NEAR(won - t0, speed > 0 ? 0.0 : 5.0, 0.05);
        newRun();
    }
}

TEST_F(MainScriptTest, PausingDropsTheSheepTimeOutForTheRestOfTheLevel) {
    startLevel({.balloons = 0, .sheep = 1});
    // Two of the five seconds have passed when the pause comes. Ten more after it bring no win,
    // and the running flag stays true all the same.
    e.runSeconds(2, kFrame);
    pressBack();
    pressBack();
    e.runSeconds(10, kFrame);
    EXPECT_FALSE(MainScript::isWin(e.world()));
    EXPECT_TRUE(ms->isSheepTImeOutRunning);
}

TEST_F(MainScriptTest, BackOpensThePausePanelAndClosesItAgain) {
    startLevel();
    ASSERT_TRUE(musicPlaying());
    pressBack();
    EXPECT_TRUE(panelShown());
    EXPECT_TRUE(MainScript::isPaused(e.world()));
    // Opening the panel stops scaled time and the music as well as setting the flag; the second
    // press has to undo all three.
    EXPECT_EQ(e.world().time().timeScale(), 0.0f);
    EXPECT_FALSE(musicPlaying());
    EXPECT_EQ(ms->menuType, 0);
    EXPECT_TRUE(ms->menuS);

    pressBack();
    EXPECT_FALSE(panelShown());
    EXPECT_FALSE(MainScript::isPaused(e.world()));
    EXPECT_EQ(e.world().time().timeScale(), 1.0f);
    EXPECT_TRUE(musicPlaying());
}

TEST_F(MainScriptTest, BackOnTheFailPanelKeepsItAndTogglesTheTimeScale) {
    startLevel();
    MainScript::isFail(e.world()) = true;  // the hero fell out
    ms->showMenu(2);
    ASSERT_TRUE(panelShown());
    EXPECT_EQ(ms->menuType, 2);

    // The panel stays open through all three presses while the time scale goes to 0, back to 1 and
    // then remains at 1. By the end the menu type has changed from 2 to 0.
    pressBack();
    EXPECT_TRUE(panelShown());
    EXPECT_TRUE(MainScript::isPaused(e.world()));
    EXPECT_EQ(e.world().time().timeScale(), 0.0f);
    pressBack();
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(e.world().time().timeScale(), 1.0f);
    pressBack();
    EXPECT_EQ(e.world().time().timeScale(), 1.0f);
    EXPECT_EQ(ms->menuType, 0);
}

TEST_F(MainScriptTest, BackDoesNothingOnceWonOrWhileAConfirmPopupShows) {
    startLevel({.balloons = 1});
    CommonLib_ToastandDialog::isShowingDialogConfirm(e.world()) = true;
    pressBack();
    EXPECT_FALSE(panelShown());
    EXPECT_FALSE(MainScript::isPaused(e.world()));
    // Lowered again so that only the win can block the back key in the second half.
    CommonLib_ToastandDialog::isShowingDialogConfirm(e.world()) = false;

    // Called directly while a balloon is left, which skips the count and its two-second wait.
    ms->gameWinUI();
    ASSERT_TRUE(MainScript::isWin(e.world()));
    pressBack();
    EXPECT_FALSE(panelShown());
    EXPECT_FALSE(MainScript::isPaused(e.world()));
    EXPECT_EQ(e.world().time().timeScale(), 1.0f);
}

TEST_F(MainScriptTest, ShowMenuOnAWonLevelRelabelsWithoutClosing) {
    startLevel({.balloons = 0});
    // On a won level the panel opens without setting the pause flag, and another call changes the
    // type instead of closing it.
    ms->showMenu(0);
    ASSERT_TRUE(panelShown());
    ms->showMenu(2);
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(ms->menuType, 2);
    EXPECT_TRUE(MainScript::isWin(e.world()));
    EXPECT_FALSE(MainScript::isPaused(e.world()));
}

TEST_F(MainScriptTest, PauseGameSetsThePauseFlagAndPausesTheMusic) {
    startLevel();
    ms->pauseGame(true);
    ms->hideUI();
    EXPECT_TRUE(MainScript::isPaused(e.world()));
    EXPECT_FALSE(musicPlaying());
    EXPECT_FALSE(panelShown());
}

TEST_F(MainScriptTest, ControllerStopsListeningWhenDisabled) {
    startLevel({.balloons = 3});
    ms->setEnabled(false);
    killBalloon();
    EXPECT_EQ(ms->totalBalloon, 3);
    // The kill sent while the controller was disabled is lost, not queued: after the next one the
    // count is 2, not 1.
    ms->setEnabled(true);
    killBalloon();
    EXPECT_EQ(ms->totalBalloon, 2);
}

}  // namespace
}  // namespace game::test
