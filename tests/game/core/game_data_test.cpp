/*
 * Checks the game data that each world holds: its start values, what resetData takes from the
 * scene name and the stored preferences, and the tutorial texts, arrow counts and best scores
 * worked out per level. The tests load a scene first, because the active scene's name supplies the
 * level number and the "UICanvas" object supplies the level's components. The data belongs to the
 * world and not to a scene, so a value set before a load is still there after it. Tests therefore
 * plant odd values and look whether they were kept, cleared or overwritten.
 */
#include "game/core/game_data.hpp"

#include <gtest/gtest.h>

#include "engine/core/debug_log.hpp"
#include "engine/storage/player_prefs.hpp"
#include "game/core/const.hpp"
#include "game/core/localization.hpp"
#include "game/level/main_script.hpp"
#include "game_test_fixture.hpp"

namespace game::test {
namespace {

class GameDataTest : public GameTest {};

TEST_F(GameDataTest, FirstInstanceHasTheStartValues) {
    GameData& gd = GameData::getInstance(e.world());
    EXPECT_EQ(gd.nAnmu, 5);
    EXPECT_EQ(gd.interval, 1);
    EXPECT_EQ(gd.cLevel, 0);
    EXPECT_EQ(gd.gDir, 1);
    EXPECT_FALSE(gd.main);
    EXPECT_EQ(GameData::totalLevel(e.world()), 160);
    EXPECT_EQ(GameData::lastWindow(e.world()), "startSplash");
    // The same object comes back for the same world, so a reference taken once sees later changes.
    // It must not be kept across newRun, which drops the world.
    EXPECT_EQ(&GameData::getInstance(e.world()), &gd);
}

TEST_F(GameDataTest, ResetDataInALevelSceneReadsTheLevelAndTheStoredLists) {
    e.world().prefs().setInt(Const::levelScoreKey(3), 7);
    // Stored lists have the indices 0 to 159, so 159 is the last star entry and shows that the
    // reading goes to the end.
    e.world().prefs().setInt(Const::levelStarKey(159), 2);
    load("level7", R"({"objects":[{"name":"UICanvas","components":[{"type":"MainScript"}]}]})");
    GameData& gd = GameData::getInstance(e.world());
    // Two old entries make the appending visible: 2 + 160 = 162, and the stored star of index 159
    // ends up at index 161, the last one.
    gd.levelStar = {9, 9};
    // One non-zero value goes into all three counters, so the sum of 0 further down needs each of
    // them cleared.
    gd.tutorStep = gd.instantCount = gd.score = 4;
    gd.timeElasped = 30;
    gd.startArrange.emplace_back(&e.find("UICanvas")->transform());

    gd.resetData();
    EXPECT_EQ(gd.cLevel, 7);
    EXPECT_EQ(gd.main.get(), e.find("UICanvas")->getComponent<MainScript>());
    EXPECT_EQ(gd.tutorStep + gd.instantCount + gd.score, 0);
    EXPECT_EQ(gd.timeElasped, 0);
    ASSERT_EQ(gd.levelScore.size(), 160u);
    EXPECT_EQ(gd.levelScore[3], 7);
    ASSERT_EQ(gd.levelStar.size(), 162u);  // appended to, not replaced
    EXPECT_EQ(gd.levelStar.back(), 2);
    EXPECT_TRUE(gd.startArrange.empty());
}

TEST_F(GameDataTest, ResetDataOutsideALevelOnlyClearsTheCounters) {
    // The name ends in a number but does not start with "level", so the 12 set below must survive
    // and not become 2.
    load("show2", R"({"objects":[{"name":"other"}]})");
    GameData& gd = GameData::getInstance(e.world());
    gd.cLevel = 12;
    gd.levelScore = {1};
    gd.levelStar = {2};
    gd.tutorStep = gd.instantCount = gd.score = 4;
    gd.startArrange.emplace_back(&e.find("other")->transform());

    gd.resetData();
    EXPECT_EQ(gd.tutorStep + gd.instantCount + gd.score, 0);
    EXPECT_EQ(gd.cLevel, 12);
    EXPECT_EQ(gd.levelScore, std::vector<int>{1});
    EXPECT_EQ(gd.levelStar, std::vector<int>{2});
    EXPECT_EQ(gd.startArrange.size(), 1u);
    EXPECT_FALSE(gd.main);  // no "UICanvas": left as it was
}

TEST_F(GameDataTest, ASceneNameWithoutANumberKeepsTheLevel) {
    struct Case {
        const char* scene;
        int expected;
    };
    // The part after "level" has to be a number as a whole: "level3b" does not count as 3, and
    // 99999999999 is beyond the largest 32-bit int, 2147483647. In both cases the old level stays.
    for (const Case& c : {Case{"level12", 12}, Case{"levelX", 4}, Case{"level", 4},
                          Case{"level3b", 4}, Case{"level99999999999", 4}}) {
        SCOPED_TRACE(c.scene);
        load(c.scene, R"({"objects":[]})");
        // Set again in each pass, since "level12" leaves 12 behind. The 4 also differs from the 3
        // that a partial reading of "level3b" would give.
        GameData::getInstance(e.world()).cLevel = 4;
        GameData::getInstance(e.world()).resetData();
        EXPECT_EQ(GameData::getInstance(e.world()).cLevel, c.expected);
    }
    EXPECT_TRUE(e.world().log().contains("no level number in scene name \"levelX\""));
}

TEST_F(GameDataTest, TutorTextsComeFromTheLanguageTableForFiveLevels) {
    GameData& gd = GameData::getInstance(e.world());
    EXPECT_EQ(gd.getTutorText(2), "");
    // Looking up a text with no Localization in the world logs a warning, so an empty log shows
    // that level 2 was answered before any lookup.
    EXPECT_TRUE(e.world().log().captured().empty());  // no table looked up

    auto* loc = e.createObject("lang")->addComponent<Localization>();
    loc->languages = {
        std::make_shared<TextAsset>("English", "tutorText1 = Pull back\ntutorText30 = x")};
    EXPECT_EQ(gd.getTutorText(1), "Pull back");
    EXPECT_EQ(gd.getTutorText(18), "tutorText18");  // the table lacks it: the key itself
    EXPECT_EQ(gd.getTutorText(30), "x");
    // A level that is looked up but lacks an entry gives its key, as 18 does. Here no key comes
    // back, so 31 is not looked up at all.
    EXPECT_EQ(gd.getTutorText(31), "");
}

TEST_F(GameDataTest, TheArrowBudgetIsTwiceTheLevelManagersNumber) {
    GameData& gd = GameData::getInstance(e.world());
    load("level2", R"({"objects":[{"name":"UICanvas","components":[{"type":"LevelManager",
        "fields":{"arrowNumber":4}}]}]})");
    // The scene's arrowNumber 4 gives 2 * 4 = 8, which is both returned and stored in nAnmu.
    EXPECT_EQ(gd.getLevelAnum(), 8);
    EXPECT_EQ(gd.nAnmu, 8);

    load("level3", R"({"objects":[{"name":"UICanvas"}]})");
    // Differs from the start value 5 and from the 8 of the scene before, so a 6 can only be the
    // kept count.
    gd.nAnmu = 6;
    EXPECT_EQ(gd.getLevelAnum(), 6);  // no budget in the scene: the count stays
}

TEST_F(GameDataTest, ANewRunStartsFromTheStartValues) {
    GameData::getInstance(e.world()).cLevel = 9;
    GameData::totalLevel(e.world()) = 20;
    GameData::lastWindow(e.world()) = "game";
    newRun();
    EXPECT_EQ(GameData::getInstance(e.world()).cLevel, 0);
    EXPECT_EQ(GameData::totalLevel(e.world()), 160);
    EXPECT_EQ(GameData::lastWindow(e.world()), "startSplash");
}

// The best score: a fixed base and bonus for levels 1 to 22, 595 for every other scene.
TEST_F(GameDataTest, TheBestScoreIsFixedPerLevelUpTo22) {
    struct Case {
        const char* scene;
        int best;
    } cases[] = {
        {"level1", 150}, {"level2", 170}, {"level22", 620}, {"level23", 595}, {"MainMenu", 595}};
    for (const Case& c : cases) {
        load(c.scene, R"({"objects":[]})");
        EXPECT_EQ(GameData::getInstance(e.world()).getBestScore(), c.best) << c.scene;
        // getBestScore also writes its result to bestScoreBase, so this check has to follow the
        // call above.
        EXPECT_EQ(GameData::getInstance(e.world()).bestScoreBase, c.best) << c.scene;
    }
}

}  // namespace
}  // namespace game::test
