#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/ref.hpp"
#include "engine/time/routine.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/text.hpp"
#include "game/core/game_state.hpp"
#include "game/core/map_manager.hpp"
#include "game/promo/app.hpp"

namespace game {

class SwipeHandler;

// The level menu on "UICanvas": pages of map tiles followed by promotion tiles, a map's grid of
// level buttons, unlocking maps with stars, Continue and Back, and the page turns of both.
class LevelMenu : public engine::Component {
  public:
    // Stands in for the list loader's shared list when set; empty, the tiles read that list.
    using PromotionListFn = std::function<std::vector<App>*()>;
    struct PromotionSlot {
        PromotionListFn list;
    };
    static PromotionListFn& promotionList(engine::World& w) {
        return GameState::of(w).value<PromotionSlot>().list;
    }

    static constexpr int kMapsPerPage = 3;
    static constexpr int kLevelsPerPage = 10;
    // A map entry spanning more levels than this is scene-data damage: only this many show.
    static constexpr int kMaxMapLevels = 200;
    static constexpr float kTurn = 0.3f;
    static constexpr float kJumpAnimated = 0.5f;
    static constexpr float kJump = 0.2f;
    static constexpr float kCountUp = 1.5f;
    // The caption "title" over the map list and over a map's level grid.
    static inline const std::string kMapTitle = "Choose a map";
    static inline const std::string kGridTitle = "Choose a level";

    int adSIze = 1;
    engine::Ref<engine::Text> btnContinus;
    engine::Ref<engine::GameObject> mapContainer;
    engine::Ref<engine::GameObject> levelContainer;
    engine::Ref<engine::GameObject> dotContainer;
    engine::Ref<engine::GameObject> adsTemppage;
    engine::Ref<engine::GameObject> mapTemppage;
    engine::Ref<engine::GameObject> levelTemppage;
    engine::Ref<engine::GameObject> pageMapTemppage;
    engine::Ref<engine::GameObject> pageItemTemppage;
    engine::Ref<engine::GameObject> dotTemppage;
    engine::Ref<engine::GameObject> BG;
    engine::Ref<engine::GameObject> unlockEffect;
    engine::Ref<SwipeHandler> swipeHandler;
    engine::Ref<engine::Text> starText;
    int currentPage = 0;
    int currentPage_map = 0;
    int currentPage_level = 0;
    double pages = 0;
    std::vector<engine::Ref<engine::GameObject>> mapgroups;
    std::vector<engine::Ref<engine::GameObject>> mapgContainer;
    std::vector<engine::Ref<engine::GameObject>> levelgroups;
    std::vector<engine::Ref<engine::GameObject>> levelgContainer;
    std::vector<engine::Ref<engine::GameObject>> pageDots;
    engine::Vec3 mapContainerPos;
    engine::Vec3 levelContainerPos;
    bool isMapShowing = true;
    float gap = 0;
    std::shared_ptr<engine::AudioClip> audioUnlock;
    bool isMoving = false;
    int currentMap = -1;
    bool canmove = true;
    struct LockFlag {
        bool on = false;
    };
    static bool& islock(engine::World& w) { return GameState::of(w).value<LockFlag>().on; }

    // The catalogue's entries (the same array as MapManager.instance's); empty without one.
    std::vector<MapManager::MapItem>& Maps();

    void start() override;
    void update() override;

    // Map list.
    void initMap();
    void setUpAd(int perPage);
    // Places the promotion tiles of `list` after the maps, `perPage` tiles a page.
    void placeAds(std::vector<App>& list, int perPage);
    void onItemClick(const std::string& package);
    void onMapClick(int map, engine::GameObject* item);
    void UnlockMapConfirm(int map, engine::GameObject* item);

    // Level grid, continue and back.
    void initView(int map, const std::vector<std::string>& levels);
    void clickLevel(int mapid, engine::GameObject* tbtn);
    void continueLevel();
    void backMain();

    // Paging.
    void GoRight();
    void GoLeft();
    void returnPage();
    void GoRightToPage(int page, bool useAnim);
    void clickDot(engine::GameObject* tdot);
    void dotPageSetup();
    void setpageDot();
    // Names what shows: the map list or a map's grid.
    void showTitle();
    void move(float dis);
    void swipePage(float force);

    // The stars earned on a map's levels, as stored.
    long long mapStars(const MapManager::MapItem& map);
    // The stored star balance, if any; a negative one reads as 0 (logged).
    std::optional<int> starBalance();
    // The stored best stars of level n, kept to 0..3 (logged); nothing when none is stored.
    std::optional<int> levelStars(int n);
    // The scene names of a map's levels, "level" + N in play order.
    std::vector<std::string> levelNames(const MapManager::MapItem& map) const;

  private:
    bool mapListShows() const;
    std::vector<engine::Ref<engine::GameObject>>& shownPages();
    int shownPageCount();
    void turn(float duration, bool keepInRange = true);
    void openLevels(int map);
    void showGrid();
    void buildPages(engine::GameObject* container, engine::GameObject* pageTemplate, int count,
                    std::vector<engine::Ref<engine::GameObject>>& a,
                    std::vector<engine::Ref<engine::GameObject>>& b);
    float canvasPixelsPerUnit() const;
    engine::Routine swiped();

    engine::Ref<MapManager> catalogue_;
    std::vector<MapManager::MapItem> noMaps_;  // what Maps() hands out without a catalogue
    engine::TweenPtr turn_;
    engine::RoutineHandle swiped_;
};

}  // namespace game
