#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"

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

}  // namespace
