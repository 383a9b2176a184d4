#pragma once
#include <functional>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace game {

// What a blast does to what it reaches, written once for the bomb and the rocket. Every
// collider in the circle is met in the order the query gives, its collider object read:
// an effect (tag contains "Fx") is skipped; with `dropsPieces` a broken piece may drop through
// the floor and is then left alone; a body is pushed away; a `Hurtable` hears it (balloons pop,
// sheep die on the host, blocks lose `damage` levels); the hinges of anything else break.
class Blast {
  public:
    static constexpr float kForce = 1000;
    static constexpr float kForceRadius = 9;

    engine::Vec3 at;
    float radius = 1;
    int damage = 3;
    // Balloons pop by the "enemy" tag, and with this by a name containing "balloon" too.
    bool popsByName = false;
    // Pieces of broken blocks ("PieceSlice") drop through at the drawn odds.
    bool dropsPieces = false;
    // Called for every collider not skipped, before it is touched.
    std::function<void()> eachHit;

    // Runs the blast from `host`. False when the host was removed on the way.
    bool run(engine::Component& host) const;
};

}  // namespace game
