#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/ref.hpp"
#include "engine/scene/transform.hpp"
#include "game/core/game_state.hpp"

namespace engine {
class DebugLog;
}

namespace game {

class LevelControl;

// The one record of the running game's state, kept for the whole run across scene loads.
class GameData {
  public:
    // The record of the world's run, made on first use.
    static GameData& getInstance(engine::World& world);
    explicit GameData(engine::World& world) : world_(&world) {}

    int cLevel = 0;
    int interval = 1;
    int timeElasped = 0;
    int tutorStep = 0;
    int instantCount = 0;
    bool isNotEdit = false;
    std::vector<engine::Ref<engine::Transform>> startArrange;
    int nPlayer = 0;
    int gDir = 1;
    float nStars = 0;
    int starCollected = 0;
    std::vector<int> levelScore;
    std::vector<int> levelStar;
    int cLevelStar = 0;
    int cLevelScore = 0;
    engine::Ref<LevelControl> main;  // the level controller on "UICanvas"
    static int& totalLevel(engine::World& w) { return GameState::of(w).totalLevel; }
    int levelPassed = 0;
    int isSoundOn = 0;  // nonzero: music muted
    int isSfxOn = 0;    // nonzero: effects muted
    int score = 0;
    int bestScore = 0;
    std::vector<int> lvStar;
    static std::string& lastWindow(engine::World& w) { return GameState::of(w).lastWindow; }
    int nAnmu = 5;
    int bestScoreBase = 0;

    // Fills the record for the level scene that is starting.
    void resetData();
    // Sets nAnmu to the level's arrow budget and returns it.
    int getLevelAnum();
    std::string getTutorText(int tutorIndex);
    int getBestScore();
    int GetSystemLaguage();

    // The level number in a level scene's name from its sixth character on; nothing (said on
    // `log`) when that tail is not a decimal number.
    static std::optional<int> levelFromSceneName(engine::DebugLog& log,
                                                 const std::string& sceneName);

  private:
    engine::World* world() const { return world_; }
    engine::World* world_;
};

}  // namespace game
