#pragma once
#include <memory>
#include <vector>

#include "engine/anim/particle_system.hpp"
#include "engine/anim/skeleton_animation.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/core/math.hpp"
#include "engine/input/touch.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/ref.hpp"
#include "engine/time/routine.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace game {

// The player's bow hero: the first touch aims (once per physics step), its release fixes the
// strength, plays a shooting animation and 0.4 s later looses one arrow from the level's
// budget. Also keeps the arrow counter, fails the level when the hero falls out, and tells
// the level controller whether the hero still moves.
class Hero_Bower : public engine::Component {
  public:
    // Scene data.
    engine::Ref<engine::SkeletonAnimation> skeleton;
    engine::Ref<engine::GameObject> CanvasArrow;
    engine::Ref<engine::GameObject> bowArrow;       // template
    engine::Ref<engine::GameObject> bowArrowPower;  // template
    engine::Ref<engine::GameObject> effectTouch;    // template
    engine::Ref<engine::Image> pb;
    std::vector<std::shared_ptr<engine::AudioClip>> audioSad;
    std::vector<std::shared_ptr<engine::AudioClip>> audioLaugh;
    int randomShout = 5;
    std::vector<std::shared_ptr<engine::AudioClip>> audioShoout;
    std::shared_ptr<engine::AudioClip> audiosadBG;  // not used
    engine::Ref<engine::ParticleSystem> fireEffect;
    engine::Ref<engine::Text> powerHint;
    engine::Ref<engine::Text> angleHint;
    engine::Ref<engine::Rigidbody2D> body;
    engine::Ref<engine::GameObject> PointBaseObj;  // not used

    // Found when enabled.
    engine::Ref<engine::GameObject> gameArrow;
    std::vector<engine::Ref<engine::GameObject>> bowArrays;
    engine::Ref<engine::Camera> gameCamera;
    engine::Ref<engine::Text> nAnumText;

    // Aiming and shooting state.
    engine::Touch lastTouch;
    bool canmove = false;
    float pointDes = 0;
    engine::Vec3 pointDown;
    engine::Vec3 pointUp;
    engine::Vec3 heroScreenPos;
    float strength = 0;
    bool isShooting = false;
    int outOfArrow = -1;
    engine::RoutineHandle CheckTimeOutMoving;

    void playAnimSad();
    void playAnimHappy();
    void showHint();
    // Starts the 5 s moving time-out once per hero.
    void checkTimeOutMovingWhenBalloonKilled();
    // The shooting animation of a release: "fight" (1), "fight2" (2), "fight3" (3).
    void shotAnim(int type);

    bool IsMoving() const { return isMoving; }
    void setIsMoving(bool moving) { isMoving = moving; }
    bool IsTimeOutMoving() const { return isTimeOut; }

    // The shot type of an aim indicator rotation z in [0, 360).
    static int shotTypeForAngle(float z);
    // The strength of a release: the drag length and the pointer's distance from the hero.
    static float strengthFor(float dragLength, float pointerDistance);
    // The power bar's fill for the pointer's distance from the hero (before the bar clamps).
    static float powerFor(float pointerDistance);

    void onEnable() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;

  private:
    engine::Routine runCheckTimeOutMoving();
    engine::Routine shootAArrowAnim();
    void updateAnum();
    void ShootArrow();
    void setAnimation(const std::string& name);
    void playMood(const std::string& animation,
                  const std::vector<std::shared_ptr<engine::AudioClip>>& clips);
    bool powerHintActive() const;
    engine::Camera* camera();
    engine::Vec3 pointerWorld();
    engine::Vec3 heroScreenPoint();

    bool isMoving = false;
    bool touchBeganStopped = false;  // the current touch began while paused, failed or won
    bool touchOnUI = false;          // the current touch began on an interface widget
    float scaleHintPanel = 0.005f;
    bool isTimeOut = false;
};

}  // namespace game
