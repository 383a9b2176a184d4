#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/ref.hpp"
#include "engine/scene/transform.hpp"
#include "game/core/game_state.hpp"

namespace game {

class LevelControl;

// The one record of the running game's state, kept for the whole run across scene loads.
class GameData {
  public:
    static GameData& getInstance();
    // Drops the instance and puts the statics back to their start values (tests: a new run).
    static void reset();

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
    static inline int& totalLevel = GameState::get().totalLevel;
    int levelPassed = 0;
    int isSoundOn = 0;  // nonzero: music muted
    int isSfxOn = 0;    // nonzero: effects muted
    int score = 0;
    int bestScore = 0;
    std::vector<int> lvStar;
    static inline std::string& lastWindow = GameState::get().lastWindow;
    int nAnmu = 5;
    int bestScoreBase = 0;

    // Fills the record for the level scene that is starting.
    void resetData();
    // Sets nAnmu to the level's arrow budget and returns it.
    int getLevelAnum();
    std::string getTutorText(int tutorIndex);
    int getBestScore();
    int GetSystemLaguage();

    // The level number in a level scene's name from its sixth character on; nothing (logged)
    // when that tail is not a decimal number.
    static std::optional<int> levelFromSceneName(const std::string& sceneName);

  private:
    // The world the game runs in (see GameState::world); null without an engine.
    static engine::World* world() { return GameState::get().world; }
    static inline std::unique_ptr<GameData>& instance = GameState::get().gameData;
};

}  // namespace game
