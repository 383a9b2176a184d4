/*
 * Checks the catalogue of maps that the "MainMenu" scene carries as data of its MapManager.
 * Loading that scene registers the manager as the world's instance and sets the world's total
 * number of levels from the last real map in the list. The tests pass catalogue JSON through
 * menuWith and then look at the instance, the total and the log. The later ones cover an entry's
 * defaults, finding the map of a level, and the first manager outliving its scene while copies
 * from later loads are destroyed.
 */
#include "game/core/map_manager.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/debug_log.hpp"
#include "game/core/game_data.hpp"
#include "game_test_fixture.hpp"

namespace game::test {
namespace {

// A "MainMenu" holding only the catalogue with the given entries.
std::string menuWith(const std::string& maps) {
    // The text goes in as raw JSON, so it has to be a complete array. The closing "}}]}]}" ends,
    // in order, the fields, the component, the component list, the object, the object list and the
    // scene.
    return R"({"objects": [{"name": "MapManager", "components": [{"type": "MapManager",
              "fields": {"Maps": )" +
           maps + "}}]}]}";
}

struct CatalogueCase {
    // Also becomes the test's name, so it must be unique among the cases, even after the other
    // characters are replaced.
    const char* what;
    const char* maps;
    int totalLevel;
};

// Each case runs in a fresh fixture, so the total is back at 160 before its scene loads.
class MapCatalogue : public GameTest, public ::testing::WithParamInterface<CatalogueCase> {};

TEST_P(MapCatalogue, SetsTheNumberOfLevelsFromTheLastRealMap) {
    load("MainMenu", menuWith(GetParam().maps));
    EXPECT_EQ(GameData::totalLevel(e.world()), GetParam().totalLevel);
    EXPECT_TRUE(e.world().log().contains("totalLevel " + std::to_string(GetParam().totalLevel)));
    EXPECT_EQ(MapManager::instance(e.world()).get(), e.findObjectOfType<MapManager>());
}

// The expected total is level_To of the last entry not named "Comming", spelled exactly so. With
// 20, a placeholder of 99 and then 45, the result is 45; with 40 and then 30 it is 30. A list
// without a real map leaves the start value 160.
INSTANTIATE_TEST_SUITE_P(
    Catalogues, MapCatalogue,
    ::testing::Values(
        CatalogueCase{"two maps then coming soon",
                      R"([{"id": 1, "level_From": 0, "level_To": 20},
                          {"id": 2, "level_From": 20, "level_To": 40},
                          {"id": 3, "name": "Comming"}])",
                      40},
        CatalogueCase{"the last wins, not the largest",
                      R"([{"name": "Map", "level_To": 40}, {"name": "Map", "level_To": 30}])", 30},
        CatalogueCase{"coming soon between two maps",
                      R"([{"level_To": 20}, {"name": "Comming", "level_To": 99},
                          {"level_From": 20, "level_To": 45}])",
                      45},
        CatalogueCase{"the placeholder's name is matched with its case",
                      R"([{"level_To": 20}, {"name": "comming", "level_To": 25}])", 25},
        CatalogueCase{"only coming soon", R"([{"name": "Comming", "level_To": 10}])", 160},
        CatalogueCase{"empty", "[]", 160}),
    [](const auto& info) {
        std::string n = info.param.what;
        // GoogleTest takes only letters, digits and underscores in these names: "two maps then
        // coming soon" becomes "two_maps_then_coming_soon". The cast is needed because isalnum is
        // undefined for a negative char.
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

using MapManagerTest = GameTest;

TEST_F(MapManagerTest, ReadsEveryFieldOfAnEntryWithItsDefaults) {
    // Registered before the load, because the entry's bg names this template and is resolved while
    // the scene is built.
    e.templates().addTemplate("maps/forest", R"({"name": "forestBg"})");
    load("MainMenu", menuWith(R"([{"id": 7, "name": "Forest", "level_From": 10, "level_To": 20,
                                   "starNeedUnlock": 30, "isUnlock": true,
                                   "bg": {"template": "maps/forest"}}, {}])"));
    const auto& maps = MapManager::instance(e.world())->Maps;
    ASSERT_EQ(maps.size(), 2u);
    EXPECT_EQ(maps[0].id, 7);
    EXPECT_EQ(maps[0].name, "Forest");
    EXPECT_EQ(maps[0].level_From, 10);
    EXPECT_EQ(maps[0].level_To, 20);
    EXPECT_EQ(maps[0].starNeedUnlock, 30);
    EXPECT_TRUE(maps[0].isUnlock);
    ASSERT_TRUE(maps[0].bg);
    EXPECT_EQ(maps[0].bg->name(), "forestBg");
    // An entry without a name is called "Map" and not the placeholder's name, so it counts as a
    // real map.
    EXPECT_EQ(maps[1].name, "Map");
    EXPECT_EQ(maps[1].id, 0);
    EXPECT_FALSE(maps[1].isUnlock);
    EXPECT_FALSE(maps[1].bg);
}

TEST_F(MapManagerTest, FindsTheMapHoldingALevel) {
    load("MainMenu", menuWith(R"([{"level_From": 0, "level_To": 10},
                                   {"level_From": 10, "level_To": 20}])"));
    const MapManager& m = *MapManager::instance(e.world());
    // A map holds the levels above level_From up to and including level_To. So 10 belongs to the
    // first map and 11 to the second, neighbours can share the border number without overlapping,
    // and 0 and 21 belong to none.
    EXPECT_EQ(m.mapIndexOf(0), -1);
    EXPECT_EQ(m.mapIndexOf(1), 0);
    EXPECT_EQ(m.mapIndexOf(10), 0);
    EXPECT_EQ(m.mapIndexOf(11), 1);
    EXPECT_EQ(m.mapIndexOf(21), -1);
}

TEST_F(MapManagerTest, ASecondMainMenuDestroysItsCopyAndTheFirstLivesOn) {
    e.scenes().addScene("MainMenu", menuWith(R"([{"id": 1, "level_To": 20},
                                                  {"id": 2, "level_From": 20, "level_To": 40}])"));
    e.scenes().addScene("LevelMenu", R"({"objects": [{"name": "menu"}]})");
    ASSERT_TRUE(e.scenes().loadNow("MainMenu"));
    MapManager* first = MapManager::instance(e.world()).get();
    ASSERT_NE(first, nullptr);
    // The scene data leaves this false, so finding it true later proves that the first manager
    // survived and was not rebuilt.
    first->Maps[1].isUnlock = true;  // as the level menu leaves it after an unlock

    e.scenes().loadScene("LevelMenu");
    e.frame();
    EXPECT_EQ(MapManager::instance(e.world()).get(), first) << "the catalogue outlives its scene";

    // Written with a small m: the scene is found regardless of case, and the active name is the
    // one it was registered under.
    e.scenes().loadScene("mainMenu");
    e.frame();
    EXPECT_EQ(e.scenes().activeSceneName(), "MainMenu");
    EXPECT_EQ(MapManager::instance(e.world()).get(), first);
    // The reloaded scene brought its own MapManager, which gave way to the one already registered.
    EXPECT_EQ(e.findObjectsOfType<MapManager>().size(), 1u);
    EXPECT_TRUE(first->Maps[1].isUnlock);
    // A few more frames make sure that no delayed destruction takes the surviving manager too.
    e.runFrames(3);
    EXPECT_EQ(e.findObjectsOfType<MapManager>().size(), 1u);
}

TEST_F(MapManagerTest, BadEntriesAreReportedAndSkipped) {
    // Registered and loaded by hand, because the fixture's load fails the test on any load error,
    // and errors are expected here.
    e.scenes().addScene("MainMenu", menuWith(R"([{"level_To": "twenty", "colour": 3}, 5,
                                                  {"level_To": 12}])"));
    ASSERT_TRUE(e.scenes().loadNow("MainMenu"));
    EXPECT_GT(e.scenes().lastLoadErrors(), 0);
    EXPECT_TRUE(e.world().log().contains("colour"));
    ASSERT_TRUE(MapManager::instance(e.world()));
    // The last entry is good and sets the total, so errors in the entries before it do not stop
    // the rest of the list.
    EXPECT_EQ(GameData::totalLevel(e.world()), 12);
}

}  // namespace
}  // namespace game::test
