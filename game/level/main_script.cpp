/*
 * Runs a level from its start to a win, a fail or an exit. start() resets the shared state and
 * counts balloons and sheep, balloon events lower the count, and update() polls for the win once
 * none are left. gameWinUI() then begins the sequence that shows the board and leads to saving.
 * The pause, win and fail flags are looked up by world and not kept per component, so all
 * instances see the same ones. Scene changes requested by buttons go through startLoading().
 */
#include "game/level/main_script.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/random.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/storage/player_prefs.hpp"
#include "engine/storage/save_file_store.hpp"
#include "engine/time/time.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/audio/game_manager.hpp"
#include "game/core/const.hpp"
#include "game/core/event_manager.hpp"
#include "game/core/event_name.hpp"
#include "game/core/game_data.hpp"
#include "game/core/map_manager.hpp"
#include "game/core/stored_number.hpp"
#include "game/hero/hero_bower.hpp"
#include "game/level/level_manager.hpp"
#include "game/level/level_popups.hpp"
#include "game/level/panel_menu.hpp"
#include "game/level/star_win_panel_change.hpp"
#include "game/objects/sheep.hpp"
#include "game/popups/common_lib_toastand_dialog.hpp"
#include "game/popups/dialog_confirm.hpp"

namespace game {

namespace {

// "1", "-1" and the like; nothing for anything else.
std::optional<int> parseWhole(const MyEvent::Param& param) {
    if (!param) return std::nullopt;
    std::string_view s = *param;
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    // from_chars takes a minus but no plus, so "+1" has to lose its sign here.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // A leftover character, as in "1x", makes the whole text invalid instead of yielding 1.
    if (s.empty() || ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    return v;
}
}  // namespace

// start() registers its instance in GameData, and menu and win calls are sent there. If that
// reference gives no MainScript, this instance handles the call, so callers never need a null
// check.
MainScript& MainScript::controller() {
    MainScript* m = GameData::getInstance(*world()).main.as<MainScript>().get();
    return m ? *m : *this;
}

// Each registration here needs its counterpart in onDisable(), bound to the same method and
// object.
void MainScript::onEnable() {
    EventManager::StartListening(*world(), EventName::BallonKilled,
                                 MyEvent::bind<&MainScript::BallonKilled>(this));
    EventManager::StartListening(*world(), EventName::SmartBombChange,
                                 MyEvent::bind<&MainScript::SmartBombChange>(this));
}

void MainScript::onDisable() {
    EventManager::StopListening(*world(), EventName::BallonKilled,
                                MyEvent::bind<&MainScript::BallonKilled>(this));
    EventManager::StopListening(*world(), EventName::SmartBombChange,
                                MyEvent::bind<&MainScript::SmartBombChange>(this));
}

void MainScript::start() {
    engine::World& e = *world();
    if (menu) menu->setActive(false);

    // The emptiness test must come first, since an empty list has no element to pick.
    if (!audioList.empty() && audioBgMusic) {
        auto& clip = audioList[world()->service<engine::Random>().range(
            0, static_cast<int>(audioList.size()))];
        if (clip) {
            audioBgMusic->clip = clip;
            audioBgMusic->play();
        }
    }

    GameData& gd = GameData::getInstance(*world());
    gd.main = this;
    gd.resetData();

    // Clearing first leaves the reference empty in a level without a "hero", and
    // heroRuleSatisfied() counts that as satisfied.
    player.reset();
    if (engine::GameObject* hero = e.find("hero")) player = hero->getComponent<Hero_Bower>();

    // The flags may still hold the last level's values. A leftover win or fail would make
    // gameWinUI() return at once, and a leftover pause would stop TimeUpdate().
    isPaused(*world()) = false;
    isWin(*world()) = false;
    isFail(*world()) = false;

    if (engine::GameObject* label = e.find("levelText"))
        if (auto* text = label->getComponent<engine::Text>())
            text->setText("Level: " + std::to_string(gd.cLevel));

    sheeps.clear();
    for (engine::GameObject* s : e.findGameObjectsWithTag("sheep")) sheeps.emplace_back(s);
    // Balloons are counted once, by tag; after this the number moves only through BallonKilled().
    // A level with none starts at 0, so checkWin() looks for a win from the first update.
    totalBalloon = static_cast<int>(e.findGameObjectsWithTag("enemy").size());
    world()->log().log("ballon total : " + std::to_string(totalBalloon));

    const std::string& scene = e.scenes().activeSceneName();
    if (scene == "show0") {
        stopBGMusic();
    } else if (scene == "level1" || scene == "level7") {
        stopMusic("");
        playMusic("bgmusic", false);
    } else if (scene == "show2") {
        stopMusic("");
        playMusic("seebad", false);
    } else if (scene == "show3") {
        stopMusic("");
    }

    GameData::lastWindow(*world()) = "game";
    // Only scenes named "level" plus something more can get an outcome: "level7" can, "show2" and
    // a bare "level" cannot. Without one, lateUpdate() has nothing to record.
    outcome_.reset();
    if (scene.size() > 5 && scene.compare(0, 5, "level") == 0)
        if (auto n = GameData::levelFromSceneName(world()->log(), scene)) outcome_.emplace(*n);

    float period = static_cast<float>(gd.interval);
    // The repeating tick needs a positive period, so a zero or negative interval becomes 1.
    if (period <= 0) {
        world()->log().log("level tick interval " + std::to_string(gd.interval) + ": using 1");
        period = 1;
    }
    invokeRepeating("TimeUpdate", 0, period);

    const int stars =
        StoredNumber::levelBest(
            world()->log(),
            world()->saveFiles().loadInt(Const::FILELEVEL, Const::levelStarsKey(gd.cLevel), 0),
            gd.cLevel)
            .value_or(0);
    // Star objects are numbered from 0: a stored best of 2 changes "star0" and "star1". A best
    // that cannot be read counts as 0 and changes none.
    for (int i = 0; i < stars; ++i)
        if (engine::GameObject* star = e.find("star" + std::to_string(i)))
            if (auto* earned = star->getComponent<StarWinPanelChange>()) earned->change();
}

void MainScript::update() {
    handleBackKey();
    checkWin();
}

// Seen after every hook of the frame, so a win or a fail is timed in the frame it happens.
void MainScript::lateUpdate() {
    // Once the outcome has left Playing, the work below is skipped for the rest of the level.
    if (!outcome_ || outcome_->state() != LevelOutcome::State::Playing) return;
    if (!isWin(*world()) && !isFail(*world())) return;
    int t3 = 2, t2 = 1;  // a new level manager's thresholds, as the win board rates
    if (auto* lm = gameObject()->getComponent<LevelManager>()) {
        t3 = lm->arrowFor3Star;
        t2 = lm->arrowFor2Star;
    }
    outcome_->observe(isWin(*world()), isFail(*world()), world()->time().timeSinceLevelLoad(),
                      PanelMenu::rating(GameData::getInstance(*world()).nAnmu, t3, t2));
}

// Instances without an outcome are passed over, so the result is empty when no scene with a
// numbered level is being played.
std::optional<LevelOutcome> MainScript::outcomeIn(engine::Engine& e) {
    for (MainScript* m : e.findObjectsOfType<MainScript>())
        if (m->outcome_) return m->outcome_;
    return std::nullopt;
}

void MainScript::handleBackKey() {
    // The back key does nothing while a confirm dialog is open or after a win.
    if (!world()->system<engine::Input>()->backPressed() ||
        CommonLib_ToastandDialog::isShowingDialogConfirm(*world()) || isWin(*world()))
        return;
    // Both branches call showMenu(0), which toggles the panel. The flag is set before opening
    // because showMenu() itself only ever clears it, and time is stopped or restarted here because
    // showMenu() leaves the time scale alone.
    if (isPaused(*world())) {
        world()->time().setTimeScale(1);
        controller().showMenu(0);
    } else {
        isPaused(*world()) = true;
        controller().showMenu(0);
        world()->time().setTimeScale(0);
    }
}

// False only while the hero is moving and its time limit has not passed. Each such call also has
// the hero check that limit, so the repeated polling from checkWin() is what lets the wait end.
bool MainScript::heroRuleSatisfied() {
    Hero_Bower* hero = player.get();
    if (!hero || !hero->IsMoving() || hero->IsTimeOutMoving()) return true;
    hero->checkTimeOutMovingWhenBalloonKilled();
    return false;
}

// The bomb flag stays set until timeOutMax seconds after the count is seen at 0 or less. The
// running() test keeps the calls made every frame from starting a new timer while one is still
// waiting.
bool MainScript::bombRuleSatisfied() {
    bool ok = !isACtiveSmartBomb;
    if (smartbombCount <= 0 && !smartBombTimeOut_.running())
        smartBombTimeOut_ = startCoroutine(runSmartBombTimeOut());
    return ok;
}

bool MainScript::anySheepMoving() const {
    // A sheep moves while its body's velocity is not zero; the sheep reports it itself.
    for (const auto& ref : sheeps)
        if (engine::GameObject* go = ref.get())
            if (Sheep* sheep = go->getComponent<Sheep>(); sheep && sheep->isMoving) return true;
    return false;
}

void MainScript::checkWin() {
    // Testing for more than 0 also accepts a count below 0, which an extra kill event can produce.
    if (totalBalloon > 0) return;
    // Both rules are evaluated into locals instead of being joined with &&, because each has a
    // side effect: one has the hero check its time limit, the other starts the bomb timer.
    // Short-circuiting would hold back the second until the first was satisfied.
    bool heroOk = heroRuleSatisfied();
    bool bombOk = bombRuleSatisfied();
    if (sheeps.empty()) {
        if (heroOk && bombOk) controller().gameWinUI();
        return;
    }
    // checkWin() runs every frame, so this flag limits the level to one sheep timer.
    if (!isSheepTImeOutRunning) {
        isSheepTImeOutRunning = true;
        startCoroutine(runSheepTimeOut());
    }
    if (heroOk && bombOk && anySheepMoving()) controller().gameWinUI();
}

engine::Routine MainScript::runSmartBombTimeOut() {
    co_await engine::waitSeconds(timeOutMax);
    isACtiveSmartBomb = false;
}

// When the wait ends, the win is requested without asking the hero, bomb or sheep checks again. A
// request after a win or fail is ignored by gameWinUI().
engine::Routine MainScript::runSheepTimeOut() {
    co_await engine::waitSeconds(timeOutMax);
    controller().gameWinUI();
}

// The count stays at 1 during these two seconds, which keeps checkWin() from acting right after
// the last hit.
engine::Routine MainScript::countLastBalloon() {
    co_await engine::waitSeconds(2);
    --totalBalloon;
    world()->log().log("ballon killed : " + std::to_string(totalBalloon));
}

void MainScript::BallonKilled(engine::GameObject*, const MyEvent::Param&) {
    // With three balloons, the first two kills lower the count at once, 3 to 2 to 1. The third
    // finds 1 and goes through the delayed path, reaching 0 two seconds later.
    if (totalBalloon >= 2) {
        --totalBalloon;
        world()->log().log("ballon killed : " + std::to_string(totalBalloon));
    } else {
        startCoroutine(countLastBalloon());
    }
}

void MainScript::SmartBombChange(engine::GameObject*, const MyEvent::Param& param) {
    auto change = parseWhole(param);
    if (!change) {
        world()->log().log("SmartBombChange: parameter \"" + param.value_or("") +
                           "\" is not a whole number");
        return;
    }
    // The sum is formed in 64 bits and then clamped, so no parameter can overflow the counter.
    std::int64_t sum = static_cast<std::int64_t>(smartbombCount) + *change;
    smartbombCount = static_cast<int>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
    world()->log().log("smartbombCount " + std::to_string(smartbombCount));
    // A rising count sets the flag, but a falling one does not clear it. After "1" and then "-1"
    // the count is 0 and the flag is still true; only runSmartBombTimeOut() resets it, and that is
    // started once the balloons are gone.
    if (smartbombCount > 0) isACtiveSmartBomb = true;
}

void MainScript::TimeUpdate() {
    if (isWin(*world()) || isPaused(*world())) return;
    GameData& gd = GameData::getInstance(*world());
    // The counter runs from 0 to 59 and wraps, so it is no measure of the total time played. It
    // stands still while the game is paused or won.
    if (++gd.timeElasped >= 60) gd.timeElasped = 0;
}

// Works as a toggle: a hidden panel opens and the music pauses, a visible one closes, ends the
// pause and resumes the music. After a win or fail a visible panel stays open and only its title
// is updated. Kind 2 also plays the fail clip.
void MainScript::showMenu(int kind) {
    menuType = kind;
    if (!menu) {
        world()->log().log("showMenu: the level has no menu panel");
        return;
    }
    menuS = menu->getComponent<PanelMenu>();
    if (menu->activeSelf()) {
        if (!isWin(*world()) && !isFail(*world())) {
            menu->setActive(false);
            isPaused(*world()) = false;
            if (audioBgMusic) audioBgMusic->play();
        }
    } else {
        menu->setActive(true);
        if (audioBgMusic) audioBgMusic->pause();
    }
    if (kind == 2) playSfx(failClip);
    if (menuS)
        menuS->showMenuTitle(kind);
    else
        world()->log().log("showMenu: the menu panel has no PanelMenu");
    stopAllCoroutines();
}

void MainScript::pauseGame(bool) {
    isPaused(*world()) = true;
    if (audioBgMusic) audioBgMusic->pause();
}

void MainScript::hideUI() {}

void MainScript::gameWinUI() {
    // checkWin() and the sheep timer may both ask for the win, and checkWin() may do so every
    // frame. This guard lets the first request through, so a single sequence runs and a fail
    // cannot turn into a win.
    if (isWin(*world()) || isFail(*world())) return;
    isWin(*world()) = true;
    if (audioBgMusic) audioBgMusic->pause();
    // The one-shot player is not created here: without one there is no win clip.
    if (AudioManager* am = AudioManager::instance(*world()).get()) am->PlaySound(wowClip);
    startCoroutine(winSequence());
}

engine::Routine MainScript::winSequence() {
    if (player) player->playAnimHappy();
    co_await engine::waitSeconds(1);
    // Undoes a slowed time scale, such as the 0.3 set by CameraZoom, before the board animates.
    world()->time().setTimeScale(1);

    engine::World& e = *world();
    engine::GameObject* title = e.find("levelCompleteTitle");
    engine::GameObject* scorePanel = e.find("scorePanel");
    // A missing score panel also leaves board null, so the single test below covers all three
    // objects.
    engine::Transform* board = scorePanel ? scorePanel->transform().find("panelboard") : nullptr;
    if (!title || !board) {
        // No board to slide in and rate: the win is still saved.
        world()->log().log(
            "win sequence: the level has no \"levelCompleteTitle\", \"scorePanel\" "
            "or \"scorePanel/panelboard\"");
        gameWin();
        co_return;
    }
    if (auto* image = scorePanel->getComponent<engine::Image>()) image->setEnabled(true);
    if (effect) effect->setActive(true);

    engine::Tweens::localMove(&title->transform(), engine::Vec3{0, 200, 0}, 0.2f);
    // The callback fires about 1.2 seconds later, 0.2 of delay plus 1.0 of movement. It holds a
    // Ref and not the raw pointer so that it can test whether the panel still exists.
    engine::Ref<engine::GameObject> panel(scorePanel);
    engine::Tweens::localMove(board, engine::Vec3{0, 0, 0}, 1.0f)
        ->setDelay(0.2f)
        ->setEase(engine::Ease::OutBack)
        ->setTarget(gameObject())
        ->onComplete([panel] {
            if (panel) panel->broadcastMessage("showStars");
        });

    // gameWin() is called directly only when there is no "UICanvas"; otherwise the canvas is told
    // to show title 1.
    if (engine::GameObject* canvas = e.find("UICanvas"))
        canvas->broadcastMessage("showMenuTitle", 1);
    else
        gameWin();
}

// Saves progress without ever lowering it. With level 4 stored as passed, winning level 5 stores
// 5, while replaying level 3 leaves 4 in place. The score is likewise written only when it is at
// least the stored one.
void MainScript::gameWin() {
    isPaused(*world()) = true;
    isWin(*world()) = true;
    GameData& gd = GameData::getInstance(*world());
    const int n = gd.cLevel;
    const std::string scoreKey = Const::levelScoreKey(n);
    if (gd.cLevelScore >=
        StoredNumber::count(world()->log(), world()->prefs().getInt(scoreKey, 0), 0, scoreKey))
        world()->prefs().setInt(scoreKey, gd.cLevelScore);
    // The last level is never stored as passed.
    if (n >= StoredNumber::count(world()->log(),
                                 world()->prefs().getInt(Const::KEY_LEVEL_PASSED, 0), 0,
                                 Const::KEY_LEVEL_PASSED) &&
        n < GameData::totalLevel(*world()))
        world()->prefs().setInt(Const::KEY_LEVEL_PASSED, n);
}

// nextLevel() calls this before it opens a dialog. Any missing object on the way simply ends the
// attempt.
void MainScript::hideBoardStars() {
    if (engine::GameObject* board = world()->find("panelboard"))
        if (auto* pm = board->getComponent<PanelMenu>())
            if (pm->stars) pm->stars->setActive(false);
}

// Picks where the player goes after a win, and the order of the cases matters. A level outside
// every map goes straight on, the last level opens the end dialog, and a map's last level leads to
// the level menu if the next map is locked. Only what remains counts the win and may show the rate
// popup before loading the next level.
void MainScript::nextLevel(engine::Text* text) {
    GameData& gd = GameData::getInstance(*world());
    const int n = gd.cLevel;
    const std::string next = "level" + std::to_string(n + 1);
    MapManager* maps = MapManager::instance(*world()).get();
    // Both a missing map manager and a level that belongs to no map end up as -1.
    const int at = maps ? maps->mapIndexOf(n) : -1;
    if (at < 0) {
        gd.cLevel = n + 1;
        startLoading(next, text);
        return;
    }
    if (n >= GameData::totalLevel(*world())) {
        hideBoardStars();
        DialogConfirm::show(*world(), kEndTitle, kEndText, std::string("More Game"),
                            std::string("Back"), false,
                            std::make_shared<ListenerDialogEndLevel>(*world()));
        return;
    }
    const auto& map = maps->Maps[static_cast<size_t>(at)];
    // This guards the at + 1 lookups below, which would run past the end of the list on the last
    // map.
    const bool hasNext = static_cast<size_t>(at) + 1 < maps->Maps.size();
    // The next map may have been bought in an earlier run, with no level menu opened in this
    // one to restore it: the stored unlock decides.
    if (n == map.level_To && hasNext &&
        !MapManager::storedUnlock(world()->saveFiles(), maps->Maps[static_cast<size_t>(at) + 1])) {
        startLoading("LevelMenu", text);
        return;
    }
    world()->prefs().setInt(Const::KEY_LVPAS, n);
    const int count = StoredNumber::count(
        world()->log(), world()->prefs().getInt(Const::KEY_COUNT_WIN, Const::DEFAULT_COUNT_WIN),
        Const::DEFAULT_COUNT_WIN, Const::KEY_COUNT_WIN);
    // At the largest int the count returns to its default, since adding 1 would overflow.
    world()->prefs().setInt(Const::KEY_COUNT_WIN,
                            count == INT32_MAX ? Const::DEFAULT_COUNT_WIN : count + 1);
    // The test uses the count from before the increment. If kRateEvery were 3, a stored 3 would
    // open the popup and leave 4 behind. A stored 0 also qualifies, and any nonzero KEY_RATED
    // turns the popup off.
    if (count % kRateEvery == 0 && world()->prefs().getInt(Const::KEY_RATED, 0) == 0) {
        hideBoardStars();
        // The rate popup loads the next level itself; without one the player goes on at once.
        if (LevelPopups::ShowDialogRating2(*world(), nullptr)) return;
    }
    gd.cLevel = n + 1;
    startLoading(next, text);
}

void MainScript::startLoading(const std::string& sceneName, engine::Text* text) {
    startCoroutine(loadLevelMenu(*world(), sceneName, engine::Ref<engine::Text>(text)));
}

// The scene name is taken by value because the coroutine outlives the call: a reference to the
// caller's temporary string would dangle after the first suspension. The caption is a Ref for the
// similar reason that its button may go away.
engine::Routine MainScript::loadLevelMenu(engine::World& world, std::string sceneName,
                                          engine::Ref<engine::Text> text) {
    // A button without a caption still loads; it only shows no "Loading".
    if (text)
        text->setText("Loading");
    else
        world.log().log("loading " + sceneName + " from a button without a caption");
    auto op = world.scenes().loadSceneAsync(sceneName);
    co_await op;
}

// Any scene with "test" in its name restarts as "test", a numbered level is reloaded under its
// plain "levelN" name, and everything else reloads itself.
void MainScript::gameReplay() {
    engine::World& e = *world();
    const std::string active = e.scenes().activeSceneName();
    if (active.find("test") != std::string::npos) {
        e.scenes().loadScene("test");
    } else if (auto n = GameData::levelFromSceneName(world()->log(), active)) {
        e.scenes().loadScene("level" + std::to_string(*n));
    } else {
        e.scenes().loadScene(active);
    }
}

void MainScript::backTitle(engine::Text* text) {
    // The flags are not tied to this component, so they would otherwise still be set while the
    // menu scene loads.
    isPaused(*world()) = isWin(*world()) = isFail(*world()) = false;
    startLoading("mainMenu", text);
}

void MainScript::backMenu(engine::Text* text) {
    isPaused(*world()) = isWin(*world()) = isFail(*world()) = false;
    startLoading("levelMenu", text);
}

// Touches the music only; unlike pauseGame() it does not set the pause flag.
void MainScript::gamePaused() {
    if (audioBgMusic) audioBgMusic->pause();
}

// Clears the win flag as well as the pause, but leaves a fail in place. A win already recorded in
// outcome_ is kept.
void MainScript::resumeGame() {
    if (audioBgMusic) audioBgMusic->play();
    isPaused(*world()) = false;
    isWin(*world()) = false;
}

void MainScript::UpdateView() {}
void MainScript::showUI() {}
void MainScript::clearListener() {}

// After three seconds this moves on directly, without the map, last-level and rating checks of
// nextLevel().
engine::Routine MainScript::autoNextLevel() {
    co_await engine::waitSeconds(3);
    GameData& gd = GameData::getInstance(*world());
    gd.cLevel += 1;
    world()->scenes().loadScene("level" + std::to_string(gd.cLevel));
}

void MainScript::tweenOver() {
    if (menu)
        if (auto* pm = menu->getComponent<PanelMenu>()) pm->panelup();
}

// The listener works through the world alone, so it does not need the MainScript that created it
// to be alive when the dialog is answered.
void MainScript::ListenerDialogEndLevel::OnNo() {
    world_.scenes().loadScene("LevelMenu");
}

void MainScript::ListenerDialogEndLevel::onOk() {
    LevelPopups::showApps(world_);
}

void MainScript::playSfx(const std::shared_ptr<engine::AudioClip>& clip) {
    GameManager::getInstance(*world()).playSfx(clip);
}
void MainScript::stopBGMusic() {
    GameManager::getInstance(*world()).stopBGMusic();
}
void MainScript::stopMusic(const std::string& name) {
    GameManager::getInstance(*world()).stopMusic(name);
}
void MainScript::playMusic(const std::string& name, bool force) {
    GameManager::getInstance(*world()).playMusic(name, force);
}

// autoNextLevel is registered through a lambda because it returns a routine, which has to be
// handed to startCoroutine() to run.
ENGINE_COMPONENT(MainScript) {
    type.field("audioBgMusic", &MainScript::audioBgMusic)
        .field("wowClip", &MainScript::wowClip)
        .field("failClip", &MainScript::failClip)
        .field("effect", &MainScript::effect)
        .field("timeOutMax", &MainScript::timeOutMax)
        .field("audioList", &MainScript::audioList)
        .field("menu", &MainScript::menu)
        .op("showMenu", &MainScript::showMenu)
        .op("pauseGame", &MainScript::pauseGame)
        .op("hideUI", &MainScript::hideUI)
        .op("TimeUpdate", &MainScript::TimeUpdate)
        .op("gameWinUI", &MainScript::gameWinUI)
        .op("gameWin", &MainScript::gameWin)
        .op("gameReplay", &MainScript::gameReplay)
        .op("gamePaused", &MainScript::gamePaused)
        .op("resumeGame", &MainScript::resumeGame)
        .op("UpdateView", &MainScript::UpdateView)
        .op("showUI", &MainScript::showUI)
        .op("clearListener", &MainScript::clearListener)
        .op("autoNextLevel",
            [](MainScript& m, const nlohmann::json&) { m.startCoroutine(m.autoNextLevel()); })
        .op("tweenOver", &MainScript::tweenOver);
}

}  // namespace game
