/*
 * Maps a pressed button to its action by the name of its object, so renaming a button object in a
 * scene changes or removes what it does. Menus and level changes go to the level controller kept
 * in GameData, and a hint goes out as an event and to the hero. Pausing sets the global time scale
 * to 0, and resuming or retrying sets it back to 1.
 */
#include "game/level/button_click.hpp"

#include <charconv>

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/storage/player_prefs.hpp"
#include "engine/storage/save_file_store.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/button.hpp"
#include "game/audio/game_manager.hpp"
#include "game/core/const.hpp"
#include "game/core/event_manager.hpp"
#include "game/core/event_name.hpp"
#include "game/core/game_data.hpp"
#include "game/hero/hero_bower.hpp"
#include "game/level/hint_number_manager.hpp"
#include "game/level/level_popups.hpp"
#include "game/level/main_script.hpp"
#include "game/popups/dialog_confirm.hpp"

namespace game {

namespace {
constexpr float kHintHideSeconds = 2.0f;

// The active scene's name without any "level", read as a whole number.
std::optional<int> levelWithoutWord(std::string name) {
    for (auto at = name.find("level"); at != std::string::npos; at = name.find("level"))
        name.erase(at, 5);
    int v = 0;
    auto [ptr, ec] = std::from_chars(name.data(), name.data() + name.size(), v);
    // The number must fill the whole remaining name: "level18" gives 18, but "level18b" stops at
    // the b and gives nothing, as do an empty rest and a value too large for int.
    if (name.empty() || ec != std::errc() || ptr != name.data() + name.size()) return std::nullopt;
    return v;
}
}  // namespace

engine::Text* ButtonClick::captionOf(engine::GameObject* g) {
    return g ? g->getComponentInChildren<engine::Text>(true) : nullptr;
}

void ButtonClick::Clicked(engine::GameObject* g) {
    GameManager::getInstance(*world()).playSfx("click");
    if (!g) return;
    const std::string name = g->name();
    MainScript* main = GameData::getInstance(*world()).main.as<MainScript>().get();
    // Tested last in a condition, so a missing controller is logged only when the branch would
    // have used it.
    auto needMain = [&]() {
        if (!main) world()->log().log("ButtonClick " + name + ": no level controller");
        return main != nullptr;
    };

    if (name == "btnPause") {
        if (MainScript::isWin(*world())) return;
        MainScript::isPaused(*world()) = true;
        if (needMain()) main->showMenu(0);
        world()->time().setTimeScale(0);
    } else if (name == "btnMenu") {
        world()->time().setTimeScale(0);
        if (!needMain()) return;
        // After a win or a fail the level is not paused again; only the menu call follows.
        if (!MainScript::isWin(*world()) && !MainScript::isFail(*world())) main->pauseGame(false);
        main->showMenu(0);
    } else if (name == "btnResume") {
        world()->time().setTimeScale(1);
        if (MainScript::isPaused(*world()) && needMain()) main->showMenu(0);
    } else if (name == "btnRetry") {
        world()->time().setTimeScale(1);
        if (needMain()) main->gameReplay();
    } else if (name == "btnNext") {
        if (needMain()) main->nextLevel(captionOf(g));
    } else if (name == "btnLevel") {
        world()->time().setTimeScale(1);
        if (needMain()) main->backMenu(captionOf(g));
    } else if (name == "btnTitle") {
        world()->time().setTimeScale(1);
        if (needMain()) main->backTitle(captionOf(g));
    } else if (name == "btnBackMenu") {
        backToMainMenu(g);
    } else if (name == "buttonReturn" || name == "panelbtn2") {
        world()->time().setTimeScale(1);
        backToMainMenu(g);
    } else if (name == "buttonMore") {
        LevelPopups::showApps(*world());
    } else if (name == "btnHint") {
        useHint(g);
    } else if (name == "btnForceNext") {
        const std::string& scene = world()->scenes().activeSceneName();
        if (auto m = levelWithoutWord(scene))
            world()->scenes().loadScene("level" + std::to_string(*m + 1));
        else
            world()->log().log("btnForceNext: no level number in \"" + scene + "\"");
    } else if (name == "btnTrans") {
        float v = world()->prefs().getFloat(Const::KEY_BUTTON_TRAN, 0);
        // A stored 1 or 0.2 becomes 0.5, and other values become 0.2. An unset key reads 0, so
        // repeated presses give 0.2, 0.5, 0.2. The exact comparison relies on the same float
        // constants being stored.
        world()->prefs().setFloat(Const::KEY_BUTTON_TRAN, (v == 1.0f || v == 0.2f) ? 0.5f : 0.2f);
    } else if (name == "btnCancel") {
        MainScript::isPaused(*world()) = false;
    }
}

void ButtonClick::backToMainMenu(engine::GameObject* g) {
    startCoroutine(MainScript::loadLevelMenu(*world(), "mainMenu", captionOf(g)));
}

void ButtonClick::useHint(engine::GameObject* g) {
    engine::World& e = *world();
    int hints = HintNumberManager::storedHints(world()->saveFiles());
    // "level18" gives the hint even with none in stock; elsewhere the dialog opens instead and the
    // button stays usable.
    if (hints <= 0 && e.scenes().activeSceneName() != "level18") {
        DialogConfirm::showRewand_Power(*world());
        return;
    }
    // The change of -1 is sent as text to the event's listeners; this method does not write the
    // stored count itself.
    EventManager::TriggerEvent(*world(), EventName::UpdateHint, nullptr, std::string("-1"));
    if (engine::GameObject* hero = e.find("hero"))
        if (auto* h = hero->getComponent<Hero_Bower>()) h->showHint();
    // Blocked at once, so a second press during the two seconds before hiding spends no further
    // hint.
    if (auto* button = g->getComponent<engine::Button>()) button->interactable = false;
    startCoroutine(hideLater(g));
}

engine::Routine ButtonClick::hideLater(engine::Ref<engine::GameObject> g) {
    co_await engine::waitSeconds(kHintHideSeconds);
    // The button may be destroyed during the wait, so the reference is checked first.
    if (g) g->setActive(false);
}

void ButtonClick::fadeInOver(std::string) {
    if (fadeMask) fadeMask->setEnabled(false);
}

void ButtonClick::OnUpdateTween(float value) {
    // The mask is black with value as its alpha: 0 is clear, 1 opaque.
    if (fadeMask) fadeMask->setColor(engine::Color{0, 0, 0, value});
}

ENGINE_COMPONENT(ButtonClick) {
    // The bound Clicked ignores its argument and passes this component's own object, so the name
    // tested is that of the object carrying it.
    type.field("fadeMask", &ButtonClick::fadeMask)
        .op("Clicked",
            [](ButtonClick& self, const nlohmann::json&) { self.Clicked(self.gameObject()); })
        .op("fadeInOver", &ButtonClick::fadeInOver)
        .op("OnUpdateTween", &ButtonClick::OnUpdateTween);
}

}  // namespace game
