#pragma once
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace game {

// Moves, turns and stretches its object on sine waves of real time, so pause and slow motion
// leave it alone.
class LinearAnimatior : public engine::Component {
  public:
    bool rotZ = false;
    float rotZampl = 0, rotZfreq = 0, rotZoffset = 0, rotZphase = 0, rotZvelocity = 0;
    bool sizeX = false;
    float sizeXampl = 0, sizeXfreq = 0, sizeXphase = 0, sizeXoffset = 1;
    bool sizeY = false;
    float sizeYampl = 0, sizeYfreq = 0, sizeYphase = 0, sizeYoffset = 1;
    bool posX = false;
    float posXampl = 0, posXfreq = 0, posXoffset = 1, posXvelocity = 0;
    bool posY = false;
    float posYampl = 0, posYfreq = 0, posYoffset = 1, posYvelocity = 0;
    engine::Vec3 z{};

    void Recalculate();

    void awake() override;
    void update() override;
};

}  // namespace game
