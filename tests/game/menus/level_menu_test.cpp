/*
 * Runs the level menu over catalogues made by the tests: map pages and promotion tiles, locked
 * maps and their prices, the level grid, continuing, going back, and turning pages by button, dot
 * or swipe. open() loads a MainMenu scene holding only a MapManager with the catalogue and then
 * the real LevelMenu scene, which reads that catalogue. Stars, balance, unlocks and the last page
 * come from the save files and preferences, so most tests store them first and then open. Taps
 * call the button's click directly; only the Back key and the swipes go through the input system.
 * Popups are found through a shared helper.
 */
#include "game/menus/level_menu.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/audio_system.hpp"
#include "engine/core/debug_log.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/app_info.hpp"
#include "engine/platform/link_opener.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/storage/player_prefs.hpp"
#include "engine/storage/save_file_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/audio/music_script.hpp"
#include "game/core/const.hpp"
#include "game/core/game_data.hpp"
#include "game/core/game_test_fixture.hpp"
#include "game/core/map_manager.hpp"
#include "game/menus/swipe_handler.hpp"
#include "game/popups/dialog_confirm_control.hpp"
#include "support/popups.hpp"

namespace game::test {
namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using engine::SaveFileStore;

// `n` maps of ten levels each, the first open, every other one priced 10 * index.
std::string maps(int n) {
    std::ostringstream s;
    s << "[";
    // level_From is not itself part of a map: the second one, with 10 and 20, holds levels 11 to
    // 20, has id 2 and costs 10 stars.
    for (int i = 0; i < n; ++i)
        s << (i ? "," : "") << R"({"id": )" << i + 1 << R"(, "name": "M)" << i + 1
          << R"(", "level_From": )" << i * 10 << R"(, "level_To": )" << (i + 1) * 10
          << R"(, "starNeedUnlock": )" << i * 10 << R"(, "isUnlock": )"
          << (i == 0 ? "true" : "false") << "}";
    s << "]";
    return s.str();
}

// The content's level menu over a catalogue of the test's own.
class LevelMenuTest : public GameTest {
  protected:
    // The base class makes the first run; prepareRun() then adds what the menu needs in any run.
    void SetUp() override {
        GameTest::SetUp();
        prepareRun();
    }
    // The next run on the same data folder, for tables of cases.
    void freshRun() {
        newRun();
        prepareRun();
    }
    // The empty scenes give a scene change something to load. Both SetUp() and freshRun() come
    // through here, so a scene added here exists in later runs as well.
    void prepareRun() {
        for (const char* n : {"LoadingScene", "level21", "level3"})
            e.scenes().addScene(n, R"({"objects":[]})");
        // The boot object that effects play through, as a run has it.
        musicScript::loaded(e.world()) = true;
        GameObject* music = e.createObject("music");
        music->addComponent<musicScript>();
        // open() loads two scenes in a row; without this the object would go with the first
        // change.
        e.dontDestroyOnLoad(music);
    }
    // The MapManager outlives the change to LevelMenu, so the menu finds the catalogue there. The
    // menu has already started when adSIze is set, so a test that depends on the value has to
    // build the tiles again.
    void open(const std::string& catalogue, int adSIze = 1) {
        load("MainMenu", R"({"objects":[{"name":"MapManager","components":[{"type":"MapManager",
             "fields":{"Maps":)" +
                             catalogue + "}}]}]}");
        // A failed ASSERT in a helper leaves the helper only; the test itself goes on.
        ASSERT_TRUE(e.scenes().loadNow("LevelMenu"));
        ASSERT_EQ(e.scenes().lastLoadErrors(), 0);
        menu()->adSIze = adSIze;
        e.frame();
    }
    // Looked up on every call, because loading the scene again replaces the menu and an old
    // pointer would dangle.
    LevelMenu* menu() { return e.find("UICanvas")->getComponent<LevelMenu>(); }
    // The tiles of each map page: "M" a map, "A" a promotion tile, "|" between pages.
    std::string tiles() {
        std::string out;
        // Pages are joined by "|", so an empty last page shows as a trailing bar: "MMM|MMM|" is
        // three pages.
        for (size_t k = 0; k < menu()->mapgContainer.size(); ++k) {
            if (k) out += "|";
            for (engine::Transform* t : menu()->mapgContainer[k]->transform().children())
                out += t->gameObject()->name() == "AdTile(Clone)" ? "A" : "M";
        }
        return out;
    }
    // Counts tiles across pages at three a page, so 4 is the second tile of the second page. No
    // bounds are checked here; i must name a tile that exists.
    GameObject* tile(int i) {
        auto& pages = menu()->mapgContainer;
        return pages[static_cast<size_t>(i / 3)]->transform().child(i % 3)->gameObject();
    }
    // Reads the child's own active flag; the child has to exist under that name, directly below
    // the tile.
    static bool on(GameObject* t, const char* child) {
        return t->transform().find(child)->gameObject()->activeSelf();
    }
    static std::string textOf(GameObject* t, const char* child) {
        return t->transform().find(child)->gameObject()->getComponent<engine::Text>()->text;
    }
    void tapTile(int i) { tile(i)->getComponent<engine::Button>()->invokeClick(); }
    // The message of the newest popup, or "".
    std::string popupText() {
        DialogConfirmControl* d = popup();
        return d ? d->mess->text : "";
    }
    DialogConfirmControl* popup() { return popups::newest(e); }
    // The level buttons of the built grid, in order.
    std::vector<GameObject*> buttons() {
        std::vector<GameObject*> out;
        for (auto& page : menu()->levelgContainer)
            for (engine::Transform* t : page->transform().children())
                out.push_back(t->gameObject());
        return out;
    }
    // A level counts as playable when its text is enabled; the search also covers inactive
    // children, as locked buttons must be readable too.
    static bool playable(GameObject* b) {
        return b->getComponentInChildren<engine::Text>(true)->enabled();
    }
    // Counts log entries whose clip name contains the text. The log keeps growing, so tests that
    // want the sounds of one action clear it first.
    int played(const std::string& clip) {
        int n = 0;
        for (const auto& r : e.system<engine::AudioSystem>()->log())
            n += r.clip.find(clip) != std::string::npos;
        return n;
    }
    // Stores the number as given, with no check, so that tests can also plant values such as 99 or
    // -4.
    void stars(int level, int s) {
        e.world().saveFiles().saveInt(Const::FILELEVEL, Const::levelStarsKey(level), s);
    }
    void balance(int b) { e.world().saveFiles().saveInt(Const::FILECOMMON, Const::KEY_STAR, b); }
};

// ads is the number of promotions on offer, adSIze the room kept for them; tiles uses the notation
// of tiles().
struct PageCase {
    int maps, adSIze, ads;
    double pages;
    const char* tiles;
};

class MapPages : public LevelMenuTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(MapPages, ThreeTilesAPageMapsFirstThenPromotionTiles) {
    const PageCase& c = GetParam();
    std::vector<App> list;
    // The priorities are handed out in rising order, so the menu has to reverse the list to show
    // the highest first.
    for (int k = 0; k < c.ads; ++k)
        list.emplace_back(k, "App" + std::to_string(k), "com.maker.app" + std::to_string(k), "", k);
    // The menu gets a pointer to this local list and sorts it in place, which is what the check on
    // list.front() relies on; the list has to live as long as the menu may ask for it.
    LevelMenu::promotionList(e.world()) = [&list] { return &list; };
    open(maps(c.maps), c.adSIze);
    // The menu started before adSIze was set: build again with it.
    for (auto& p : menu()->mapgContainer) e.destroy(p.get());
    menu()->initMap();
    e.frame();
    EXPECT_EQ(menu()->pages, c.pages);
    EXPECT_EQ(tiles(), c.tiles);
    EXPECT_EQ(menu()->pageDots.size(), static_cast<size_t>(c.pages));
    // Fewer than two entries have no order to check, and with no room for promotions no sorting is
    // expected.
    if (c.ads > 1 && c.adSIze > 0) {
        EXPECT_EQ(list.front().Priority(), c.ads - 1) << "sorted by priority, highest first";
    }
}

// The page count is the maps plus adSIze, divided by three and rounded up, whether or not there
// are promotions to fill the room. 5 maps with room for 2 make 7 places and 3 pages, though with
// one promotion the last stays empty. 4 maps with room for 2 make 6 places and 2 pages, and the
// third promotion is dropped.
INSTANTIATE_TEST_SUITE_P(
    Layouts, MapPages,
    ::testing::Values(PageCase{7, 1, 0, 3, "MMM|MMM|M"}, PageCase{7, 1, 1, 3, "MMM|MMM|MA"},
                      PageCase{6, 1, 0, 3, "MMM|MMM|"}, PageCase{6, 1, 1, 3, "MMM|MMM|A"},
                      PageCase{5, 2, 1, 3, "MMM|MMA|"}, PageCase{4, 2, 3, 2, "MMM|MAA"},
                      PageCase{3, 0, 2, 1, "MMM"}, PageCase{2, -1, 2, 1, "MM"}));

TEST_F(LevelMenuTest, APromotionTileOpensTheStorePageOfAWellFormedPackageOnly) {
    e.world().service<engine::AppInfo>().setPlatformName("Android");
    // The higher priority puts the good package first, at tile 4 behind the four maps, and the
    // other at tile 5.
    std::vector<App> list{{1, "Good", "com.maker.good", "", 2},
                          {2, "Bad", "com.maker.x; rm -rf /", "", 1}};
    LevelMenu::promotionList(e.world()) = [&list] { return &list; };
    open(maps(4), 2);
    for (auto& p : menu()->mapgContainer) e.destroy(p.get());
    menu()->initMap();
    e.frame();
    ASSERT_EQ(tiles(), "MMM|MAA");
    tapTile(4);
    tapTile(5);
    // Both tiles were tapped but one link was opened: the package with spaces and punctuation
    // leads to no link at all.
    EXPECT_EQ(e.world().service<engine::LinkOpener>().opened(),
              std::vector<std::string>{"market://details?id=com.maker.good"});
}

TEST_F(LevelMenuTest, TilesShowNameLockPriceOrEarnedStars) {
    // The first map holds levels 1 to 10, so it shows 2 + 3 = 5 stars. Level 12 belongs to the
    // second map, and the 99 of level 4 adds nothing.
    stars(3, 2);
    stars(5, 3);
    stars(12, 3);
    stars(4, 99);  // damaged: read as absent
    open(R"([{"id": 1, "name": "Forest", "level_From": 0, "level_To": 10, "isUnlock": true},
             {"id": 2, "name": "Rocks", "level_From": 10, "level_To": 20, "starNeedUnlock": 15},
             {"id": 3, "name": "Comming"}])");
    // The numbers on the tiles count up, so the test waits for them to settle before reading.
    e.runSeconds(1.6);
    GameObject* open = tile(0);
    EXPECT_TRUE(on(open, "Text") && on(open, "starNum") && on(open, "starimg1"));
    EXPECT_FALSE(on(open, "lock") || on(open, "starUnlock") || on(open, "starimg2"));
    EXPECT_EQ(textOf(open, "Text"), "Forest");
    EXPECT_EQ(textOf(open, "starNum"), "5");
    GameObject* locked = tile(1);
    EXPECT_FALSE(on(locked, "Text") || on(locked, "starNum"));
    EXPECT_TRUE(on(locked, "lock") && on(locked, "starUnlock") && on(locked, "starimg2"));
    EXPECT_EQ(textOf(locked, "starUnlock"), "15");
    // The third map has no level range. It shows its name together with the lock but no price, and
    // a tap gives a notice in place of an offer.
    GameObject* coming = tile(2);
    EXPECT_TRUE(on(coming, "Text") && on(coming, "lock"));
    EXPECT_FALSE(on(coming, "starUnlock") || on(coming, "starimg2"));
    tapTile(2);
    EXPECT_EQ(popupText(), "Comming soon !");
    EXPECT_TRUE(e.world().log().contains("the stored best of level 4 is 99, outside 0 to 3"));
}

// after matters only when the unlock is offered, since the test ends early otherwise. stored
// without a value means that no balance was ever written, which is not the same as a stored 0.
struct PriceCase {
    const char* what;
    int price;
    std::optional<int> stored;  // the stored balance
    bool offered;               // the unlock popup, else "Not Enough Star !"
    int after;                  // the balance once confirmed
};

class UnlockPrices : public LevelMenuTest, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(UnlockPrices, ALockedMapOpensForStarsItsBalanceAffords) {
    const PriceCase& c = GetParam();
    // Stored before the menu opens, or left out altogether for the row without a balance.
    if (c.stored) balance(*c.stored);
    open(R"([{"id": 1, "level_From": 0, "level_To": 10, "isUnlock": true},
             {"id": 7, "level_From": 10, "level_To": 20, "starNeedUnlock": )" +
         std::to_string(c.price) + "}]");
    tapTile(1);
    e.frame();
    if (!c.offered) {
        EXPECT_EQ(popupText(), "Not Enough Star !");
        EXPECT_TRUE(menu()->isMapShowing);
        return;
    }
    ASSERT_NE(popup(), nullptr);
    // A price below 0 is offered as 0, in the question and on the button.
    EXPECT_EQ(popupText(),
              "Do you want to unlock with " + std::to_string(std::max(0, c.price)) + " star?");
    EXPECT_EQ(popup()->btn1Text->text, std::to_string(std::max(0, c.price)));
    popup()->onConfirmPostYes();
    // The default of -1 tells a stored 0 from a missing entry.
    EXPECT_EQ(e.world().saveFiles().loadInt(Const::FILECOMMON, Const::KEY_STAR, -1), c.after);
    // The key is built from the id of the map, 7, and not from its place in the list, 1;
    // currentMap holds the id as well.
    EXPECT_TRUE(e.world().saveFiles().loadBool(Const::FILEMAP, "7unlock", false));
    EXPECT_TRUE(MapManager::instance(e.world())->Maps[1].isUnlock);
    EXPECT_FALSE(menu()->isMapShowing);
    EXPECT_EQ(menu()->currentMap, 7);
    EXPECT_EQ(buttons().size(), 10u);
    // The star count on screen runs to its new value over time, while the stored balance is
    // already right.
    e.runSeconds(2);
    EXPECT_EQ(menu()->starText->text, std::to_string(c.after));
    // A new run sees the unlock.
    engine::DebugLog own;
    // A second set of stores on the same folder reads what was really written, as the next start
    // of the game would.
    engine::Storage next(own, e.world().dataFolder().path());
    EXPECT_TRUE(next.saveFiles().loadBool(Const::FILEMAP, "7unlock", false));
    EXPECT_EQ(next.saveFiles().loadInt(Const::FILECOMMON, Const::KEY_STAR, -1), c.after);
    // The flag in memory is taken back by hand, so after the reload it can be true only if the
    // menu read the unlock from the save file.
    MapManager::instance(e.world())->Maps[1].isUnlock = false;
    ASSERT_TRUE(e.scenes().loadNow("LevelMenu"));
    e.frame();
    EXPECT_TRUE(MapManager::instance(e.world())->Maps[1].isUnlock);
    EXPECT_EQ(menu()->starText->text, std::to_string(c.after));
}

// A free map still needs a stored balance: with none it is refused, with a stored 0 it opens. A
// price of -5 costs nothing and leaves the 4 stars alone. The last row stays within int:
// 2147483647 - 2000000000 = 147483647.
INSTANTIATE_TEST_SUITE_P(
    Balances, UnlockPrices,
    ::testing::Values(PriceCase{"short", 15, 12, false, 0}, PriceCase{"exact", 15, 15, true, 0},
                      PriceCase{"more", 15, 40, true, 25},
                      PriceCase{"free_none_stored", 0, {}, false, 0},
                      PriceCase{"free_stored", 0, 0, true, 0},
                      PriceCase{"negative_balance", 3, -50, false, 0},
                      PriceCase{"negative_price", -5, 4, true, 4},
                      PriceCase{"huge", 2000000000, 2147483647, true, 147483647}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(LevelMenuTest, ABalanceThatIsNoNumberReadsAsNone) {
    // Nothing has been saved yet, so the folder may not exist, and a file stream does not create
    // one.
    std::filesystem::create_directories(e.world().dataFolder().path());
    std::ofstream(e.world().dataFolder().path() / Const::FILECOMMON)
        << R"({"ddd1312": {"int": "abc"}})";
    // The second map names no price, yet the tap is refused, because an unreadable balance counts
    // as none and not as 0.
    open(R"([{"id": 1, "level_To": 10, "isUnlock": true}, {"id": 2, "level_From": 10,
             "level_To": 20}])");
    EXPECT_EQ(menu()->starText->text, "0");
    tapTile(1);
    EXPECT_EQ(popupText(), "Not Enough Star !");
}

TEST_F(LevelMenuTest, AFailedSaveLeavesTheMapLockedAndTheStarsWhereTheyWere) {
    balance(20);
    // Both save files exist before the failure, so each has earlier contents that must survive it.
    e.world().saveFiles().saveBool(Const::FILEMAP, "1unlock", true);
    open(R"([{"id": 1, "level_To": 10, "isUnlock": true},
             {"id": 2, "level_From": 10, "level_To": 20, "starNeedUnlock": 5}])");
    tapTile(1);
    // The popup is fetched while the folder is still in place; the folder is lost between the
    // question and the answer.
    DialogConfirmControl* yes = popup();
    ASSERT_NE(yes, nullptr);
    // The data folder turns into a file: nothing can be written any more.
    const auto folder = e.world().dataFolder().path();
    // The real folder is set aside, not deleted, so its contents can be read again at the end.
    std::filesystem::rename(folder, folder.string() + ".moved");
    std::ofstream(folder) << "not a folder";
    yes->onConfirmPostYes();
    // Nothing may change in memory either: a map open on screen but not on disk would be locked
    // again at the next start.
    EXPECT_FALSE(MapManager::instance(e.world())->Maps[1].isUnlock);
    EXPECT_TRUE(menu()->isMapShowing);
    EXPECT_EQ(e.world().saveFiles().loadInt(Const::FILECOMMON, Const::KEY_STAR), 20);
    EXPECT_FALSE(e.world().saveFiles().loadBool(Const::FILEMAP, "2unlock", false));
    EXPECT_TRUE(e.world().log().contains("could not be saved"));
    std::filesystem::remove(folder);
    std::filesystem::rename(folder.string() + ".moved", folder);
    engine::DebugLog own;
    engine::Storage next(own, folder);
    EXPECT_EQ(next.saveFiles().loadInt(Const::FILECOMMON, Const::KEY_STAR), 20);
    EXPECT_FALSE(next.saveFiles().loadBool(Const::FILEMAP, "2unlock", false));
}

// passed is the highest level passed and cLevel the current one. The second map holds levels 21 to
// 45, so playable counts from 21: 30 passed makes 21 to 31 playable, which is 11.
struct GridCase {
    int passed, cLevel;
    int playable;  // levels 21.. playable
    int page;      // the page the grid opens on
};

class LevelGrid : public LevelMenuTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(LevelGrid, LocksStarsAndTheOpeningPage) {
    const GridCase& c = GetParam();
    stars(22, 2);
    // A negative best is read as absent, so level 23 must show no star.
    stars(23, -4);
    open(R"([{"id": 1, "level_To": 20, "isUnlock": true},
             {"id": 5, "level_From": 20, "level_To": 45, "isUnlock": true}])");
    // The grid is built when the tile is tapped, so the progress may be set after open() but must
    // be set before the tap.
    GameData::getInstance(e.world()).levelPassed = c.passed;
    GameData::getInstance(e.world()).cLevel = c.cLevel;
    tapTile(1);
    e.runSeconds(0.7);
    auto all = buttons();
    ASSERT_EQ(all.size(), 25u);
    // Ten buttons fill a page, so 25 levels make pages of 10, 10 and 5.
    EXPECT_EQ(menu()->levelgContainer.size(), 3u);
    EXPECT_EQ(menu()->levelgContainer[2]->transform().childCount(), 5);
    for (size_t j = 0; j < all.size(); ++j) {
        const int n = 21 + static_cast<int>(j);
        SCOPED_TRACE(n);
        // The first level of an open map is playable even when passed lies far below it, as with
        // 10 or -3.
        const bool open = n <= 21 + c.playable - 1;
        EXPECT_EQ(playable(all[j]), open);
        // A button gets its level name only when it is playable; a locked one keeps the name of
        // the copied template.
        EXPECT_EQ(all[j]->name(), open ? "level" + std::to_string(n) : "LevelButton(Clone)");
        EXPECT_EQ(all[j]->transform().find("stars")->gameObject()->activeSelf(), open);
        EXPECT_EQ(all[j]
                      ->transform()
                      .find("lock")
                      ->gameObject()
                      ->getComponent<engine::Image>()
                      ->enabled(),
                  !open);
        auto starOn = [&](int k) {
            return all[j]
                ->transform()
                .find("star" + std::to_string(k))
                ->gameObject()
                ->getComponent<engine::Image>()
                ->enabled();
        };
        // This holds for locked buttons too: it reads the flag of each star image, and level 22
        // has its two stars switched on even in the rows where it is locked.
        EXPECT_EQ(starOn(1), n == 22);
        EXPECT_EQ(starOn(2), n == 22);
        EXPECT_FALSE(starOn(3));
    }
    // Index 1 is level 22, whose best of 2 selects level_btn_2, locked or not.
    auto* item = all[1]->getComponent<engine::Image>();
    EXPECT_EQ(item->sprite(), engine::Sprite::load(e.world(), "sprites/level_btn_2"));
    // While the grid shows, the general page number and the one of the levels must agree.
    EXPECT_EQ(menu()->currentPage_level, c.page);
    EXPECT_EQ(menu()->currentPage, c.page);
    // A page is brought to the middle by moving the container the opposite way, so the two
    // positions cancel out.
    EXPECT_EQ(menu()->levelContainer->transform().localPosition().x,
              -menu()->levelgContainer[static_cast<size_t>(c.page)]->transform().localPosition().x);
}

// The last row has no usable progress at all and still gives one playable level on the first page.
// In the second, 30 passed with level 33 current opens on page 1, which holds 31 to 40.
INSTANTIATE_TEST_SUITE_P(Progress, LevelGrid,
                         ::testing::Values(GridCase{10, 25, 1, 0}, GridCase{30, 33, 11, 1},
                                           GridCase{45, 45, 25, 2}, GridCase{-3, 0, 1, 0}));

TEST_F(LevelMenuTest, ChoosingALevelGoesThroughTheLoadingScreen) {
    open(R"([{"id": 1, "level_To": 20, "isUnlock": true},
             {"id": 5, "level_From": 20, "level_To": 45, "isUnlock": true}])");
    // Level 27 has to be playable for the tap to count; 30 passed covers it.
    GameData::getInstance(e.world()).levelPassed = 30;
    tapTile(1);
    e.runSeconds(0.1);
    menu()->canmove = false;
    // The grid starts at level 21, so index 6 is level 27.
    buttons()[6]->getComponent<engine::Button>()->invokeClick();
    e.frame();
    EXPECT_EQ(e.scenes().activeSceneName(), "LevelMenu") << "ignored while a page turns";
    menu()->canmove = true;
    buttons()[6]->getComponent<engine::Button>()->invokeClick();
    // The stored current level is one below the chosen one, 26 for level 27, while the scene name
    // carries the chosen number.
    EXPECT_EQ(GameData::getInstance(e.world()).cLevel, 26);
    EXPECT_EQ(e.world().prefs().getInt("MAPID"), 5);
    EXPECT_EQ(e.world().prefs().getString("sceneNext"), "level27");
    // The scene change takes effect with the next frame, not inside the click.
    e.frame();
    EXPECT_EQ(e.scenes().activeSceneName(), "LoadingScene");
}

struct ContinueCase {
    const char* what;
    int llvvpp;
    bool secondOpen;
    const char* next;  // "": nothing; "!": the alert
};

class Continue : public LevelMenuTest, public ::testing::WithParamInterface<ContinueCase> {};

// The stored number is the level last advanced from, so the level to start is one higher, and it
// is the map of the stored level that decides whether the next map has to be open.
TEST_P(Continue, StartsTheLevelAfterTheOneLastAdvancedFrom) {
    const ContinueCase& c = GetParam();
    open(std::string(R"([{"id": 1, "level_To": 20, "isUnlock": true},
             {"id": 2, "level_From": 20, "level_To": 40, "isUnlock": )") +
         (c.secondOpen ? "true" : "false") + "}]");
    e.world().prefs().setInt("llvvpp", c.llvvpp);
    // Removed so that a name left by an earlier step cannot pass for a result of continueLevel().
    e.world().prefs().deleteKey("sceneNext");
    menu()->continueLevel();
    e.frame();
    if (std::string(c.next) == "!") {
        EXPECT_EQ(popupText(), "Not Enough Star !");
        EXPECT_EQ(e.scenes().activeSceneName(), "LevelMenu");
    } else if (std::string(c.next).empty()) {
        EXPECT_EQ(e.scenes().activeSceneName(), "LevelMenu");
        EXPECT_EQ(popupText(), "");
    } else {
        EXPECT_EQ(e.world().prefs().getString("sceneNext"), c.next);
        EXPECT_EQ(e.scenes().activeSceneName(), "LoadingScene");
    }
}

// 20 ends the first map, so level 21 needs the second one open. 33 lies inside the second map and
// goes on to 34 even though that map is locked. 40 ends the last map and still gives level41, as
// there is no next map to be locked. 0, -7 and 900 fall in no map and do nothing.
INSTANTIATE_TEST_SUITE_P(Stored, Continue,
                         ::testing::Values(ContinueCase{"end_of_map_next_locked", 20, false, "!"},
                                           ContinueCase{"end_of_map_next_open", 20, true,
                                                        "level21"},
                                           ContinueCase{"inside_the_first", 15, false, "level16"},
                                           ContinueCase{"inside_the_last", 33, false, "level34"},
                                           ContinueCase{"end_of_the_last", 40, false, "level41"},
                                           ContinueCase{"nothing_yet", 0, true, ""},
                                           ContinueCase{"negative", -7, true, ""},
                                           ContinueCase{"past_every_map", 900, true, ""}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(LevelMenuTest, BackReturnsToTheMapListThenToTheMainMenu) {
    open(R"([{"id": 1, "level_To": 20, "isUnlock": true, "bg": {"template": "menus/MapBg1"}}])");
    tapTile(0);
    EXPECT_EQ(menu()->BG->transform().childCount(), 1);
    // Cleared after the tap, so the later count of clicks covers backMain() alone.
    e.system<engine::AudioSystem>()->clearLog();
    menu()->backMain();
    e.frame();
    EXPECT_TRUE(menu()->isMapShowing);
    EXPECT_TRUE(menu()->mapContainer->activeSelf());
    EXPECT_FALSE(menu()->levelContainer->activeSelf());
    EXPECT_EQ(menu()->BG->transform().childCount(), 0);
    EXPECT_EQ(menu()->btnContinus->text, "Continue");
    EXPECT_EQ(played("click"), 0);
    // The same map again shows the grid it left, without building it anew.
    GameObject* first = buttons()[0];
    tapTile(0);
    EXPECT_EQ(buttons()[0], first);
    // The Back key takes the same way as backMain(): from the grid to the map list first.
    e.system<engine::Input>()->push(engine::InputEvent::keyDown(engine::Key::Back));
    e.frame();
    EXPECT_TRUE(menu()->isMapShowing);
    // From the map list the next step back leaves the scene, by way of the loading screen.
    menu()->backMain();
    EXPECT_EQ(e.world().prefs().getString("sceneNext"), "MainMenu");
    e.frame();
    EXPECT_EQ(e.scenes().activeSceneName(), "LoadingScene");
}

// While a popup shows, Back answers the popup and leaves the menu where it is.
TEST_F(LevelMenuTest, BackOnAPopupClosesThePopupAlone) {
    open(maps(2));
    // Stored after the menu has opened and still in time: the balance is looked at on the tap, and
    // 100 covers the price of 10.
    balance(100);
    tapTile(1);  // the locked map asks whether to buy it
    ASSERT_NE(popup(), nullptr);
    auto back = [&] {
        e.system<engine::Input>()->push(engine::InputEvent::keyDown(engine::Key::Back));
        // The release goes in with the press, so the second call of back() is a new press and not
        // a key still held.
        e.system<engine::Input>()->push(engine::InputEvent::keyUp(engine::Key::Back));
        e.frame();
    };
    back();
    // Gives the popup time to finish closing before the menu is asked to answer Back again.
    e.runSeconds(1);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(e.scenes().activeSceneName(), "LevelMenu");
    // No scene was chosen, so the press that closed the popup did not also reach the menu.
    EXPECT_FALSE(e.world().prefs().hasKey("sceneNext"));
    // With the popup gone, Back leaves again.
    back();
    EXPECT_EQ(e.world().prefs().getString("sceneNext"), "MainMenu");
}

// open() is not used here, since it would bring a MapManager along; MainMenu is added as an empty
// scene so that there is something to load.
TEST_F(LevelMenuTest, WithoutACatalogueTheMainMenuLoadsAtOnce) {
    e.scenes().addScene("MainMenu", R"({"objects":[]})");
    ASSERT_TRUE(e.scenes().loadNow("LevelMenu"));
    e.frame();
    EXPECT_EQ(e.scenes().activeSceneName(), "MainMenu");
}

TEST_F(LevelMenuTest, AMapWithNoLevelsOpensNothingAndAHugeOneShowsACappedGrid) {
    // Equal bounds, 5 and 5, leave no level in the first map. The second spans almost two billion
    // levels, and one button for each would exhaust memory, so the grid stops at kMaxMapLevels.
    open(R"([{"id": 1, "level_From": 5, "level_To": 5, "isUnlock": true},
             {"id": 2, "level_From": 9, "level_To": 2000000000, "isUnlock": true},
             {"id": 3, "level_To": 20}])");
    tapTile(0);
    EXPECT_TRUE(menu()->isMapShowing);
    EXPECT_TRUE(e.world().log().contains("has no levels"));
    tapTile(1);
    EXPECT_FALSE(menu()->isMapShowing);
    EXPECT_EQ(buttons().size(), static_cast<size_t>(LevelMenu::kMaxMapLevels));
}

TEST_F(LevelMenuTest, TheStoredPageReopensWithATurnAndAStoredPageOutOfRangeStays) {
    for (int stored : {2, 5, -1}) {
        SCOPED_TRACE(stored);
        // Every value gets a run of its own. The data folder stays the same, so the page is
        // written anew before the menu opens.
        freshRun();
        e.world().prefs().setInt("CURRENT_PAGE", stored);
        open(maps(8));  // three pages
        e.runSeconds(0.6);
        // Eight maps fill three pages, 0 to 2. Only the stored 2 names one of them; 5 and -1 leave
        // the menu on page 0 and, with no turn to make, without the sound.
        EXPECT_EQ(menu()->currentPage_map, stored == 2 ? 2 : 0);
        EXPECT_EQ(played("push") > 0, stored == 2);
    }
}

// What the first frame shows is already right: the page dots name the page being turned to,
// the counts show their numbers, and the title names what is shown.
TEST_F(LevelMenuTest, TheFirstFrameShowsTheRightDotsCountsAndTitle) {
    e.world().prefs().setInt("CURRENT_PAGE", 2);
    stars(1, 3);
    balance(7);
    open(maps(8));  // three pages; the menu starts a turn to the third
    auto bright = [&](int i) {
        return menu()
            ->pageDots[static_cast<size_t>(i)]
            ->getComponent<engine::Image>()
            ->getColor()
            .a;
    };
    // The dot of the target page is at full strength while the turn to it is still running; the
    // others are at half.
    EXPECT_FLOAT_EQ(bright(2), 1);
    EXPECT_FLOAT_EQ(bright(0), 0.5f);
    // The price counts up with scrambled digits: as many as it has, never the template's "0".
    EXPECT_EQ(textOf(tile(1), "starUnlock").size(), 2u) << textOf(tile(1), "starUnlock");
    auto* title = e.find("UICanvas/title")->getComponent<engine::Text>();
    EXPECT_EQ(title->text, "Choose a map");
    e.world().prefs().setInt("CURRENT_PAGE", 0);
    tapTile(0);
    EXPECT_EQ(title->text, "Choose a level");
    menu()->backMain();
    EXPECT_EQ(title->text, "Choose a map");
}

// --- paging -------------------------------------------------------------------------------

class Paging : public LevelMenuTest {
  protected:
    void SetUp() override {
        LevelMenuTest::SetUp();
        open(maps(8));  // three map pages
        e.frame();
    }
    // Gives the page whose dot is fully opaque, or -2 when none or several are. No page has that
    // number, so either fault fails the comparison.
    int opaqueDot() {
        int found = -1, count = 0;
        for (size_t i = 0; i < menu()->pageDots.size(); ++i)
            if (menu()->pageDots[i]->getComponent<engine::Image>()->color.a == 1) {
                found = static_cast<int>(i);
                ++count;
            }
        return count == 1 ? found : -2;
    }
    // The container of a settled page p sits at -pageX(p).
    float containerX() { return menu()->mapContainer->transform().localPosition().x; }
    float pageX(int p) {
        return menu()->mapgContainer[static_cast<size_t>(p)]->transform().localPosition().x;
    }
};

TEST_F(Paging, StepButtonsTurnOnePageWithASound) {
    e.system<engine::AudioSystem>()->clearLog();
    menu()->GoRight();
    // canmove is false from the start of a turn to its end and blocks further steps meanwhile, so
    // the second GoRight() leaves the page at 1 and not 2.
    EXPECT_FALSE(menu()->canmove);
    menu()->GoRight();  // during the turn: nothing, not even the sound
    EXPECT_EQ(played("push"), 1);
    // Longer than an animated turn takes, so the page has settled and input is open again.
    e.runSeconds(0.35);
    EXPECT_TRUE(menu()->canmove);
    EXPECT_EQ(menu()->currentPage, 1);
    EXPECT_FLOAT_EQ(containerX(), -pageX(1));
    EXPECT_EQ(opaqueDot(), 1);
    menu()->GoRight();
    e.runSeconds(0.35);
    e.system<engine::AudioSystem>()->clearLog();
    menu()->GoRight();  // the last page: only the sound
    EXPECT_TRUE(menu()->canmove);
    EXPECT_EQ(menu()->currentPage, 2);
    EXPECT_EQ(played("push"), 1);
    menu()->GoLeft();
    e.runSeconds(0.35);
    // While the maps show, currentPage_map moves along with the general page number.
    EXPECT_EQ(menu()->currentPage_map, 1);
    menu()->GoLeft();
    e.runSeconds(0.35);
    e.system<engine::AudioSystem>()->clearLog();
    // The two ends differ: a step past the last page still makes the sound, a step before the
    // first makes none.
    menu()->GoLeft();  // page 0: nothing at all
    EXPECT_EQ(played("push"), 0);
    EXPECT_TRUE(menu()->canmove);
}

TEST_F(Paging, DotsAndJumpsTurnToTheirPage) {
    e.system<engine::AudioSystem>()->clearLog();
    menu()->GoRight();
    // The button sits on the first child of the dot, not on the dot itself.
    GameObject* dot2 = menu()->pageDots[2]->transform().child(0)->gameObject();
    dot2->getComponent<engine::Button>()->invokeClick();  // even during a turn, no sound
    EXPECT_EQ(played("push"), 1);
    e.runSeconds(0.35);
    // The dot's jump replaces the turn to page 1 that was still running.
    EXPECT_EQ(menu()->currentPage, 2);
    EXPECT_EQ(opaqueDot(), 2);
    menu()->GoRightToPage(5, true);  // no such page
    EXPECT_TRUE(menu()->canmove);
    menu()->GoRightToPage(0, false);
    // A look at 0.15 s and another at 0.25 s enclose the end of the jump.
    e.runSeconds(0.15);
    EXPECT_FALSE(menu()->canmove);
    e.runSeconds(0.1);
    EXPECT_TRUE(menu()->canmove) << "a jump without animation takes 0.2 s";
    EXPECT_EQ(opaqueDot(), 0);
}

// Describes one touch from press to release; a negative dx moves the finger left, which asks for
// the next page.
struct SwipeCase {
    const char* what;
    int startPage;
    float dx;     // screen pixels, release minus press
    int moves;    // drag steps between press and release
    int page;     // where the pages settle
    bool cancel;  // the touch is cancelled instead of released
};

class Swipes : public Paging, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(Swipes, DistanceAndDragDecideTheTurn) {
    const SwipeCase& c = GetParam();
    // Goes to the starting page first and waits for the jump to end, since a swipe during a turn
    // would be a different case.
    if (c.startPage > 0) {
        menu()->GoRightToPage(c.startPage, false);
        e.runSeconds(0.3);
    }
    engine::Vec2 at{640, 200};
    e.system<engine::Input>()->push(engine::InputEvent::down(at));
    e.frame();
    // Spreads dx evenly over the frames: -400 in 10 steps moves the finger 40 pixels at a time.
    // With no moves the loop is skipped, and with it the division by zero.
    for (int i = 1; i <= c.moves; ++i) {
        e.system<engine::Input>()->push(
            engine::InputEvent::move({at.x + c.dx * static_cast<float>(i) / c.moves, at.y}));
        e.frame();
    }
    engine::Vec2 end{at.x + c.dx, at.y};
    if (c.cancel)
        e.system<engine::Input>()->push(engine::InputEvent::cancel(end));
    else
        e.system<engine::Input>()->push(engine::InputEvent::up(end));
    e.frame();
    // Covers the longest turn as well as the way back, so the checks see the pages at rest.
    e.runSeconds(0.4);
    EXPECT_EQ(menu()->currentPage, c.page);
    EXPECT_FLOAT_EQ(containerX() + pageX(c.page), 0) << "the page sits in the middle";
    EXPECT_TRUE(menu()->canmove);
    EXPECT_FALSE(menu()->swipeHandler->isMoving);
}

// 200 pixels snap back and 400 turn the page, in one step or in ten. On the outer pages the same
// distance settles where it began, and without any drag step even 500 pixels do nothing. A
// cancelled touch turns the page after only 100 pixels, so there the direction of the drag decides
// and not the distance.
INSTANTIATE_TEST_SUITE_P(
    Drags, Swipes,
    ::testing::Values(SwipeCase{"short_left_snaps_back", 0, -200, 10, 0, false},
                      SwipeCase{"long_left_next", 0, -400, 10, 1, false},
                      SwipeCase{"fast_long_left_next", 0, -400, 1, 1, false},
                      SwipeCase{"long_left_on_the_last", 2, -400, 10, 2, false},
                      SwipeCase{"long_right_previous", 1, 400, 10, 0, false},
                      SwipeCase{"long_right_on_the_first", 0, 400, 10, 0, false},
                      SwipeCase{"long_without_drag_steps", 1, -500, 0, 1, false},
                      SwipeCase{"cancelled_after_a_left_drag", 0, -100, 5, 1, true}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(Paging, ATapOnATileWhileTheFingerDragsOnlyStoresThePage) {
    // Set by hand to stand for a drag in progress; the tap goes straight to the button, so no real
    // touch is needed.
    menu()->swipeHandler->isMoving = true;
    menu()->currentPage = 1;
    tapTile(1);
    EXPECT_EQ(e.world().prefs().getInt("CURRENT_PAGE"), 1);
    // Tile 1 is a locked map that would otherwise bring up a popup; none may appear while the
    // finger drags.
    EXPECT_EQ(popupText(), "");
}

}  // namespace
}  // namespace game::test
