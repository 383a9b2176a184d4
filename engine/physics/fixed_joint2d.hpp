#pragma once
#include "engine/physics/joint2d.hpp"

namespace engine {

// Welds the two bodies in their pose at creation (Box2D weld joint). A frequency of 0 is rigid.
class FixedJoint2D : public Joint2D {
  public:
    float frequency = 0;
    float dampingRatio = 0;

  protected:
    b2Joint* createJoint(b2World& world, b2Body* a, b2Body* b, Vec2 worldAnchor,
                         Vec2 connectedWorldAnchor) override;
};

}  // namespace engine
