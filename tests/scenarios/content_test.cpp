#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "game/menus/map_manager.hpp"

using namespace engine;

namespace {

std::vector<std::string> sceneNames() {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(std::string(CONTENT_DIR) + "/scenes"))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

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
    for (const auto& name : sceneNames()) {
        Engine engine;
        DebugLog::startCapture();
        ASSERT_TRUE(engine.scenes().loadNow(name)) << name;
        EXPECT_EQ(engine.scenes().lastLoadErrors(), 0) << name;
        engine.runSeconds(1);
        for (const auto& line : DebugLog::captured())
            EXPECT_EQ(line.find("scene data error"), std::string::npos) << name << ": " << line;
        DebugLog::stopCapture();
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
    Engine engine;
    ASSERT_TRUE(engine.scenes().loadNow("MainMenu"));
    game::MapManager* maps = game::MapManager::instance.get();
    ASSERT_TRUE(maps) << "the main menu holds the catalogue";
    std::set<int> catalogued;
    for (const auto& m : maps->Maps)
        if (!m.isComing())
            for (int n = m.level_From + 1; n <= m.level_To; ++n) catalogued.insert(n);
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
    for (const auto& name : sceneNames()) {
        int n = 0;
        if (std::sscanf(name.c_str(), "level%d", &n) != 1) continue;
        EXPECT_TRUE(catalogued.count(n)) << name << " is in no map of the catalogue";
    }
}

}  // namespace
