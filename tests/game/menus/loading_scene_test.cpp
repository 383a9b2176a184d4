/*
 * Runs the loading screen inside a simulated engine and follows it from the stored `sceneNext`
 * name to the scene that becomes active. `loadingScene` builds the screen as JSON, and the tests
 * set preferences, load it, advance the clock and then read the caption, the broken decorations
 * and the active scene. Preferences go in before `load`, and time scale or scripted random draws
 * go in after it but before the clock passes the moment they affect.
 */
#include "game/menus/loading_scene.hpp"

#include <gtest/gtest.h>

#include <string>

#include "../core/game_test_fixture.hpp"
#include "engine/platform/random.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/storage/player_prefs.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/text.hpp"

namespace game::test {
namespace {

// The loading screen with five decorations, of which `unset` (1 to 5, 0 for none) is left out.
std::string loadingScene(int unset = 0) {
    std::string decos, items;
    for (int i = 1; i <= 5; ++i) {
        std::string n = std::to_string(i);
        decos += std::string(i > 1 ? "," : "") + R"({"name": "deco)" + n +
                 R"(", "components": [
                   {"type": "SpriteRenderer", "fields": {"size": [1, 0.3]}},
                   {"type": "BoxCollider2D", "fields": {"size": [1, 0.3]}},
                   {"type": "Sliceable"}, {"type": "GlassItem"}]})";
        // Leaving out an item drops only its reference; the decoration object stays in the scene.
        // The comma depends on `items` being empty rather than on `i`, since with `unset` 1 the
        // first entry is `item2` and must have no comma before it.
        if (i != unset)
            items += std::string(items.empty() ? "" : ",") + R"("item)" + n +
                     R"(": {"ref": "decos/deco)" + n + R"(", "component": "GlassItem"})";
    }
    // The fixed comma before `loadingTxt` needs at least one item ahead of it, which holds because
    // `unset` removes at most one of five.
    return R"({"objects": [{"name": "decos", "children": [)" + decos + R"(]},
        {"name": "caption", "components": [{"type": "Text"}]},
        {"name": "LoadingScene", "components": [{"type": "LoadingScene", "fields": {)" +
           items + R"(, "loadingTxt": {"ref": "caption"}}}]}]})";
}

class LoadingSceneTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // Destinations must be registered for the switch to succeed; one placeholder object each
        // is enough, as only the active scene's name is read.
        for (const char* name : {"MainMenu", "LevelMenu", "level4"})
            e.scenes().addScene(name, R"({"objects": [{"name": "there"}]})");
    }
    std::string caption() { return e.find("caption")->getComponent<engine::Text>()->text; }
    // A broken decoration is replaced by its pieces.
    int crashes(int i) {
        // The first piece carries the decoration's name plus " (1)", so finding it under `decos`
        // means the decoration broke. An int lets `totalCrashes` add the results.
        return e.find("decos/deco" + std::to_string(i) + " (1)") != nullptr ? 1 : 0;
    }
    int totalCrashes() {
        int n = 0;
        for (int i = 1; i <= 5; ++i) n += crashes(i);
        return n;
    }
};

TEST_F(LoadingSceneTest, WithoutAStoredSceneItLoadsTheMainMenu) {
    load("LoadingScene", loadingScene());
    e.frame();
    EXPECT_EQ(caption(), "MainMenu Loading");
    e.runSeconds(1.6);
    EXPECT_EQ(e.scenes().activeSceneName(), "MainMenu");
}

TEST_F(LoadingSceneTest, ShowsTheRawNameAndStartsTheLoadAfterOneAndAHalfSeconds) {
    e.world().prefs().setString("sceneNext", "LevelMenu");
    load("LoadingScene", loadingScene());
    e.frame();
    EXPECT_EQ(caption(), "LevelMenu Loading");
    // The steps stop just either side of each deadline: 0.45 and 0.55 s around the break, then
    // 1.45 and 1.55 s around the load.
    e.runSeconds(0.45);
    EXPECT_EQ(totalCrashes(), 0);
    e.runSeconds(0.1);
    EXPECT_EQ(totalCrashes(), 1) << "one decoration breaks at 0.5 s";
    e.runSeconds(0.9);
    EXPECT_EQ(e.scenes().activeSceneName(), "LoadingScene");
    e.runSeconds(0.1);
    EXPECT_EQ(e.scenes().activeSceneName(), "LevelMenu");
    EXPECT_EQ(e.world().prefs().getString("sceneNext"), "LevelMenu") << "never cleared";
}

TEST_F(LoadingSceneTest, EachDrawBreaksItsOwnDecorationOnlyWhenSet) {
    for (int draw = 0; draw < 5; ++draw) {
        // Draw 2, for example, picks `item3`: with `unset` 0 only `deco3` breaks, while with
        // `unset` 3 nothing breaks, so no other decoration stands in.
        for (int unset : {0, draw + 1}) {
            SCOPED_TRACE("draw " + std::to_string(draw) + ", unset " + std::to_string(unset));
            e.world().prefs().setString("sceneNext", "level4");
            load("LoadingScene", loadingScene(unset));
            e.world().service<engine::Random>().script({static_cast<double>(draw)});
            // Past the break at 0.5 s but short of the load at 1.5 s, so the decorations can still
            // be looked up.
            e.runSeconds(0.6);
            for (int i = 1; i <= 5; ++i)
                EXPECT_EQ(crashes(i), (i == draw + 1 && unset == 0) ? 1 : 0) << "item" << i;
        }
    }
}

TEST_F(LoadingSceneTest, StandsStillWhileTheTimeScaleIsZero) {
    load("LoadingScene", loadingScene());
    e.frame();
    e.world().time().setTimeScale(0);
    // Far longer than the whole sequence takes. After the scale returns to 1, the break and the
    // load still need their full delays.
    e.runSeconds(5);
    EXPECT_EQ(totalCrashes(), 0);
    EXPECT_EQ(e.scenes().activeSceneName(), "LoadingScene");
    e.world().time().setTimeScale(1);
    e.runSeconds(0.6);
    EXPECT_EQ(totalCrashes(), 1);
    e.runSeconds(1.0);
    EXPECT_EQ(e.scenes().activeSceneName(), "MainMenu");
}

TEST_F(LoadingSceneTest, AStoredNameThatIsNoSceneLeavesTheScreenUp) {
    e.world().prefs().setString("sceneNext", "level999");
    load("LoadingScene", loadingScene());
    e.runSeconds(3);
    EXPECT_EQ(caption(), "level999 Loading");
    EXPECT_EQ(e.scenes().activeSceneName(), "LoadingScene");
    EXPECT_TRUE(e.world().log().contains("level999"));
}

// The other spellings the game loads reach their scenes.
TEST_F(LoadingSceneTest, SceneNamesMatchWithoutRegardToCase) {
    e.scenes().addScene("level1", R"({"objects": []})");
    for (auto [asked, found] : {std::pair{"Level1", "level1"}, std::pair{"mainMenu", "MainMenu"},
                                std::pair{"levelMenu", "LevelMenu"}}) {
        e.world().prefs().setString("sceneNext", asked);
        load("LoadingScene", loadingScene());
        e.runSeconds(1.6);
        // `found` is the registered spelling, so the active name must come from the scene list and
        // not from the stored text.
        EXPECT_EQ(e.scenes().activeSceneName(), found) << asked;
    }
}

}  // namespace
}  // namespace game::test
