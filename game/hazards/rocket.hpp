#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/particle_system.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/physics/collision2d.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/transform.hpp"
#include "engine/time/routine.hpp"
#include "engine/tween/tween_path.hpp"

namespace game {

// A rocket on its launcher: it shows one of three aim markers, the next every 3 s, until its
// switch launches it along the marker's path; 0.5 s after the path's end or a tagged collision
// it blasts (reach 1.7): balloons pop, sheep die, blocks lose 4 levels, hinges break.
class Rocket : public engine::Component {
  public:
    bool isACtiveBoom = false;
    bool isACtiveMove = false;
    engine::Ref<engine::GameObject> BomExpolor;  // template
    engine::Ref<engine::ParticleSystem> fire;
    std::shared_ptr<engine::AudioClip> audioExplosison;
    engine::Ref<engine::TweenPath> path1, path2, path3;
    engine::Ref<engine::Transform> pos1, pos2, pos3;
    int type = 1;
    std::vector<std::string> tags;
    int time = 0;

    static constexpr float kRadius = 1.7f;
    static constexpr int kDamage = 4;

    void Shot();
    void moveComplete();
    engine::Routine StartBomb();

    void awake() override;
    void update() override;
    void onCollisionEnter2D(const engine::Collision2D& collision) override;

  private:
    engine::TweenPath* path(int t) const;
    engine::Transform* marker(int t) const;
    void hideMarkers();
};

}  // namespace game
