/*
 * Fills and reads the running game's record, which is created on demand and owned by the world's
 * GameState. At the start of a level, resetData clears the per-level counters, takes the level
 * number from the scene name and reloads stored results from the preferences. The other methods
 * work out values for the current scene: the arrow count, the tutorial text and the score to beat.
 */
#include "game/core/game_data.hpp"

#include <charconv>

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/platform/app_info.hpp"
#include "engine/storage/player_prefs.hpp"
#include "game/core/arrow_budget.hpp"
#include "game/core/const.hpp"
#include "game/core/level_control.hpp"
#include "game/core/localization.hpp"
#include "game/core/stored_number.hpp"

namespace game {

GameData& GameData::getInstance(engine::World& world) {
    std::unique_ptr<GameData>& instance = GameState::of(world).gameData;
    if (!instance) instance = std::make_unique<GameData>(world);
    return *instance;
}

// Skips the first five characters without checking them and needs the whole tail to be a number:
// "level12" gives 12, while "level12b" gives nothing because parsing stops before the end. A
// number too large for int gives nothing as well.
std::optional<int> GameData::levelFromSceneName(engine::DebugLog& log,
                                                const std::string& sceneName) {
    if (sceneName.size() > 5) {
        const char* first = sceneName.data() + 5;
        const char* last = sceneName.data() + sceneName.size();
        int value = 0;
        auto [ptr, ec] = std::from_chars(first, last, value);
        if (ec == std::errc() && ptr == last) return value;
    }
    log.log("no level number in scene name \"" + sceneName + "\"");
    return std::nullopt;
}

// The counters above the scene name test are reset for any scene; the level number, elapsed time
// and stored results change only when the name contains "level".
void GameData::resetData() {
    if (!world()) return;
    engine::World& e = *world();
    if (engine::GameObject* canvas = e.find("UICanvas")) {
        if (auto* ms = canvas->getComponent<LevelControl>()) main = ms;
    }
    tutorStep = 0;
    instantCount = 0;
    score = 0;

    const std::string& sceneName = e.scenes().activeSceneName();
    if (sceneName.find("level") == std::string::npos) return;
    // A name without a readable number leaves cLevel at its previous value.
    if (auto level = levelFromSceneName(e.log(), sceneName)) cLevel = *level;
    timeElasped = 0;

    levelScore.clear();
    // The loop bound is the total that MapManager::awake takes from the map catalogue, so that
    // must run first for the catalogue's count to apply.
    for (int i = 0; i < totalLevel(*world()); ++i) {
        levelScore.push_back(StoredNumber::count(
            e.log(), e.prefs().getInt(Const::levelScoreKey(i), 0), 0, Const::levelScoreKey(i)));
        levelStar.push_back(StoredNumber::levelStars(
            e.log(), e.prefs().getInt(Const::levelStarKey(i), 0), Const::levelStarKey(i)));
    }
    startArrange.clear();
}

// The result is also kept in nAnmu, so a scene without a budget gets the last count, or 5 if none
// was ever read.
int GameData::getLevelAnum() {
    engine::GameObject* canvas = world() ? world()->find("UICanvas") : nullptr;
    ArrowBudget* budget = canvas ? canvas->getComponent<ArrowBudget>() : nullptr;
    if (!budget) {
        world()->log().log("no LevelManager on \"UICanvas\": " + std::to_string(nAnmu) + " arrows");
        return nAnmu;
    }
    nAnmu = budget->getArrowNumber();
    return nAnmu;
}

std::string GameData::getTutorText(int tutorIndex) {
    switch (tutorIndex) {
        case 1:
        case 3:
        case 6:
        case 18:
        case 30:
            return Localization::Get(*world(), "tutorText" + std::to_string(tutorIndex));
        default:
            return "";
    }
}

int GameData::getBestScore() {
    // Two fixed values per level for the first 22 levels.
    static constexpr int kBase[22] = {100, 120, 140, 160, 180, 200, 220, 240, 260, 280, 300,
                                      320, 340, 360, 380, 400, 420, 440, 460, 480, 500, 520};
    static constexpr int kBonus[22] = {50, 50, 55, 55, 60, 60, 65, 65, 70, 70,  75,
                                       75, 80, 80, 85, 85, 90, 90, 95, 95, 100, 100};
    // The tables are indexed from zero and levels from one: level 3 reads index 2 and gives 140 +
    // 55 = 195. A level outside 1 to 22, or a scene name without a number, gets 595.
    auto level = world() ? levelFromSceneName(world()->log(), world()->scenes().activeSceneName())
                         : std::nullopt;
    if (level && *level >= 1 && *level <= 22)
        bestScoreBase = kBase[*level - 1] + kBonus[*level - 1];
    else
        bestScoreBase = 595;
    return bestScoreBase;
}

int GameData::GetSystemLaguage() {
    (void)world()->service<engine::AppInfo>().systemLanguage();
    return 0;
}

}  // namespace game
