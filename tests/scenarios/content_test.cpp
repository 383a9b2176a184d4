/*
 * Loads the shipped JSON content through a real Engine and checks the data itself: scenes and
 * templates must build without logged data errors, tags must come from a fixed set, and the level
 * files must fit the map catalogue. A test that loads several scenes builds a new Engine for each,
 * so nothing carries over from one scene to the next. The catalogue is obtained by loading
 * MainMenu and asking for that world's MapManager, whose maps give the level ranges, the prices
 * and the open flags. A map's range leaves out level_From and takes in level_To, a convention the
 * loops and sums here depend on.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/core/contact_tags.hpp"
#include "scenarios/catalogue.hpp"

using namespace engine;

namespace {

std::vector<std::string> templatePaths() {
    std::vector<std::string> paths;
    std::filesystem::path root = std::string(CONTENT_DIR) + "/templates";
    // Iterating a folder that does not exist would throw, so a missing root gives an empty list
    // instead.
    if (!std::filesystem::exists(root)) return paths;
    for (auto& e : std::filesystem::recursive_directory_iterator(root))
        if (e.path().extension() == ".json") {
            // Joining the parent folder to the stem drops ".json" but keeps subfolders, so
            // "props/box.json" becomes "props/box", the form templates().load takes. A file
            // directly under the root has an empty parent and yields just its stem.
            auto rel = std::filesystem::relative(e.path(), root);
            paths.push_back((rel.parent_path() / rel.stem()).string());
        }
    // Directory iteration has no defined order; sorting makes runs visit the templates, and report
    // failures, in the same sequence.
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Every scene in the content builds without a single data error and runs a second of frames.
TEST(Content, EverySceneLoadsCleanlyAndRuns) {
    for (const auto& name : app_test::sceneNames()) {
        Engine engine;
        // Capture has to begin before the load, or messages logged while the scene is being built
        // would be missed.
        engine.world().log().startCapture();
        ASSERT_TRUE(engine.scenes().loadNow(name)) << name;
        EXPECT_EQ(engine.scenes().lastLoadErrors(), 0) << name;
        // The log is searched after this second of frames, so it covers what scripts report once
        // running as well as what the load reports.
        engine.runSeconds(1);
        for (const auto& line : engine.world().log().captured()) {
            EXPECT_EQ(line.find("scene data error"), std::string::npos) << name << ": " << line;
            EXPECT_EQ(line.find("is needed in the scene"), std::string::npos)
                << name << ": " << line;
        }
        engine.world().log().stopCapture();
    }
}

// Recurses through objects and arrays to any depth, adding each string found under a "tag" key. A
// "tag" whose value is not a string is not collected but is still descended into. The set drops
// repeats, so a tag used many times in a file is reported once for that file.
void collectTags(const nlohmann::json& j, std::set<std::string>& tags) {
    if (j.is_object()) {
        for (auto& [k, v] : j.items()) {
            if (k == "tag" && v.is_string()) tags.insert(v.get<std::string>());
            collectTags(v, tags);
        }
    } else if (j.is_array()) {
        for (auto& v : j) collectTags(v, tags);
    }
}

// A tag the game does not test for is a typo: "wood" is not "Wooden" to the game.
TEST(Content, EveryTagIsOneTheGameKnows) {
    using game::ContactTags;
    // Apart from the fragment tag handled below, membership is by exact, case-sensitive text. A
    // new tag in the content fails here until it is added to this list.
    const std::set<std::string> known = {"MainCamera",
                                         "Player",
                                         ContactTags::arrow,
                                         ContactTags::bowArrow,
                                         ContactTags::heavyhammer,
                                         ContactTags::enemy,
                                         ContactTags::sheep,
                                         ContactTags::fire,
                                         ContactTags::ufo,
                                         ContactTags::bomb,
                                         ContactTags::pieceSlice,
                                         ContactTags::ball,
                                         ContactTags::saw,
                                         ContactTags::blade,
                                         ContactTags::ground,
                                         ContactTags::stone,
                                         ContactTags::metal,
                                         ContactTags::wooden,
                                         ContactTags::glass,
                                         ContactTags::barHinge};
    for (auto& e : std::filesystem::recursive_directory_iterator(CONTENT_DIR)) {
        if (e.path().extension() != ".json") continue;
        std::set<std::string> tags;
        // The arguments turn parse exceptions off and let comments in the JSON be skipped. Text
        // that does not parse gives a discarded value, which is neither object nor array, so it
        // contributes no tags.
        collectTags(nlohmann::json::parse(std::ifstream(e.path()), nullptr, false, true), tags);
        // The fragment tag is looked for as a substring, so a tag may carry more text around it;
        // other tags must equal a known one.
        for (const auto& t : tags)
            EXPECT_TRUE(known.count(t) || t.find(ContactTags::effectFragment) != std::string::npos)
                << e.path() << ": tag \"" << t << "\"";
    }
}

TEST(Content, EveryTemplateLoads) {
    // One Engine serves all templates here, unlike the scene tests; the path in each message tells
    // which template failed.
    Engine engine;
    for (const auto& path : templatePaths()) {
        engine.world().log().startCapture();
        EXPECT_NE(engine.templates().load(path), nullptr) << path;
        for (const auto& line : engine.world().log().captured())
            EXPECT_EQ(line.find("scene data error"), std::string::npos) << path << ": " << line;
        engine.world().log().stopCapture();
    }
}

// The map catalogue (read from the main menu, as the game reads it) and the level files agree:
// every catalogued level is there and is a level, and no level file lies outside the maps.
TEST(Content, CatalogueAndLevelFilesAgree) {
    std::set<int> catalogued = app_test::cataloguedLevels();
    // With an empty set the loop below would pass without checking a single level.
    ASSERT_FALSE(catalogued.empty());
    for (int n : catalogued) {
        std::string name = "level" + std::to_string(n);
        Engine level;
        // Asking hasScene first separates a level that is absent from one that is there but fails
        // to load.
        ASSERT_TRUE(level.scenes().hasScene(name)) << name << " is catalogued but missing";
        level.world().log().startCapture();
        ASSERT_TRUE(level.scenes().loadNow(name)) << name;
        EXPECT_EQ(level.scenes().lastLoadErrors(), 0) << name;
        level.world().log().stopCapture();
        // These two lines are what makes a scene a level for this test: an object named "hero" and
        // at least one object tagged "enemy".
        EXPECT_TRUE(level.find("hero")) << name;
        EXPECT_FALSE(level.findGameObjectsWithTag("enemy").empty()) << name << " has no balloon";
    }
    for (const auto& name : app_test::sceneNames()) {
        int n = 0;
        // sscanf returns 1 when a number follows the lowercase prefix: "level12" sets n to 12,
        // while "MainMenu" and "LevelMenu" do not match and are skipped.
        if (std::sscanf(name.c_str(), "level%d", &n) != 1) continue;
        EXPECT_TRUE(catalogued.count(n)) << name << " is in no map of the catalogue";
    }
}

// Opening a map spends its price from the star balance, so the prices must leave every map
// within reach: a player who earns two stars a level on the maps before a map can open it.
TEST(Content, EveryMapCanBeOpenedWithTwoStarsALevelBeforeIt) {
    Engine menu;
    ASSERT_TRUE(menu.scenes().loadNow("MainMenu"));
    game::MapManager* catalogue = game::MapManager::instance(menu.world()).get();
    ASSERT_TRUE(catalogue);
    // Both totals run over the whole catalogue in order, because stars spent on one map are gone
    // for the next. If two maps of ten levels come first, 40 stars are earned by the third, and
    // the second and third prices together must not exceed 40.
    int earned = 0, spent = 0;
    for (const auto& m : catalogue->Maps) {
        // A map that is still coming adds neither a price nor stars.
        if (m.isComing()) continue;
        if (m.isUnlock) {
            // Nothing earned yet means no map with levels came before, so an open map further down
            // the catalogue fails.
            EXPECT_EQ(earned, 0) << m.name << " is open from the start but is not the first map";
        } else {
            spent += m.starNeedUnlock;
            EXPECT_LE(spent, earned) << m.name << ": the maps before it give " << earned
                                     << " stars at two a level, and opening it brings the "
                                        "prices paid to "
                                     << spent;
        }
        // Added after the price check, so a map's own levels never help to pay for it. As
        // level_From is left out, a range of 0 to 10 is ten levels and adds 20.
        earned += 2 * (m.level_To - m.level_From);
    }
}

// Each map has its own look, shared by all its levels: the sky and the ground's picture. The look
// is all that differs: the ground stands where it stood and is as large, so every map plays alike.
TEST(Content, EachMapHasItsOwnSkyAndGroundAndTheSameGroundBody) {
    struct Map {
        std::string name;
        int from, to;
    };
    std::vector<Map> maps;
    {
        // The menu's Engine lives in this inner block only; the names and ranges are copied out,
        // so nothing points into its world once it ends.
        Engine menu;
        ASSERT_TRUE(menu.scenes().loadNow("MainMenu"));
        game::MapManager* catalogue = game::MapManager::instance(menu.world()).get();
        ASSERT_TRUE(catalogue);
        for (const auto& m : catalogue->Maps)
            if (!m.isComing()) maps.push_back({m.name, m.level_From, m.level_To});
    }
    ASSERT_GE(maps.size(), 2u);
    // Holds plain values and the sprite's name, not pointers, since the Engine a look is read from
    // ends with its turn of the loop.
    struct Look {
        Color sky;
        std::string ground;
        Vec3 groundAt;
        Vec2 groundSize;
    };
    std::vector<Look> looks;
    for (const Map& map : maps) {
        // The map's first level sets the look, and its later levels are compared with it. It stays
        // empty if the range holds no level, which the assertion after the loop catches.
        std::optional<Look> first;
        for (int n = map.from + 1; n <= map.to; ++n) {
            std::string name = "level" + std::to_string(n);
            Engine level;
            ASSERT_TRUE(level.scenes().loadNow(name)) << name;
            GameObject* cam = level.find("gameCamera");
            GameObject* ground = level.find("ground");
            ASSERT_TRUE(cam && cam->getComponent<Camera>()) << name;
            // The components are checked before the look is built, because building it
            // dereferences them.
            ASSERT_TRUE(ground && ground->getComponent<SpriteRenderer>() &&
                        ground->getComponent<SpriteRenderer>()->sprite &&
                        ground->getComponent<BoxCollider2D>())
                << name;
            Look look{cam->getComponent<Camera>()->backgroundColor,
                      ground->getComponent<SpriteRenderer>()->sprite->name(),
                      ground->transform().position(),
                      ground->getComponent<BoxCollider2D>()->size()};
            if (!first) {
                first = look;
                continue;
            }
            EXPECT_EQ(look.sky, first->sky) << name << " has another sky than its map " << map.name;
            EXPECT_EQ(look.ground, first->ground) << name << " in " << map.name;
        }
        ASSERT_TRUE(first) << map.name << " has no levels";
        // One look is pushed per map, so looks[i] belongs to maps[i]. Comparing each map with
        // those before it covers every pair: the third is held against the first and second.
        for (std::size_t i = 0; i < looks.size(); ++i) {
            EXPECT_FALSE(looks[i].sky == first->sky)
                << map.name << " has the sky of " << maps[i].name;
            EXPECT_NE(looks[i].ground, first->ground)
                << map.name << " has the ground of " << maps[i].name;
            EXPECT_EQ(looks[i].groundAt, first->groundAt) << map.name << " moves the ground";
            EXPECT_EQ(looks[i].groundSize, first->groundSize) << map.name << " resizes the ground";
        }
        looks.push_back(*first);
    }
}

}  // namespace
