/*
 * Loads small menu scenes written as JSON text and checks what the menu's components leave behind:
 * the active scene, stored preferences, GameData fields, played sounds and log lines. The fixture
 * first registers empty target scenes and a lasting music object. Then open() stores levelPassed,
 * loads the menu and runs one frame, in that order, because the panel acts on the stored value in
 * that frame. The tests call the panel's handlers directly instead of simulating input. The hero
 * and scrolling layer tests load scenes of their own.
 */
#include "game/menus/panel_main.hpp"

#include <gtest/gtest.h>

#include "engine/anim/skeleton_animation.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/platform/random.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/storage/player_prefs.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/toggle.hpp"
#include "game/audio/music_script.hpp"
#include "game/core/game_data.hpp"
#include "game/core/game_test_fixture.hpp"
#include "game/core/sevice.hpp"
#include "game/menus/menu_popups.hpp"
#include "game/menus/palalat.hpp"
#include "game/menus/player_main_menu.hpp"
#include "game/menus/ranking.hpp"
#include "game/popups/dialog_rate.hpp"

namespace game::test {
namespace {

using engine::PlayerPrefs;

// A crash the wooden decoration hears.
class WoodEar : public engine::Component {
  public:
    // Static, so a test can read it without finding the object. The count carries over from one
    // scene to the next and has to be zeroed before the frame being measured.
    static inline int crashes = 0;
    void onCrash() { ++crashes; }
};
// WoodEar is local to this test, so the panel can reach onCrash only through the name registered
// here.
ENGINE_COMPONENT(WoodEar) {
    type.op("onCrash", &WoodEar::onCrash);
}

// A main menu with a first map of `firstMap` levels, over the content's own templates.
std::string menuScene(int firstMap) {
    // `firstMap` is spliced in twice, as the end of map 1 and the start of map 2, while the last
    // level stays 40. With 20 the maps run to 20 and from 20 to 40. Both toggles are saved as off,
    // so a toggle that shows on was set by the panel. UICanvas has six children here, a number the
    // popup test counts on.
    return R"({"objects":[
      {"name":"MapManager","components":[{"type":"MapManager","fields":{"Maps":[
        {"id":1,"level_To":)" +
           std::to_string(firstMap) + R"(,"isUnlock":true},
        {"id":2,"level_From":)" +
           std::to_string(firstMap) + R"(,"level_To":40}]}}]},
      {"name":"wood","components":[{"type":"WoodEar"}]},
      {"name":"UICanvas","components":[{"type":"Canvas"}],"children":[
        {"name":"version","components":[{"type":"RectTransform"},{"type":"Text"}]},
        {"name":"ToggleMusic","components":[{"type":"RectTransform"},{"type":"Toggle","fields":{"isOn":false}}]},
        {"name":"ToggleSfx","components":[{"type":"RectTransform"},{"type":"Toggle","fields":{"isOn":false}}]},
        {"name":"btnOther","components":[{"type":"RectTransform"}]},
        {"name":"btnReview","components":[{"type":"RectTransform"}]},
        {"name":"panel","components":[
          {"type":"PanelMain","fields":{"version":{"ref":"UICanvas/version"},
            "toggleMusic":{"ref":"UICanvas/ToggleMusic","component":"Toggle"},
            "toggleSFX":{"ref":"UICanvas/ToggleSfx","component":"Toggle"},
            "maps":{"ref":"MapManager","component":"MapManager"},"wood":{"ref":"wood"}}},
          {"type":"Ranking"}]}]}]})";
}

class PanelMainTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        prepareRun();
    }
    // Kept apart from SetUp because a test that calls newRun() has to repeat it for the new run.
    void prepareRun() {
        // Empty scenes are enough: a change of scene needs a target of that name, and the tests
        // compare only the name of the active one.
        for (const char* n : {"LoadingScene", "LevelMenu", "level1"})
            e.scenes().addScene(n, R"({"objects":[]})");
        // The boot object that music and effects play through, as a run has it.
        musicScript::loaded(e.world()) = true;
        engine::GameObject* music = e.createObject("music");
        music->addComponent<musicScript>();
        // Without this the next load() would destroy the music object along with the old scene.
        e.dontDestroyOnLoad(music);
    }
    // An empty `passed` leaves the key as it is, which is not the same as storing 0. The closing
    // frame lets the menu's start-up work run before the test looks at it.
    void open(std::optional<int> passed, int firstMap = 20) {
        if (passed) e.world().prefs().setInt("levelPassed", *passed);
        load("MainMenu", menuScene(firstMap));
        e.frame();
    }
    // Looked up afresh on each call, since every load of the menu builds a new panel.
    PanelMain* panel() { return e.find("UICanvas/panel")->getComponent<PanelMain>(); }
    std::string scene() { return e.scenes().activeSceneName(); }
    // Matches `clip` anywhere in the logged name and counts from the last clearLog().
    int played(const std::string& clip) {
        int n = 0;
        for (const auto& r : e.system<engine::AudioSystem>()->log())
            n += r.clip.find(clip) != std::string::npos;
        return n;
    }
};

TEST_F(PanelMainTest, AFirstRunBreaksTheWoodAndGoesStraightIntoLevel1) {
    // A missing key, 0 and -9 all have to count as nothing passed, each in a run of its own.
    for (std::optional<int> passed :
         {std::optional<int>{}, std::optional<int>{0}, std::optional<int>{-9}}) {
        newRun();
        prepareRun();
        if (passed) e.world().prefs().setInt("levelPassed", *passed);
        load("MainMenu", menuScene(20));
        // Zeroed between the load and the frame, so the single crash expected below must come from
        // that frame.
        WoodEar::crashes = 0;
        e.frame();
        EXPECT_EQ(WoodEar::crashes, 1);
        EXPECT_EQ(GameData::getInstance(e.world()).cLevel, 0);
        EXPECT_EQ(scene(), "level1");
    }
    // -9 is the last case, so the message belongs to the run that is still current here.
    EXPECT_TRUE(e.world().log().contains("the stored levelPassed is -9, outside 0 to"));
}

TEST_F(PanelMainTest, StartShowsTheVersionPlaysTheMenuMusicAndCapsTheLevel) {
    // 500 lies beyond the 40 levels of the scene: levelPassed keeps the stored number, while
    // cLevel is held to the total, 40.
    open(500);
    EXPECT_EQ(e.find("UICanvas/version")->getComponent<engine::Text>()->text,
              "v" + Sevice::getVetsionName(e.world()));
    EXPECT_EQ(GameManager::getInstance(e.world()).musicName, "bgmusic");
    EXPECT_EQ(GameData::getInstance(e.world()).levelPassed, 500);
    EXPECT_EQ(GameData::getInstance(e.world()).cLevel, GameData::totalLevel(e.world()));
    EXPECT_EQ(GameData::totalLevel(e.world()), 40);
    EXPECT_EQ(scene(), "MainMenu");
}

struct PlayCase {
    int passed, firstMap;
    const char* scene;
    const char* sceneNext;  // nullptr: not written
    bool click;
};

class Play : public PanelMainTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(Play, MoreThanFivePassedOpensTheLevelMenuElseTheNextLevelThroughTheLoadingScreen) {
    const PlayCase& c = GetParam();
    open(c.passed, c.firstMap);
    e.runSeconds(4.1);  // the menu music holds every other sound back for its length
    // Drops what the menu has played so far, so that only a click caused by onPlaygame is counted.
    e.system<engine::AudioSystem>()->clearLog();
    panel()->onPlaygame();
    e.frame();
    EXPECT_EQ(scene(), c.scene);
    if (c.sceneNext)
        EXPECT_EQ(e.world().prefs().getString("sceneNext"), c.sceneNext);
    else
        EXPECT_FALSE(e.world().prefs().hasKey("sceneNext"));
    EXPECT_EQ(played("click"), c.click ? 1 : 0);
}

// With 5 passed of a first map of 20, Play goes to level6 by way of LoadingScene; 6 is over the
// limit and opens LevelMenu directly, with no click and no sceneNext. With 4 of 4 or 5 of 3 the
// first map is finished, so LoadingScene is given LevelMenu as its next scene instead of a level.
INSTANTIATE_TEST_SUITE_P(Progress, Play,
                         ::testing::Values(PlayCase{5, 20, "LoadingScene", "level6", true},
                                           PlayCase{1, 20, "LoadingScene", "level2", true},
                                           PlayCase{6, 20, "LevelMenu", nullptr, false},
                                           PlayCase{4, 4, "LoadingScene", "LevelMenu", true},
                                           PlayCase{5, 3, "LoadingScene", "LevelMenu", true}));

// Every return to the menu builds a copy of the catalogue that removes itself; Play must go on
// through the catalogue that survives, the second time as the first.
TEST_F(PanelMainTest, PlayAfterAReturnToTheMenuContinuesThroughTheSurvivingCatalogue) {
    for (int visit = 0; visit < 3; ++visit) {
        SCOPED_TRACE(visit);
        open(2);
        ASSERT_NE(MapManager::instance(e.world()).get(), nullptr);
        panel()->onPlaygame();
        e.frame();
        EXPECT_EQ(e.world().prefs().getString("sceneNext"), "level3");
        EXPECT_FALSE(e.world().log().contains("no map catalogue"));
    }
}

// The toggles show the stored mute flags when the menu opens, whatever the scene data says.
TEST_F(PanelMainTest, TheTogglesShowTheStoredMuteFlags) {
    for (auto [sound, sfx] : {std::pair{1, 0}, {0, 1}, {1, 1}, {0, 0}}) {
        e.world().prefs().setInt("sound", sound);
        e.world().prefs().setInt("sfx", sfx);
        open(3);
        EXPECT_EQ(e.find("UICanvas/ToggleMusic")->getComponent<engine::Toggle>()->isOn(),
                  sound == 1);
        EXPECT_EQ(e.find("UICanvas/ToggleSfx")->getComponent<engine::Toggle>()->isOn(), sfx == 1);
        // The default of -1 tells a stored 0 from a missing key.
        EXPECT_EQ(e.world().prefs().getInt("sound", -1), sound) << "showing them is no change";
    }
}

TEST_F(PanelMainTest, TogglesStoreTheMuteFlagsAndOnlyTheReviewButtonOpensTheRatePopup) {
    open(3);
    auto* music = e.find("UICanvas/ToggleMusic")->getComponent<engine::Toggle>();
    auto* sfx = e.find("UICanvas/ToggleSfx")->getComponent<engine::Toggle>();
    // Changes the state without calling listeners, so the OnToggle call below is the only one and
    // reads the new state from the toggle.
    music->setIsOnWithoutNotify(true);
    panel()->OnToggle(music);
    EXPECT_EQ(e.world().prefs().getInt("sound", -1), 1);
    EXPECT_EQ(GameData::getInstance(e.world()).isSoundOn, 1);
    music->setIsOnWithoutNotify(false);
    panel()->OnToggle(music);
    EXPECT_EQ(e.world().prefs().getInt("sound", -1), 0);
    EXPECT_EQ(GameManager::getInstance(e.world()).musicName, "bgmusic");
    sfx->setIsOnWithoutNotify(true);
    panel()->OnToggle(sfx);
    EXPECT_EQ(e.world().prefs().getInt("sfx", -1), 1);
    EXPECT_EQ(GameData::getInstance(e.world()).isSfxOn, 1);

    panel()->OnClick(e.find("UICanvas/btnOther"));
    panel()->OnClick(nullptr);
    // Six is the number of children menuScene gives UICanvas; the popup would be a seventh, as it
    // is created under the canvas.
    EXPECT_EQ(e.find("UICanvas")->transform().childCount(), 6) << "no popup";
    panel()->OnClick(e.find("UICanvas/btnReview"));
    EXPECT_NE(e.find("UICanvas/DialogRate(Clone)"), nullptr);
}

TEST_F(PanelMainTest, TheRankListOpensThroughItsSlot) {
    open(3);
    auto* ranking = e.find("UICanvas/panel")->getComponent<Ranking>();
    // Emptied explicitly, so the first half does not depend on whether something has already
    // filled the slot.
    MenuPopups::showRankList(e.world()) = nullptr;
    ranking->onShowRanking();
    EXPECT_TRUE(e.world().log().contains("the rank list is not available"));
    int asked = 0;
    // `asked` starts at 0, so the -1 checked below can only come from the call. The lambda holds a
    // reference to this local and must not be called after the test ends.
    MenuPopups::showRankList(e.world()) = [&asked](engine::World&, int levels) { asked = levels; };
    ranking->onShowRanking();
    EXPECT_EQ(asked, -1);
}

TEST_F(PanelMainTest, TheMenuHeroChangesItsLookEveryThreeSeconds) {
    load("MainMenu", R"({"objects":[{"name":"hero","components":[
      {"type":"SkeletonAnimation","fields":{"skeletonData":{"asset":"skeletons/hero_menu"}}},
      {"type":"PlayerMainMenu","fields":{"skeleton":{"ref":"hero","component":"SkeletonAnimation"}}}]}]})");
    auto* hero = e.find("hero")->getComponent<PlayerMainMenu>();
    // One value for each change: 2 gives IDLE, 0 gives LAUGH and 1 gives sad2, drawn twice.
    e.world().service<engine::Random>().script({2, 0, 1, 1});
    std::vector<std::pair<int, std::string>> changes;
    int due = hero->time;
    for (int f = 0; f < 60 * 13; ++f) {
        e.frame();
        // A change is recognised by `time` moving on, not by the skin, because the fourth change
        // picks the same skin as the third and would go unseen.
        if (hero->time != due) {
            due = hero->time;
            changes.emplace_back(due, hero->skeleton->skin());
        }
    }
    ASSERT_GE(changes.size(), 4u);
    EXPECT_EQ(changes[0], (std::pair<int, std::string>{6, "IDLE"}));
    EXPECT_EQ(changes[1], (std::pair<int, std::string>{9, "LAUGH"}));
    EXPECT_EQ(changes[2], (std::pair<int, std::string>{12, "sad2"}));
    EXPECT_EQ(changes[3], (std::pair<int, std::string>{15, "sad2"})) << "the same skin twice";
}

TEST_F(PanelMainTest, ALayerScrollsAndWrapsOnceItLeavesTheView) {
    load("MainMenu", R"({"objects":[
      {"name":"Main Camera","tag":"MainCamera","components":[{"type":"Camera","fields":{"orthographicSize":2}}]},
      {"name":"layer","components":[{"type":"SpriteRenderer","fields":{"size":[2,1]}},
        {"type":"Palalat","fields":{"speedStatic":-1,"deltaPalalat":20}}]}]})");
    auto* layer = e.find("layer")->getComponent<Palalat>();
    // Half the view's width plus half the sprite's: 2 * 1280 / 720 + 2 / 2, about 4.56.
    const float delta = 2.0f * 1280 / 720 + 1;
    EXPECT_NEAR(layer->delta, delta, 1e-4);
    e.runSeconds(1);
    EXPECT_NEAR(layer->transform().localPosition().x, -1, 0.05);
    // In total 4.66 seconds at -1 a second bring the layer to about -4.66, just past -4.56. Adding
    // deltaPalalat, 20, puts it near 15.34, over the bound of 15.24.
    e.runSeconds(delta - 1 + 0.1);
    EXPECT_GT(layer->transform().localPosition().x, 20 - delta - 0.2f) << "jumped right";
}

}  // namespace
}  // namespace game::test
