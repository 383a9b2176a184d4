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

// The game's context in one world: its flags, its record, its scene singletons and the state
// of its popups, made on first use (`GameState::of(world)`) and dropped with the world, so a
// new engine (a new run, a test) starts from the start values and two engines share nothing.
// The classes keep their familiar names as accessors into this (for example
// `MainScript::isWin(world)`).
class GameState {
  public:
    GameState();
    ~GameState();
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    static GameState& of(engine::World& world);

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

    std::unique_ptr<GameData> gameData;
    engine::Ref<AudioManager> audioManager;
    engine::Ref<MapManager> mapManager;
    engine::Ref<EventManager> eventManager;
    engine::Ref<CameraZoom> cameraZoom;
    engine::Ref<UIControl> uiControl;
    std::function<void(std::shared_ptr<DialogConfirmListener>)> showDialogRating2;
    std::function<void()> showDialogApps;

    // A value of a type from a layer above this one, made on first use; it stays at its
    // address, so references to it stay good. The layer that owns the type names it here (for
    // example the game manager, the list loader's limits), so this file needs none of theirs.
    template <class T>
    T& value() {
        std::shared_ptr<void>& slot = slots_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }
    // The instance handle of a scene singleton type (Singleton<T>).
    template <class T>
    engine::Ref<T>& singleton() {
        return value<engine::Ref<T>>();
    }

  private:
    std::map<std::type_index, std::shared_ptr<void>> slots_;
};

}  // namespace game
