#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/physics/collision2d.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/time/routine.hpp"

namespace game {

// The grinder: turns `speed` whole degrees a frame, wears down wood, stone and glass pressed
// against it (1 damage per 0.8 s in all), drops loose pieces through, and switches off the
// collider of objects with a listed tag once they have stayed on it for over 50 reports.
class RotateItem : public engine::Component {
  public:
    static constexpr int kOverstayReports = 50;
    static constexpr float kGrindSeconds = 0.8f;

    int rotate = 0;
    int speed = 1;
    std::map<std::int64_t, int> listObjEffect;  // reports per object, by instance id
    std::vector<std::string> tags;
    bool waiting = false;

    void update() override;
    void onCollisionStay2D(const engine::Collision2D& c) override;

  private:
    engine::Routine grind(engine::Ref<engine::GameObject> block, int damage);
};

}  // namespace game
