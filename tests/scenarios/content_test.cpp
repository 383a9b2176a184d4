#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "game/core/contact_tags.hpp"
#include "scenarios/catalogue.hpp"

using namespace engine;

namespace {

std::vector<std::string> templatePaths() {
    std::vector<std::string> paths;
    std::filesystem::path root = std::string(CONTENT_DIR) + "/templates";
    if (!std::filesystem::exists(root)) return paths;
    for (auto& e : std::filesystem::recursive_directory_iterator(root))
        if (e.path().extension() == ".json") {
            auto rel = std::filesystem::relative(e.path(), root);
            paths.push_back((rel.parent_path() / rel.stem()).string());
        }
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Every scene in the content builds without a single data error and runs a second of frames.
TEST(Content, EverySceneLoadsCleanlyAndRuns) {
    for (const auto& name : app_test::sceneNames()) {
        Engine engine;
        DebugLog::startCapture();
        ASSERT_TRUE(engine.scenes().loadNow(name)) << name;
        EXPECT_EQ(engine.scenes().lastLoadErrors(), 0) << name;
        engine.runSeconds(1);
        for (const auto& line : DebugLog::captured()) {
            EXPECT_EQ(line.find("scene data error"), std::string::npos) << name << ": " << line;
            EXPECT_EQ(line.find("is needed in the scene"), std::string::npos)
                << name << ": " << line;
        }
        DebugLog::stopCapture();
    }
}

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
        collectTags(nlohmann::json::parse(std::ifstream(e.path()), nullptr, false, true), tags);
        for (const auto& t : tags)
            EXPECT_TRUE(known.count(t) || t.find(ContactTags::effectFragment) != std::string::npos)
                << e.path() << ": tag \"" << t << "\"";
    }
}

TEST(Content, EveryTemplateLoads) {
    Engine engine;
    for (const auto& path : templatePaths()) {
        DebugLog::startCapture();
        EXPECT_NE(engine.templates().load(path), nullptr) << path;
        for (const auto& line : DebugLog::captured())
            EXPECT_EQ(line.find("scene data error"), std::string::npos) << path << ": " << line;
        DebugLog::stopCapture();
    }
}

// The map catalogue (read from the main menu, as the game reads it) and the level files agree:
// every catalogued level is there and is a level, and no level file lies outside the maps.
TEST(Content, CatalogueAndLevelFilesAgree) {
    std::set<int> catalogued = app_test::cataloguedLevels();
    ASSERT_FALSE(catalogued.empty());
    for (int n : catalogued) {
        std::string name = "level" + std::to_string(n);
        Engine level;
        ASSERT_TRUE(level.scenes().hasScene(name)) << name << " is catalogued but missing";
        DebugLog::startCapture();
        ASSERT_TRUE(level.scenes().loadNow(name)) << name;
        EXPECT_EQ(level.scenes().lastLoadErrors(), 0) << name;
        DebugLog::stopCapture();
        EXPECT_TRUE(level.find("hero")) << name;
        EXPECT_FALSE(level.findGameObjectsWithTag("enemy").empty()) << name << " has no balloon";
    }
    for (const auto& name : app_test::sceneNames()) {
        int n = 0;
        if (std::sscanf(name.c_str(), "level%d", &n) != 1) continue;
        EXPECT_TRUE(catalogued.count(n)) << name << " is in no map of the catalogue";
    }
}

}  // namespace
