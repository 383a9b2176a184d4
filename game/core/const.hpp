#pragma once
#include <string>

namespace game {

// Names of the save files and of the stored keys that more than one component uses.
class Const {
  public:
    // Save files of the keyed save-file store; ".dat" is the store's extension here.
    static inline const std::string FILELEVEL = "temp.dat";
    static inline const std::string FILEMAP = "temp2.dat";
    static inline const std::string FILECOMMON = "temp3.dat";

    // Keys in the common save file.
    static inline const std::string KEY_STAR = "ddd1312";
    static inline const std::string KEY_STARTATAL = "ddd1312T";
    static inline const std::string KEY_HH = "KEY_HH";

    // Preferences.
    static inline const std::string KEY_CURRENT_PAGE = "CURRENT_PAGE";
    static inline const std::string KEY_COUNT_WIN = "COUNT_WIN";
    static inline const std::string KEY_LVPAS = "llvvpp";
    static inline const std::string KEY_LEVEL_PASSED = "levelPassed";
    static inline const std::string KEY_LEVEL_SCORE = "levelScore_";  // followed by N
    static inline const std::string KEY_LEVEL_STAR = "levelStar_";    // followed by N
    static inline const std::string KEY_SOUND = "sound";
    static inline const std::string KEY_SFX = "sfx";
    static inline const std::string KEY_RATED = "RRRR";
    static inline const std::string KEY_MAPID = "MAPID";
    static inline const std::string KEY_SCENE_NEXT = "sceneNext";
    static inline const std::string KEY_FIRST_START_ADS = "friststartads";
    static inline const std::string KEY_BUTTON_TRAN = "buttonTran";

    // Key in the level save file: "level" followed by N, the best stars of level N.
    static inline const std::string KEY_LEVEL_STARS = "level";
    // Key in the map save file: the map's id followed by "unlock".
    static inline const std::string KEY_MAP_UNLOCK = "unlock";

    // Defaults every reader uses.
    static constexpr int DEFAULT_COUNT_WIN = 1;
    static constexpr int DEFAULT_HINTS = 3;
    static inline const std::string DEFAULT_SCENE_NEXT = "MainMenu";

    static std::string levelStarsKey(int level) { return KEY_LEVEL_STARS + std::to_string(level); }
    static std::string levelScoreKey(int level) { return KEY_LEVEL_SCORE + std::to_string(level); }
    static std::string levelStarKey(int level) { return KEY_LEVEL_STAR + std::to_string(level); }
    static std::string mapUnlockKey(int mapId) { return std::to_string(mapId) + KEY_MAP_UNLOCK; }
};

}  // namespace game
