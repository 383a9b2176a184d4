#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/ref.hpp"
#include "engine/time/routine.hpp"
#include "engine/ui/text.hpp"
#include "game/core/level_control.hpp"
#include "game/core/my_event.hpp"
#include "game/level/level_outcome.hpp"
#include "game/popups/dialog_confirm_listener.hpp"

namespace engine {
class Engine;
}

namespace game {

class Hero_Bower;
class PanelMenu;

// The controller of one level scene: start, balloon and homing-bomb counts, the Back key as a
// pause toggle, the in-level panel and the win rule.
class MainScript : public LevelControl {
  public:
    // The level's own music, played directly, without the music mute flag.
    engine::Ref<engine::AudioSource> audioBgMusic;
    std::shared_ptr<engine::AudioClip> wowClip;
    std::shared_ptr<engine::AudioClip> failClip;
    engine::Ref<engine::GameObject> effect;
    engine::Ref<Hero_Bower> player;
    std::vector<engine::Ref<engine::GameObject>> sheeps;
    int timeOutMax = 5;
    bool isSheepTImeOutRunning = false;
    bool isACtiveSmartBomb = false;
    int totalBalloon = 0;
    int smartbombCount = 0;
    std::vector<std::shared_ptr<engine::AudioClip>> audioList;
    engine::Ref<engine::GameObject> menu;
    engine::Ref<PanelMenu> menuS;
    int menuType = 0;

    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;
    void lateUpdate() override;

    void showMenu(int kind) override;
    void pauseGame(bool lockme) override;
    void hideUI() override;
    void BallonKilled(engine::GameObject* obj, const MyEvent::Param& param);
    void SmartBombChange(engine::GameObject* obj, const MyEvent::Param& param);
    void TimeUpdate();
    // Declares the win; ignored once the level is won or failed.
    void gameWinUI();
    // Saves the win: the level's score and the highest level passed.
    void gameWin();
    // Advances after a win; `text` is the pressed button's caption.
    void nextLevel(engine::Text* text);
    // Reloads the level.
    void gameReplay();
    // Leave for the main menu and for the level menu.
    void backTitle(engine::Text* text);
    void backMenu(engine::Text* text);
    // Shows "Loading" on the caption (when there is one) and loads the scene in the background;
    // it belongs to whichever component starts it.
    static engine::Routine loadLevelMenu(engine::World& world, std::string sceneName,
                                         engine::Ref<engine::Text> text);
    void gamePaused();
    void resumeGame();
    void UpdateView();
    void showUI();
    void clearListener();
    engine::Routine autoNextLevel();
    void tweenOver();

    // The answer of the end-of-levels popup.
    class ListenerDialogEndLevel : public DialogConfirmListener {
      public:
        explicit ListenerDialogEndLevel(engine::World& world) : world_(world) {}
        void OnNo() override;
        void onOk() override;

      private:
        engine::World& world_;
    };

    static inline const std::string kEndTitle = "New Levels coming";
    static inline const std::string kEndText = "More levels are coming soon";
    // Every this many advances the rate popup asks, until the player has rated.
    static constexpr int kRateEvery = 29;

    // How this level has gone so far; nothing in a scene whose name holds no level number.
    const std::optional<LevelOutcome>& outcome() const { return outcome_; }
    // The outcome of the level running in `e`; nothing outside a level.
    static std::optional<LevelOutcome> outcomeIn(engine::Engine& e);

  private:
    void handleBackKey();
    void checkWin();
    bool heroRuleSatisfied();
    bool bombRuleSatisfied();
    bool anySheepMoving() const;
    MainScript& controller();

    engine::Routine countLastBalloon();
    engine::Routine runSmartBombTimeOut();
    engine::Routine runSheepTimeOut();
    engine::Routine winSequence();
    void startLoading(const std::string& sceneName, engine::Text* text);
    void hideBoardStars();

    // Requests to the sound manager, which honours the player's mute flags.
    void playSfx(const std::shared_ptr<engine::AudioClip>& clip);
    void stopBGMusic();
    void stopMusic(const std::string& name);
    void playMusic(const std::string& name, bool force);

    engine::RoutineHandle smartBombTimeOut_;
    std::optional<LevelOutcome> outcome_;
};

}  // namespace game
