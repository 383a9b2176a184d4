#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/net/web_request.hpp"
#include "engine/scene/ref.hpp"

namespace engine {
class World;
}

namespace game {

class AudioManager;
class CameraZoom;
class DialogConfirmListener;
class EventManager;
class GameData;
class GameManager;
class MapManager;
class UIControl;

// Every mutable static of the game in one place, with one reset: a new run (a test, a fresh
// start) calls reset() and gets all of them back at their start values, including any added
// here later. The classes keep their familiar names as references into this (for example
// `MainScript::isWin`).
class GameState {
  public:
    GameState();
    ~GameState();
    GameState(GameState&&) noexcept;
    GameState& operator=(GameState&&) noexcept;

    static GameState& get();
    // Everything back to its start value; owned instances are dropped, handles emptied.
    static void reset();

    // The level: paused, won, lost (MainScript).
    bool isPaused = false;
    bool isWin = false;
    bool isFail = false;
    // A modal popup is up; cleared at the end of the frame after it closes (ModalFlagSystem).
    bool modalPending = false;
    bool isShowingDialogConfirm = false;  // CommonLib_ToastandDialog
    bool isDialogRateShow = false;        // Sevice
    bool isShowPopupRate = false;         // Sevice
    bool musicLoaded = false;             // musicScript
    int totalLevel = 160;                 // GameData
    std::string lastWindow = "startSplash";
    int eventNesting = 0;          // EventManager: sends within sends
    int uiAnimation = 0;           // CPanel: panel clips playing now
    engine::WebLimits listLimits;  // LoadListAds
    engine::WebLimits iconLimits;
    std::function<int()> dayOfMonthSource;
    // The world the game runs in, set while its engine lives (ModalFlagSystem); null otherwise.
    engine::World* world = nullptr;

    std::unique_ptr<GameData> gameData;
    std::unique_ptr<GameManager> gameManager;
    engine::Ref<AudioManager> audioManager;
    engine::Ref<MapManager> mapManager;
    engine::Ref<EventManager> eventManager;
    engine::Ref<CameraZoom> cameraZoom;
    engine::Ref<UIControl> uiControl;
    std::function<void(std::shared_ptr<DialogConfirmListener>)> showDialogRating2;
    std::function<void()> showDialogApps;
    std::function<void(std::shared_ptr<DialogConfirmListener>)> showDialogRating;  // demo page

    // The instance handle of a scene singleton type (Singleton<T>).
    template <class T>
    engine::Ref<T>& singleton() {
        Slot& slot = singletons_[std::type_index(typeid(T))];
        if (!slot.value) {
            auto ref = std::make_shared<engine::Ref<T>>();
            slot.clear = [p = ref.get()] { p->reset(); };
            slot.value = std::move(ref);
        }
        return *static_cast<engine::Ref<T>*>(slot.value.get());
    }

  private:
    // Kept across resets (only emptied), so references to them stay good.
    struct Slot {
        std::shared_ptr<void> value;
        std::function<void()> clear;
    };
    std::map<std::type_index, Slot> singletons_;
};

}  // namespace game
