/*
 * Dresses the panel a level shows when it is paused, won or failed, and books the stars of a won
 * level. showMenuTitle names the buttons for one of three kinds, has the level controller save a
 * win, and picks the title from the level's win, fail and pause flags. showStars turns the arrows
 * left into a rating, passes it to recordRating for storage and starts the star effect, whose
 * scene binding comes back through the "starShow" op to pop single stars. The rating is also left
 * in GameData for the rest of the game.
 */
#include "game/level/panel_menu.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/storage/save_file_store.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/image.hpp"
#include "game/audio/game_manager.hpp"
#include "game/core/const.hpp"
#include "game/core/game_data.hpp"
#include "game/core/localization.hpp"
#include "game/core/stored_number.hpp"
#include "game/level/level_manager.hpp"
#include "game/level/main_script.hpp"
#include "game/level/star_effect.hpp"

namespace game {

namespace {
// Stored sums grow in 64 bits and are kept within the stored type.
std::int32_t addClamped(std::int32_t a, std::int64_t b) {
    // The sum is made in 64 bits before it is narrowed, so 2147483640 plus 10 ends at 2147483647
    // instead of wrapping to a negative count.
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(static_cast<std::int64_t>(a) + b, INT32_MIN, INT32_MAX));
}

void setText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (t) t->setText(s);
}
}  // namespace

void PanelMenu::awake() {
    GameManager::getInstance(*world()).init();
}

void PanelMenu::onEnable() {
    // A "menuTitle" object with a text replaces the titleSp field; without one the field keeps
    // what it had.
    if (engine::Transform* title = transform().find("menuTitle"))
        if (auto* text = title->gameObject()->getComponent<engine::Text>()) titleSp = text;
    startCoroutine(waitaframe());
}

engine::Routine PanelMenu::waitaframe() {
    // The lookup runs at the end of the frame, once for each time the panel is enabled, so insText
    // is refreshed at every showing.
    co_await engine::endOfFrame();
    engine::World& e = *world();
    insText = e.find("instruction");
    if (!insText) co_return;
    // A scene name without a level number asks for the tutorial text of level 0.
    auto level = GameData::levelFromSceneName(e.log(), e.scenes().activeSceneName());
    std::string text = GameData::getInstance(*world()).getTutorText(level.value_or(0));
    if (auto* t = insText->getComponent<engine::Text>())
        t->setText(text);
    else
        world()->log().log("PanelMenu: \"instruction\" has no text");
}

// The kind decides the buttons, while the title follows the win, fail and pause flags, tested in
// that order. The flags must therefore be up to date when the title is picked; with none set, the
// title keeps its text. An unknown kind leaves the buttons alone but still updates the title.
void PanelMenu::showMenuTitle(int kind) {
    switch (kind) {
        case 0:
            if (btn0) btn0->setName("btnResume");
            if (btn1) btn1->setName("btnRetry");
            setText(btnText0, Localization::Get(*world(), "btnResume"));
            setText(btnText1, Localization::Get(*world(), "btnRetry"));
            break;
        case 1:
            if (btn0) btn0->setName("btnNext");
            if (btn1) btn1->setName("btnRetry");
            // Showing the win board is what triggers the save. Without a controller in GameData
            // the board still appears, but the win goes unsaved and a log line is left.
            if (MainScript* m = GameData::getInstance(*world()).main.as<MainScript>().get())
                m->gameWin();
            else
                world()->log().log("PanelMenu: no level controller to save the win");
            break;
        case 2:
            if (btn0) btn0->setName("btnRetry");
            if (btn1) btn1->setName("btnLevel");
            setText(btnText0, Localization::Get(*world(), "btnRetry"));
            setText(btnText1, Localization::Get(*world(), "exit"));
            for (const auto& b : {btn0, btn1}) {
                if (!b) continue;
                auto images = b->getComponentsInChildren<engine::Image>();
                if (images.size() >= 2)
                    images[1]->setEnabled(false);
                else
                    world()->log().log("PanelMenu: " + b->name() + " has no second image");
                // A button that carries a third image shows it in the second's place: the
                // fail icon, so that Retry and Exit are not left without one.
                if (images.size() >= 3) images[2]->setEnabled(true);
            }
            break;
        default:
            break;
    }
    if (!titleSp) return;
    if (MainScript::isWin(*world()))
        titleSp->setText(Localization::Get(*world(), "gameWin"));
    else if (MainScript::isFail(*world()))
        titleSp->setText(Localization::Get(*world(), "gameFail"));
    else if (MainScript::isPaused(*world()))
        titleSp->setText(Localization::Get(*world(), "gamePause"));
}

int PanelMenu::rating(int arrowsLeft, int t3, int t2) {
    // The higher threshold is tested first, so t3 should not be below t2. With 2 and 1, two arrows
    // left give 3 stars, one gives 2 and none gives 1; a won level thus earns at least one star.
    if (arrowsLeft >= t3) return 3;
    if (arrowsLeft >= t2) return 2;
    return 1;
}

void PanelMenu::showStars() {
    GameData& gd = GameData::getInstance(*world());
    int t3 = 2, t2 = 1;  // a new level manager's thresholds
    if (LevelManager* lm = levelManager.get()) {
        t3 = lm->arrowFor3Star;
        t2 = lm->arrowFor2Star;
    } else {
        world()->log().log("PanelMenu: no level manager, rating with the default thresholds");
    }
    const int stars3 = rating(gd.nAnmu, t3, t2);
    gd.cLevelStar = stars3;

    const int n = gd.cLevel;
    const Credit credit = recordRating(world()->saveFiles(), n, stars3);
    // The list in memory follows the files: it changes after a successful save, and a weaker
    // replay does not lower it. Level 5 sits at index 4, and the list grows with zeros for levels
    // that have no rating yet.
    if (credit.saved && stars3 >= credit.oldBest && n >= 1 && n <= GameData::totalLevel(*world())) {
        if (gd.lvStar.size() < static_cast<size_t>(n)) gd.lvStar.resize(static_cast<size_t>(n), 0);
        gd.lvStar[static_cast<size_t>(n - 1)] = stars3;
    }

    // The buttons come on even when there is no star holder, so such a board can still be left; it
    // just skips the star show.
    for (const auto& o : {btn0, btn1, btn2, stars})
        if (o) o->setActive(true);
    if (!stars) return;
    if (auto* effect = stars->getComponent<StarEffect>())
        effect->show(stars3);
    else
        world()->log().log("PanelMenu: the star holder has no star effect");
}

// The best and the credit are one step of the save-file store (its journal): either the new best,
// the balance and the total are all stored, or none is. A replay after a cut-short save then
// finds either the new best (nothing more to credit) or the old one (credited once, now).
// The best is kept for a level beyond the count too, or every replay of it would credit the
// same improvement again; only the in-memory list is limited to the count.
PanelMenu::Credit PanelMenu::recordRating(engine::SaveFileStore& saves, int n, int stars) {
    using engine::SaveFileStore;
    Credit out;
    const std::string key = Const::levelStarsKey(n);
    std::optional<int> stored;
    // The key is looked up first because a missing best and a stored 0 are handled differently
    // below: a missing one is written whatever the rating.
    if (saves.keyExists(Const::FILELEVEL, key))
        stored = StoredNumber::levelBest(saves.log(), saves.loadInt(Const::FILELEVEL, key, 0), n);
    const bool present = stored.has_value();
    out.oldBest = stored.value_or(0);
    out.best = std::max(out.oldBest, stars);
    // A rating that does not beat the stored best needs no write and counts as saved, with no
    // gain.
    if (present && stars <= out.oldBest) {
        out.saved = true;
        return out;
    }
    std::vector<SaveFileStore::Change> changes = {{Const::FILELEVEL, key, out.best}};
    // A level file whose earlier contents are unknown reads as no stars: crediting from it
    // would pay for the same stars again at every replay.
    const bool known = saves.readCleanly(Const::FILELEVEL);
    if (stars > out.oldBest && known) {
        // Only the improvement is paid: an old best of 1 and a new rating of 3 add 2 to each
        // counter.
        out.gain = stars - static_cast<std::int64_t>(out.oldBest);
        // Both counters grow by the same gain; KEY_STAR is the balance that unlocking a map draws
        // from.
        for (const std::string& k : {Const::KEY_STAR, Const::KEY_STARTATAL})
            changes.push_back(
                {Const::FILECOMMON, k,
                 addClamped(StoredNumber::count(saves.log(), saves.loadInt(Const::FILECOMMON, k, 0),
                                                0, "star count " + k),
                            out.gain)});
    } else if (stars > out.oldBest) {
        saves.log().error(
            "PanelMenu: the level save file could not be read; no stars "
            "credited for level " +
            std::to_string(n));
    }
    out.saved = saves.saveAll(changes);
    // After a refused save the result reports the old best and no gain, matching what the files
    // still hold.
    if (!out.saved) {
        out.best = out.oldBest;
        out.gain = 0;
    }
    return out;
}

void PanelMenu::starShow(engine::Transform* tstar) {
    if (!tstar) return;
    // The second tween starts half a second later, when the star or the panel may be gone, so the
    // callback holds Refs and tests them instead of using raw pointers.
    engine::Ref<engine::Transform> t(tstar);
    engine::Ref<engine::GameObject> self(gameObject());
    engine::Tweens::scale(tstar, 2.0f, 0.5f)
        ->setEase(engine::Ease::InBack)
        ->setTarget(gameObject())
        ->onComplete([t, self] {
            if (t && self) engine::Tweens::scale(t.get(), 1.0f, 0.5f)->setTarget(self.get());
        });
    if (auto* image = tstar->gameObject()->getComponent<engine::Image>()) image->setEnabled(true);
    // ncstar numbers the sounds: from 0, the first star plays "star0" and the next "star1".
    GameManager::getInstance(*world()).playSfx("star" + std::to_string(ncstar));
    ++ncstar;
}

void PanelMenu::starShowAt(int index) {
    StarEffect* effect = stars ? stars->getComponent<StarEffect>() : nullptr;
    engine::GameObject* s = effect ? effect->star(index) : nullptr;
    if (!s) {
        world()->log().log("PanelMenu: no result star " + std::to_string(index));
        return;
    }
    starShow(&s->transform());
}

void PanelMenu::panelup() {
    // The flag is cleared before the controller is asked to resume, and also when no "Main" object
    // is found.
    MainScript::isPaused(*world()) = false;
    if (engine::GameObject* main = world()->find("Main"))
        if (auto* m = main->getComponent<MainScript>()) m->pauseGame(false);
}

// The "starShow" op leads to starShowAt, because a scene binding passes an index and not a
// transform.
ENGINE_COMPONENT(PanelMenu) {
    type.field("titleSp", &PanelMenu::titleSp)
        .field("btn0", &PanelMenu::btn0)
        .field("btn1", &PanelMenu::btn1)
        .field("btn2", &PanelMenu::btn2)
        .field("btnText0", &PanelMenu::btnText0)
        .field("btnText1", &PanelMenu::btnText1)
        .field("stars", &PanelMenu::stars)
        .field("levelManager", &PanelMenu::levelManager)
        .op("showMenuTitle", &PanelMenu::showMenuTitle)
        .op("showStars", &PanelMenu::showStars)
        .op("starShow", &PanelMenu::starShowAt)
        .op("panelup", &PanelMenu::panelup);
}

}  // namespace game
