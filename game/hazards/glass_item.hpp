#pragma once
#include <memory>

#include "engine/physics/collision2d.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/ref.hpp"
#include "engine/time/routine.hpp"
#include "game/objects/hurtable.hpp"

namespace game {

class AudioShot;
class GroupBox;

// A breakable block of wood or glass: its sprite shows its damage level (4 intact down to 1),
// and when the level runs out it breaks into loose pieces through its Sliceable, or without
// one vanishes behind an effect. A block in a group makes the group's blocks break instead.
class GlassItem : public engine::Component, public Hurtable {
  public:
    std::shared_ptr<engine::Sprite> lv1;
    std::shared_ptr<engine::Sprite> lv2;
    std::shared_ptr<engine::Sprite> lv3;
    std::shared_ptr<engine::Sprite> lv4;
    engine::Ref<engine::GameObject> effect;  // template
    engine::Ref<GroupBox> groupBox;
    engine::Ref<engine::SpriteRenderer> SRenderer;
    int level = 4;
    bool canActtack = true;
    engine::Ref<AudioShot> audioShot;
    bool isCrash = false;
    int MaxCrashPicece = 3;
    bool DestroyByArrow = true;
    bool ReleaseChildOnCrash = true;

    static constexpr float kBurnDelay = 1.8f;

    bool IsKilled() const { return isKilled; }
    void setIsKilled(bool on) { isKilled = on; }

    // Breaks the block now (no guard: a second call before the block is gone breaks it again).
    void onCrash();
    void takeDamage(int dame);
    // The damage lands after timeDelay seconds of scaled time, unless the block is gone.
    void takeDamage(int dame, float timeDelay);
    engine::Routine RuntakeDamage(int dame, float timeDelay);

    // A blast takes `damage` levels now (and leaves the hinges); fire takes them 1.8 s later,
    // unless the block is already breaking.
    bool onBlast(engine::Component& host, int damage, bool tagged) override;
    bool onFire(int damage) override;

    void awake() override;
    void onCollisionEnter2D(const engine::Collision2D& collision) override;

  private:
    void lowerLevel(int by);
    void showLevel();
    engine::Routine cooldown();
    bool isKilled = false;
};

}  // namespace game
