/*
 * Runs the level selection screen: a paged list of maps and, once a map is opened, a paged grid of
 * its levels. start builds the map list from the catalogue; a tap on an open map goes through
 * openLevels to initView, and a tap on a level stores its scene name in the preferences and loads
 * the loading scene. Both views share currentPage, pages, the dots and turn. Which view these
 * serve depends on whether mapContainer is active, so the containers must be switched before the
 * dots are rebuilt or a page is turned.
 */
#include "game/menus/level_menu.hpp"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/link_opener.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/storage/player_prefs.hpp"
#include "engine/storage/save_file_store.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/grid_layout_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/audio/game_manager.hpp"
#include "game/core/const.hpp"
#include "game/core/game_data.hpp"
#include "game/core/localization.hpp"
#include "game/core/sevice.hpp"
#include "game/core/stored_number.hpp"
#include "game/menus/level_item.hpp"
#include "game/menus/swipe_handler.hpp"
#include "game/popups/common_lib_toastand_dialog.hpp"
#include "game/popups/dialog_confirm.hpp"
#include "game/promo/promo_views.hpp"

namespace game {

using engine::GameObject;
using engine::Ref;

ENGINE_COMPONENT(LevelMenu) {
    type.field("adSIze", &LevelMenu::adSIze)
        .field("btnContinus", &LevelMenu::btnContinus)
        .field("mapContainer", &LevelMenu::mapContainer)
        .field("levelContainer", &LevelMenu::levelContainer)
        .field("dotContainer", &LevelMenu::dotContainer)
        .field("adsTemppage", &LevelMenu::adsTemppage)
        .field("mapTemppage", &LevelMenu::mapTemppage)
        .field("levelTemppage", &LevelMenu::levelTemppage)
        .field("pageMapTemppage", &LevelMenu::pageMapTemppage)
        .field("pageItemTemppage", &LevelMenu::pageItemTemppage)
        .field("dotTemppage", &LevelMenu::dotTemppage)
        .field("BG", &LevelMenu::BG)
        .field("unlockEffect", &LevelMenu::unlockEffect)
        .field("swipeHandler", &LevelMenu::swipeHandler)
        .field("starText", &LevelMenu::starText)
        .field("audioUnlock", &LevelMenu::audioUnlock)
        .op("GoRight", &LevelMenu::GoRight)
        .op("GoLeft", &LevelMenu::GoLeft)
        .op("continueLevel", &LevelMenu::continueLevel)
        .op("backMain", &LevelMenu::backMain);
}

namespace {

const std::string kNotEnough = "Not Enough Star !";

// The number after `prefix` in `text`, when all of the rest is a decimal number.
std::optional<int> numberAfter(const std::string& text, size_t prefix) {
    // The skipped characters are not compared with anything; the caller vouches for them. Text no
    // longer than the prefix holds no number.
    if (text.size() <= prefix) return std::nullopt;
    int n = 0;
    const char* first = text.data() + prefix;
    const char* last = text.data() + text.size();
    // The number must run to the end of the text and fit an int. With a prefix of 5, "level12"
    // gives 12, while "level12b" gives nothing.
    auto [end, ec] = std::from_chars(first, last, n);
    if (ec != std::errc() || end != last) return std::nullopt;
    return n;
}

GameObject* child(GameObject* go, const std::string& name) {
    engine::Transform* t = go ? go->transform().find(name) : nullptr;
    // A match deeper in the tree counts as not found, so a part of the same name inside another
    // child is not touched by mistake.
    return t && t->parent() == &go->transform() ? t->gameObject() : nullptr;
}

void setText(GameObject* go, const std::string& text) {
    if (auto* t = go ? go->getComponent<engine::Text>() : nullptr) t->setText(text);
}

void countUp(GameObject* go, long long to) {
    auto* t = go ? go->getComponent<engine::Text>() : nullptr;
    if (!t) return;
    t->richText = true;
    // The first frame already shows the number the count ends on, not the text it had.
    t->setText(std::to_string(to));
    // The tween can outlive the tile, so the setter holds a Ref and tests it at each step.
    engine::Ref<engine::Text> text = t;
    engine::Tweens::number(
        t,
        [text](const std::string& s) {
            if (text) text->setText(s);
        },
        static_cast<long>(to), LevelMenu::kCountUp);
}

void layOut(GameObject* page) {
    if (auto* grid = page ? page->getComponent<engine::GridLayoutGroup>() : nullptr) grid->apply();
}

}  // namespace

std::vector<MapManager::MapItem>& LevelMenu::Maps() {
    // Without a catalogue the callers get an empty list. It is cleared on each such call because
    // they receive it by mutable reference.
    if (MapManager* m = catalogue_.get()) return m->Maps;
    noMaps_.clear();
    return noMaps_;
}

std::optional<int> LevelMenu::starBalance() {
    // A balance that was never stored is told apart from a stored 0: without one, no map can be
    // unlocked.
    if (!world()->saveFiles().keyExists(Const::FILECOMMON, Const::KEY_STAR)) return std::nullopt;
    return StoredNumber::count(world()->log(),
                               world()->saveFiles().loadInt(Const::FILECOMMON, Const::KEY_STAR, 0),
                               0, "star balance");
}

std::optional<int> LevelMenu::levelStars(int n) {
    const std::string key = Const::levelStarsKey(n);
    // A level without a stored best gives nothing, which lets initView leave its button's picture
    // as the template has it.
    if (!world()->saveFiles().keyExists(Const::FILELEVEL, key)) return std::nullopt;
    return StoredNumber::levelBest(world()->log(),
                                   world()->saveFiles().loadInt(Const::FILELEVEL, key, 0), n);
}

std::vector<std::string> LevelMenu::levelNames(const MapManager::MapItem& map) const {
    std::vector<std::string> names;
    // level_From is exclusive and level_To inclusive: 10 and 13 give level11, level12 and level13.
    // The difference is taken in 64 bits so that extreme bounds cannot overflow.
    long long count = static_cast<long long>(map.level_To) - map.level_From;
    if (count <= 0) return names;
    // The cap keeps a catalogue entry with a huge range from filling memory with names and
    // buttons.
    if (count > kMaxMapLevels) {
        world()->log().warning("map " + std::to_string(map.id) + " spans " + std::to_string(count) +
                               " levels: showing " + std::to_string(kMaxMapLevels));
        count = kMaxMapLevels;
    }
    for (long long k = 1; k <= count; ++k)
        names.push_back("level" + std::to_string(static_cast<long long>(map.level_From) + k));
    return names;
}

long long LevelMenu::mapStars(const MapManager::MapItem& map) {
    if (!world()->saveFiles().fileExists(Const::FILELEVEL)) return 0;
    long long total = 0;
    // The 5 is the length of "level". Levels without a stored best add nothing to the sum.
    for (const std::string& name : levelNames(map))
        if (auto n = numberAfter(name, 5))
            if (auto s = levelStars(*n)) total += *s;
    return total;
}

// --- start -------------------------------------------------------------------------------

void LevelMenu::start() {
    // The background's width is the distance between pages, so it must be known before initMap
    // places them.
    gap = engine::RectTransform::sizeOf(BG.get()).x;
    // The screen cannot work without the map catalogue, so the player is sent to the main menu and
    // the rest of the setup is skipped.
    if (!MapManager::instance(*world())) {
        world()->scenes().loadScene("MainMenu");
        return;
    }
    catalogue_ = MapManager::instance(*world());
    GameManager::getInstance(*world()).init();
    // Both home positions are taken before any turn slides the containers; initMap and initView
    // put the containers back there.
    if (mapContainer) mapContainerPos = mapContainer->transform().position();
    if (levelContainer) levelContainerPos = levelContainer->transform().position();
    if (Localization* l = Localization::Instance(*world())) l->SetLanguage(0);
    // The unlock flags come from the save files and must be set before initMap, which draws each
    // tile open or locked by them.
    for (MapManager::MapItem& m : Maps())
        m.isUnlock = MapManager::storedUnlock(world()->saveFiles(), m);
    initMap();
    // Read after initMap, which sets currentPage to 0 and would wipe the stored page.
    currentPage = world()->prefs().getInt(Const::KEY_CURRENT_PAGE, 0);
    if (currentPage < 0) {
        world()->log().warning("stored map page " + std::to_string(currentPage) +
                               " is negative: page 0");
        currentPage = 0;
    }
    if (currentPage > 0) GoRightToPage(currentPage, true);
    std::optional<int> balance =
        world()->saveFiles().fileExists(Const::FILECOMMON) ? starBalance() : std::nullopt;
    if (starText) starText->setText(std::to_string(balance.value_or(0)));
}

void LevelMenu::update() {
    // While a popup shows, the Back key answers the popup alone.
    if (world()->system<engine::Input>()->backPressed() &&
        !CommonLib_ToastandDialog::isShowingDialogConfirm(*world()))
        backMain();
}

// --- the map list --------------------------------------------------------------------------

void LevelMenu::buildPages(GameObject* container, GameObject* pageTemplate, int count,
                           std::vector<Ref<GameObject>>& a, std::vector<Ref<GameObject>>& b) {
    if (!container || !pageTemplate) return;
    engine::World& e = *world();
    for (int k = 0; k < count; ++k) {
        GameObject* page = e.instantiate(pageTemplate, &container->transform());
        if (!page) continue;
        // Pages stand side by side, one gap apart: with a gap of 800 they sit at 0, 800 and 1600.
        // turn later slides the container to bring one of them into view.
        page->transform().setLocalPosition({gap * static_cast<float>(k), 0, 0});
        a.emplace_back(page);
        b.emplace_back(page);
    }
}

void LevelMenu::initMap() {
    // Turns move the container along x, so a rebuilt list has to begin from the home position.
    if (mapContainer) mapContainer->transform().setPosition(mapContainerPos);
    currentPage = 0;
    mapgContainer.clear();
    mapgroups.clear();
    // A negative ad count would lower the tile total and take pages away from the maps.
    if (adSIze < 0) {
        world()->log().warning("adSIze " + std::to_string(adSIze) + " is negative: 0");
        adSIze = 0;
    }
    const auto& maps = Maps();
    const long long tiles = static_cast<long long>(adSIze) + static_cast<long long>(maps.size());
    // Rounds up, so a partly filled page still counts: with 6 tiles a page, 13 tiles need 3 pages.
    // Ad slots are included whether or not ads arrive to fill them.
    pages = static_cast<double>((tiles + kMapsPerPage - 1) / kMapsPerPage);
    if (mapTemppage) mapTemppage->transform().setLocalScale({1, 1, 1});
    buildPages(mapContainer.get(), pageMapTemppage.get(), static_cast<int>(pages), mapgContainer,
               mapgroups);
    // Also replaces pages by the number of pages that were really built.
    dotPageSetup();
    engine::World& e = *world();
    for (size_t i = 0; i < maps.size() && mapTemppage; ++i) {
        const size_t page = i / kMapsPerPage;
        if (page >= mapgContainer.size() || !mapgContainer[page]) break;
        GameObject* tile = e.instantiate(mapTemppage.get(), &mapgContainer[page]->transform());
        if (!tile) continue;
        tile->transform().setLocalPosition({0, 0, 0});
        tile->transform().setLocalEulerAngles({0, 0, 0});
        const MapManager::MapItem& m = maps[i];
        // An open tile shows its name and the stars earned on its levels; a locked one shows the
        // lock and its price. A map that is coming and not open shows its name and the lock,
        // without a price.
        const bool open = m.isUnlock;
        const bool coming = m.isComing();
        if (GameObject* c = child(tile, "Text")) {
            c->setActive(open || coming);
            setText(c, m.name);
        }
        if (GameObject* c = child(tile, "img"))
            if (auto* img = c->getComponent<engine::Image>()) img->setSprite(m.img);
        if (GameObject* c = child(tile, "lock")) c->setActive(!open);
        if (GameObject* c = child(tile, "starNum")) {
            c->setActive(open);
            countUp(c, mapStars(m));
        }
        if (GameObject* c = child(tile, "starimg1")) c->setActive(open);
        if (GameObject* c = child(tile, "starUnlock")) {
            c->setActive(!open && !coming);
            countUp(c, m.starNeedUnlock);
        }
        if (GameObject* c = child(tile, "starimg2")) c->setActive(!open && !coming);
        if (auto* button = tile->getComponent<engine::Button>()) {
            // The listener holds Refs, as the menu or the tile may be gone when it fires, and an
            // index instead of a pointer to the map; onMapClick checks that index again.
            Ref<LevelMenu> self = this;
            Ref<GameObject> item = tile;
            const int index = static_cast<int>(i);
            button->addListener([self, index, item] {
                if (self) self->onMapClick(index, item.get());
            });
        }
    }
    // The tiles were all created at the page's origin; the grid spreads them out once each page
    // has its maps.
    for (auto& page : mapgContainer) layOut(page.get());
    // The ads come after the maps because they take the slots behind them.
    setUpAd(kMapsPerPage);
}

void LevelMenu::setUpAd(int perPage) {
    // A list provider, when one is set, takes the place of the shared promotion list. No list or
    // an empty one leaves the ad slots blank.
    std::vector<App>* list =
        promotionList(*world()) ? promotionList(*world())() : PromoViews::sharedList(*world());
    if (!list || list->empty()) return;
    placeAds(*list, perPage);
}

void LevelMenu::placeAds(std::vector<App>& list, int perPage) {
    if (list.empty() || perPage <= 0) return;
    // Highest priority first, with entries of equal priority keeping their order. The sort works
    // on the caller's list itself, not on a copy.
    std::stable_sort(list.begin(), list.end(),
                     [](const App& a, const App& b) { return a.Priority() > b.Priority(); });
    for (const App& a : list) world()->log().log(a.Name() + " - " + std::to_string(a.Priority()));
    if (!adsTemppage) return;
    engine::World& e = *world();
    const size_t maps = Maps().size();
    for (int k = 0; k < adSIze && static_cast<size_t>(k) < list.size(); ++k) {
        const App& entry = list[static_cast<size_t>(k)];
        if (entry.Name().empty() && entry.Package().empty()) break;  // an empty entry ends the list
        // Ads continue the numbering of the maps: with 4 maps and 6 tiles a page, the first ad
        // lands on page 0 and the third, at slot 6, on page 1.
        const size_t page = (static_cast<size_t>(k) + maps) / static_cast<size_t>(perPage);
        if (page >= mapgContainer.size() || !mapgContainer[page]) break;
        GameObject* tile = e.instantiate(adsTemppage.get(), &mapgContainer[page]->transform());
        if (!tile) continue;
        tile->transform().setLocalPosition({0, 0, 0});
        if (GameObject* img = child(tile, "img")) {
            if (auto* raw = img->getComponent<engine::RawImage>(); raw && !entry.Icon().empty())
                startCoroutine(PromoViews::showIcon(Ref<engine::RawImage>(raw), entry.Icon()));
            if (auto* button = tile->getComponent<engine::Button>()) {
                Ref<LevelMenu> self = this;
                // The package name is copied, since entry refers into a list that may have changed
                // by the time of the tap.
                std::string package = entry.Package();
                button->addListener([self, package] {
                    if (self) self->onItemClick(package);
                });
            }
        }
        // Names come from a downloaded list: shown as plain text.
        if (GameObject* text = child(tile, "Text"))
            if (auto* t = text->getComponent<engine::Text>()) {
                t->richText = false;
                t->setText(entry.Name());
            }
        // initMap has already laid the pages out, so each new ad needs its page arranged again.
        layOut(mapgContainer[page].get());
    }
}

void LevelMenu::onItemClick(const std::string& package) {
    std::string link = Sevice::GetAppLink(*world(), package, true);
    if (!link.empty()) world()->service<engine::LinkOpener>().open(link);
}

void LevelMenu::showGrid() {
    // mapListShows reads this switch, so it has to come before dotPageSetup or initView; otherwise
    // they would work on the map pages.
    if (mapContainer) mapContainer->setActive(false);
    if (levelContainer) levelContainer->setActive(true);
}

void LevelMenu::onMapClick(int map, GameObject* item) {
    // The page is remembered first, so even a tap that is ignored below saves the place to return
    // to.
    world()->prefs().setInt(Const::KEY_CURRENT_PAGE, currentPage);
    // A tap that is part of a swipe must not open a map.
    if (swipeHandler && swipeHandler->isMoving) return;
    auto& maps = Maps();
    if (map < 0 || static_cast<size_t>(map) >= maps.size()) return;
    MapManager::MapItem& m = maps[static_cast<size_t>(map)];
    // Tested before isUnlock: a map marked as coming does not open even when its unlock flag is
    // set.
    if (m.isComing()) {
        DialogConfirm::showAlert(*world(), "", "Comming soon !", nullptr);
        return;
    }
    if (m.isUnlock) {
        // Tested before the view changes, so the player is not left on an empty grid.
        if (levelNames(m).empty()) {
            world()->log().warning("map " + std::to_string(m.id) + " has no levels");
            return;
        }
        // This map's grid is still built from the last visit, so it is shown again on the page it
        // was left at. The background is added anew because backMain removes it, and the dots are
        // rebuilt because they belonged to the map list.
        if (m.id == currentMap) {
            if (m.bg && BG) world()->instantiate(m.bg.get(), &BG->transform());
            isMapShowing = false;
            showGrid();
            showTitle();
            dotPageSetup();
            return;
        }
        openLevels(map);
        return;
    }
    // A negative price counts as 0, so an unlock cannot add stars.
    const int price = std::max(0, m.starNeedUnlock);
    std::optional<int> balance = starBalance();
    if (balance && *balance >= price) {
        Ref<LevelMenu> self = this;
        Ref<GameObject> tile = item;
        // Nothing is spent yet. The popup's answer leads to UnlockMapConfirm, which checks the
        // index and the balance again.
        DialogConfirm::showUnlock(*world(), "Unlock",
                                  "Do you want to unlock with " + std::to_string(price) + " star?",
                                  std::to_string(price), nullptr, [self, map, tile] {
                                      if (self) self->UnlockMapConfirm(map, tile.get());
                                  });
        return;
    }
    DialogConfirm::showAlert(*world(), "", kNotEnough, nullptr);
}

void LevelMenu::openLevels(int map) {
    // The index is used unchecked; both callers have tested it before they come here.
    MapManager::MapItem& m = Maps()[static_cast<size_t>(map)];
    if (m.bg && BG) world()->instantiate(m.bg.get(), &BG->transform());
    isMapShowing = false;
    currentMap = m.id;
    currentPage_level = 0;
    std::vector<std::string> list = levelNames(m);
    // The grid must be the shown view before initView runs, because its dots and page turns act on
    // whichever view is active.
    showGrid();
    showTitle();
    initView(map, list);
}

void LevelMenu::UnlockMapConfirm(int map, GameObject*) {
    auto& maps = Maps();
    if (map < 0 || static_cast<size_t>(map) >= maps.size()) return;
    MapManager::MapItem& m = maps[static_cast<size_t>(map)];
    const int price = std::max(0, m.starNeedUnlock);
    std::optional<int> balance = starBalance();
    // Read again: the balance may have changed since the tap; it never goes below 0.
    if (!balance || *balance < price) {
        DialogConfirm::showAlert(*world(), "", kNotEnough, nullptr);
        return;
    }
    // The raw stored number is kept beside the checked balance, so that a failed save can put back
    // exactly what was there.
    const int before = world()->saveFiles().loadInt(Const::FILECOMMON, Const::KEY_STAR, 0);
    const int after = *balance - price;
    const std::string unlockKey = Const::mapUnlockKey(m.id);
    // Flag and balance are changed in memory and then written by one flush: 12 stars and a price
    // of 10 leave 2 stars and an open map.
    world()->saveFiles().saveBool(Const::FILEMAP, unlockKey, true);
    world()->saveFiles().saveInt(Const::FILECOMMON, Const::KEY_STAR, after);
    if (!world()->saveFiles().flush()) {
        // Both or neither: what memory holds must match what the files still hold.
        world()->saveFiles().saveBool(Const::FILEMAP, unlockKey, false);
        world()->saveFiles().saveInt(Const::FILECOMMON, Const::KEY_STAR, before);
        world()->log().error("the unlock of map " + std::to_string(m.id) +
                             " could not be saved: it stays locked");
        return;
    }
    // Set after the flush has succeeded, so the map does not look open while the files still have
    // it locked.
    m.isUnlock = true;
    if (starText) {
        engine::Ref<engine::Text> text = starText;
        engine::Tweens::number(
            starText.get(),
            [text](const std::string& s) {
                if (text) text->setText(s);
            },
            after, kCountUp)
            ->setDelay(0.3f);
    }
    engine::World& e = *world();
    if (GameObject* fx = unlockEffect.get())
        if (GameObject* clone = e.instantiate(fx, {0, 5, 1}, {0, 0, 0}))
            clone->transform().rotate({90, 0, 0});
    AudioManager::createIfNeeded(*world());
    openLevels(map);
}

// --- the level grid ----------------------------------------------------------------------

void LevelMenu::initView(int map, const std::vector<std::string>& levels) {
    auto& maps = Maps();
    if (map < 0 || static_cast<size_t>(map) >= maps.size()) return;
    // Buttons keep the map's id, not its position in the list; clickLevel stores that id.
    const int mapId = maps[static_cast<size_t>(map)].id;
    engine::World& e = *world();
    // The previous grid may have been left on a later page, with its container shifted, so the
    // container goes home first.
    if (levelContainer) levelContainer->transform().setPosition(levelContainerPos);
    currentPage = 0;
    levelgContainer.clear();
    levelgroups.clear();
    const size_t n = levels.size();
    // Rounds up, as for the maps: 25 levels at 12 a page need 3 pages.
    pages = static_cast<double>((n + kLevelsPerPage - 1) / kLevelsPerPage);
    if (levelContainer)
        for (engine::Transform* t : levelContainer->transform().children())
            e.destroy(t->gameObject());
    if (levelTemppage) levelTemppage->transform().setLocalScale({1, 1, 1});
    buildPages(levelContainer.get(), pageItemTemppage.get(), static_cast<int>(pages),
               levelgContainer, levelgroups);
    dotPageSetup();
    GameData& gd = GameData::getInstance(*world());
    int openPage = 0;
    for (size_t j = 0; j < n && levelTemppage; ++j) {
        std::optional<int> number = numberAfter(levels[j], 5);
        if (!number) {
            world()->log().warning("\"" + levels[j] + "\" is no level scene name: skipped");
            continue;
        }
        const int N = *number;
        const size_t page = j / kLevelsPerPage;
        if (page >= levelgContainer.size() || !levelgContainer[page]) break;
        GameObject* button =
            e.instantiate(levelTemppage.get(), &levelgContainer[page]->transform());
        if (!button) continue;
        button->transform().setLocalPosition({0, 0, 0});
        button->transform().setLocalEulerAngles({0, 0, 0});
        button->transform().setLocalScale({1, 1, 1});
        engine::Text* text = button->getComponentInChildren<engine::Text>(true);
        // The stars and the lock are looked up beside the number, under the text's parent. Without
        // a text or a parent, the button itself is searched.
        GameObject* holder =
            text && text->transform().parent() ? text->transform().parent()->gameObject() : button;
        if (text) text->setText(std::to_string(N));
        // The grid opens on the page that holds level cLevel, or on the first page when the level
        // is not in this map.
        if (N == gd.cLevel) openPage = static_cast<int>(page);
        if (std::optional<int> s = levelStars(N)) {
            if (auto* item = button->getComponent<LevelItem>()) item->setLevelStar(*s);
            // A best of 2 lights "star1" and "star2" and leaves "star3" as the template has it.
            for (int k = 1; k <= *s; ++k)
                if (GameObject* star = child(holder, "star" + std::to_string(k)))
                    if (auto* img = star->getComponent<engine::Image>()) img->setEnabled(true);
        }
        // A map's first level is open as soon as the map is; every other one needs the level
        // before it passed. With levelPassed at 7, level 8 is open and level 9 is locked.
        const bool locked = j > 0 && static_cast<long long>(N) - 1 > gd.levelPassed;
        if (locked) {
            if (text) text->setEnabled(false);
        } else {
            // The button takes the scene's name, because clickLevel stores that name as the next
            // scene. A locked button keeps its template name and gets no listener.
            button->setName(levels[j]);
            if (auto* b = button->getComponent<engine::Button>()) {
                Ref<LevelMenu> self = this;
                Ref<GameObject> tbtn = button;
                b->addListener([self, mapId, tbtn] {
                    if (self && tbtn) self->clickLevel(mapId, tbtn.get());
                });
            }
            if (GameObject* lock = child(holder, "lock"))
                if (auto* img = lock->getComponent<engine::Image>()) img->setEnabled(false);
        }
        // Locking switched the number off, so its state also tells whether the button's "stars"
        // group may show.
        const bool shown = text && text->enabled();
        for (engine::Transform* t : button->transform().children())
            if (t->gameObject()->name() == "stars") t->gameObject()->setActive(shown);
    }
    for (auto& page : levelgContainer) layOut(page.get());
    if (openPage > 0) GoRightToPage(openPage, true);
}

void LevelMenu::clickLevel(int mapid, GameObject* tbtn) {
    // No level starts while a page turn is still sliding.
    if (!canmove || !tbtn) return;
    if (!isMoving) {
        auto* text = tbtn->getComponentInChildren<engine::Text>(true);
        std::optional<int> n = text ? numberAfter(text->text, 0) : std::nullopt;
        if (n)
            GameData::getInstance(*world()).cLevel = *n - 1;
        else
            world()->log().warning("level button " + tbtn->name() + " shows no level number");
    }
    world()->prefs().setInt(Const::KEY_MAPID, mapid);
    // The button's object name is the level's scene name, set in initView.
    world()->prefs().setString(Const::KEY_SCENE_NEXT, tbtn->name());
    world()->scenes().loadScene("LoadingScene");
}

void LevelMenu::continueLevel() {
    const int a = StoredNumber::count(world()->log(), world()->prefs().getInt(Const::KEY_LVPAS, 0),
                                      0, Const::KEY_LVPAS);
    auto& maps = MapManager::instance(*world()) ? MapManager::instance(*world())->Maps : Maps();
    size_t found = maps.size();
    // Finds the map that holds the last level passed; found stays at the list's size when no map
    // does, and the button then does nothing.
    for (size_t i = 0; i < maps.size(); ++i)
        if (maps[i].holds(a)) {
            found = i;
            break;
        }
    if (found == maps.size()) return;
    if (a > GameData::totalLevel(*world())) return;
    // Once a map's last level is passed, the next level belongs to the following map. With
    // level_To at 10 and 10 levels passed, level 11 can be played only if that map is unlocked.
    if (found + 1 < maps.size() && a == maps[found].level_To && !maps[found + 1].isUnlock) {
        DialogConfirm::showAlert(*world(), "", kNotEnough, nullptr);
        return;
    }
    // Widened before adding 1, so the largest stored number cannot overflow.
    world()->prefs().setString(Const::KEY_SCENE_NEXT,
                               "level" + std::to_string(static_cast<long long>(a) + 1));
    world()->scenes().loadScene("LoadingScene");
}

void LevelMenu::backMain() {
    // Back works in two steps: from the level grid it returns to the map list, and from the map
    // list it leaves for the main menu. The containers are switched before dotPageSetup, which
    // builds the dots for the view that is active.
    if (!isMapShowing) {
        isMapShowing = true;
        if (mapContainer) mapContainer->setActive(true);
        if (levelContainer) levelContainer->setActive(false);
        showTitle();
        dotPageSetup();
        if (btnContinus) btnContinus->setText("Continue");
        // Removes the background that opening a map placed under BG. The level grid itself is
        // kept, so the same map can be shown again without building it.
        if (BG)
            for (engine::Transform* t : BG->transform().children())
                world()->destroy(t->gameObject());
        return;
    }
    GameManager::getInstance(*world()).playSfx("click");
    world()->prefs().setString(Const::KEY_SCENE_NEXT, "MainMenu");
    world()->scenes().loadScene("LoadingScene");
}

// --- paging --------------------------------------------------------------------------------

bool LevelMenu::mapListShows() const {
    // Follows the container's real state, not isMapShowing, which picks the title and the meaning
    // of Back.
    return mapContainer && mapContainer->activeSelf();
}

std::vector<Ref<GameObject>>& LevelMenu::shownPages() {
    return mapListShows() ? mapgContainer : levelgContainer;
}

int LevelMenu::shownPageCount() {
    return static_cast<int>(shownPages().size());
}

void LevelMenu::turn(float duration, bool keepInRange) {
    // Blocks taps on levels, drags and further swipes until the slide ends or turns out to have no
    // page to go to.
    canmove = false;
    const int count = shownPageCount();
    // The upper limit is applied before the lower one: with no pages at all, currentPage becomes
    // -1 here and is then raised to 0.
    if (keepInRange && currentPage >= count) currentPage = count - 1;
    if (currentPage < 0) currentPage = 0;
    // Each view remembers its own page. This must happen before setpageDot, which reads
    // currentPage back from these fields.
    if (mapListShows())
        currentPage_map = currentPage;
    else
        currentPage_level = currentPage;
    // An earlier slide is stopped so that two tweens do not pull the container to different pages.
    if (turn_) turn_->kill();
    turn_.reset();
    // The dots name the page the turn goes to from its first frame.
    setpageDot();
    auto& pagesShown = shownPages();
    GameObject* container = mapListShows() ? mapContainer.get() : levelContainer.get();
    GameObject* page =
        currentPage < count ? pagesShown[static_cast<size_t>(currentPage)].get() : nullptr;
    // With nothing to slide, no tween will end and clear the block, so it is cleared here;
    // otherwise the menu would stay stuck.
    if (!container || !page) {
        canmove = true;
        setpageDot();
        return;
    }
    Ref<LevelMenu> self = this;
    // The container moves to the opposite of the page's own x: a page at 1600 shows when the
    // container is at -1600.
    turn_ = engine::Tweens::localMoveX(&container->transform(),
                                       -page->transform().localPosition().x, duration)
                ->setEase(engine::Ease::OutExpo)
                ->onComplete([self] {
                    if (!self) return;
                    self->canmove = true;
                    self->setpageDot();
                });
}

void LevelMenu::GoRight() {
    if (!canmove || currentPage >= pages) return;
    GameManager::getInstance(*world()).playSfx("push");
    if (currentPage + 1 >= shownPageCount()) return;  // the last page: nothing beyond
    currentPage += 1;
    // No clamping is needed, as the line above has already made sure the next page exists.
    turn(kTurn, false);
}

void LevelMenu::GoLeft() {
    if (!canmove || currentPage <= 0) return;
    GameManager::getInstance(*world()).playSfx("push");
    currentPage -= 1;
    turn(kTurn);
}

void LevelMenu::returnPage() {
    // Turning to the page already current undoes a drag: if move shifted a page from 800 to 750,
    // the container slides to -750 and the page is centred again.
    turn(kTurn);
}

void LevelMenu::GoRightToPage(int page, bool useAnim) {
    // A page outside the shown view is ignored, with no sound and no move.
    if (page < 0 || page >= pages) return;
    GameManager::getInstance(*world()).playSfx("push");
    currentPage = page;
    turn(useAnim ? kJumpAnimated : kJump);
}

void LevelMenu::clickDot(GameObject* tdot) {
    engine::Transform* parent = tdot ? tdot->transform().parent() : nullptr;
    // The page number comes from the parent's name, the 4 being the length of "dot_": a tap inside
    // "dot_3" turns to page 3. A number past the end is brought back into range by turn.
    std::optional<int> n = parent ? numberAfter(parent->gameObject()->name(), 4) : std::nullopt;
    if (!n) {
        world()->log().warning("a page dot whose parent is not named \"dot_\" and a number");
        return;
    }
    currentPage = *n;
    turn(kTurn);
}

void LevelMenu::dotPageSetup() {
    pageDots.clear();
    engine::World& e = *world();
    if (dotContainer)
        for (engine::Transform* t : dotContainer->transform().children())
            e.destroy(t->gameObject());
    // From here on pages is the number of pages in the shown view, so it is right again after each
    // switch between maps and levels.
    pages = shownPageCount();
    for (int i = 0; i < shownPageCount() && dotContainer && dotTemppage; ++i) {
        GameObject* dot = e.instantiate(dotTemppage.get(), &dotContainer->transform());
        if (!dot) continue;
        dot->setName("dot_" + std::to_string(i));
        pageDots.emplace_back(dot);
        // The dot's clickable object is its child.
        for (engine::Transform* t : dot->transform().children())
            if (auto* b = t->gameObject()->getComponent<engine::Button>()) {
                Ref<LevelMenu> self = this;
                Ref<GameObject> clicked = t->gameObject();
                b->addListener([self, clicked] {
                    if (self && clicked) self->clickDot(clicked.get());
                });
            }
    }
    layOut(dotContainer.get());
    // Besides colouring the dots, this brings back the page the shown view was left on.
    setpageDot();
}

void LevelMenu::showTitle() {
    if (engine::Transform* t = transform().find("title"))
        setText(t->gameObject(), isMapShowing ? kMapTitle : kGridTitle);
}

void LevelMenu::setpageDot() {
    // All dots are dimmed first, so the one lit below is the only bright one.
    for (auto& dot : pageDots)
        if (auto* img = dot ? dot->getComponent<engine::Image>() : nullptr)
            img->setColor({1, 1, 1, 0.5f});
    // Overwrites currentPage with the shown view's remembered page. Code that picks a new page
    // must store it there first, as turn does, or the choice is lost here.
    currentPage = mapListShows() ? currentPage_map : currentPage_level;
    if (currentPage >= 0 && static_cast<size_t>(currentPage) < pageDots.size())
        if (GameObject* dot = pageDots[static_cast<size_t>(currentPage)].get())
            if (auto* img = dot->getComponent<engine::Image>()) img->setColor({1, 1, 1, 1});
}

float LevelMenu::canvasPixelsPerUnit() const {
    // Drag steps come in world units; the pages are placed in canvas pixels.
    engine::Camera* cam = engine::Camera::main(*world());
    auto* canvas = getComponent<engine::Canvas>();
    float ppu = cam ? cam->pixelsPerUnit() : 0;
    float scale = canvas ? canvas->scaleFactor() : 1;
    // With 100 pixels per unit and a canvas scale of 2, one world unit is 50 canvas pixels. A
    // missing camera or a scale that is not positive gives a factor of 1.
    return ppu > 0 && scale > 0 ? ppu / scale : 1;
}

void LevelMenu::move(float dis) {
    if (!canmove) return;
    const float dx = dis * canvasPixelsPerUnit();
    // A drag moves the pages and leaves the container where it is. All pages shift by the same
    // step, so their spacing holds and turn can still aim at any of them.
    for (auto& page : shownPages())
        if (page) {
            engine::Vec3 p = page->transform().localPosition();
            p.x += dx;
            page->transform().setLocalPosition(p);
        }
    isMoving = true;
}

void LevelMenu::swipePage(float) {
    const int count = shownPageCount();
    // A page index that does not fit the shown view would read past the list below, so it falls
    // back to the first page.
    if (currentPage < 0 || currentPage >= count) currentPage = 0;
    if (count > 0)
        if (GameObject* page = shownPages()[static_cast<size_t>(currentPage)].get()) {
            // The page's place after the drag decides, not the argument: left of centre asks for
            // the next page, right of centre for the one before. At either end of the list the
            // page slides back instead.
            const float x = page->transform().position().x;
            if (x < 0) {
                if (currentPage >= 0 && currentPage < pages - 1)
                    GoRight();
                else
                    returnPage();
            } else if (x > 0) {
                if (currentPage >= 1 && currentPage < pages)
                    GoLeft();
                else
                    returnPage();
            } else {
                returnPage();
            }
        }
    // A reset still waiting from an earlier swipe is replaced, so at most one is pending.
    if (swiped_) stopCoroutine(swiped_);
    swiped_ = startCoroutine(swiped());
}

engine::Routine LevelMenu::swiped() {
    // isMoving stays set until the end of the frame, so a tap handled in the same frame as the
    // release still counts as part of the drag.
    co_await engine::WaitEndOfFrame{};
    isMoving = false;
}

}  // namespace game
