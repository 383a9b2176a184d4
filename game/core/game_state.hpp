#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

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
    int eventNesting = 0;  // EventManager: sends within sends
    int uiAnimation = 0;   // CPanel: panel clips playing now
    std::function<int()> dayOfMonthSource;
    // The world the game runs in, set while its engine lives (ModalFlagSystem); null otherwise.
    engine::World* world = nullptr;

    std::unique_ptr<GameData> gameData;
    engine::Ref<AudioManager> audioManager;
    engine::Ref<MapManager> mapManager;
    engine::Ref<EventManager> eventManager;
    engine::Ref<CameraZoom> cameraZoom;
    engine::Ref<UIControl> uiControl;
    std::function<void(std::shared_ptr<DialogConfirmListener>)> showDialogRating2;
    std::function<void()> showDialogApps;

    // A value of a type from a layer above this one, made on first use and put back to T{} by
    // the reset; it stays at its address, so references to it stay good. The layer that owns
    // the type names it here (for example the game manager, the list loader's limits), so
    // this file needs none of theirs.
    template <class T>
    T& value() {
        Slot& slot = slots_[std::type_index(typeid(T))];
        if (!slot.value) {
            auto made = std::make_shared<T>();
            slot.clear = [p = made.get()] { *p = T{}; };
            slot.value = std::move(made);
        }
        return *static_cast<T*>(slot.value.get());
    }
    // The instance handle of a scene singleton type (Singleton<T>).
    template <class T>
    engine::Ref<T>& singleton() {
        return value<engine::Ref<T>>();
    }

  private:
    struct Slot {
        std::shared_ptr<void> value;
        std::function<void()> clear;
    };
    std::map<std::type_index, Slot> slots_;
};

}  // namespace game
