/*
 * Drives rotation, scale and position with sine waves around a rest pose. awake captures that pose
 * through Recalculate, and update then works out the enabled channels afresh from absolute
 * unscaled time, so no error builds up from frame to frame. Code that moves an animated object
 * must call Recalculate afterwards, or the next update puts it back around the old pose.
 */
#include "game/objects/linear_animatior.hpp"

#include <cmath>

#include "engine/scene/component_registry.hpp"
#include "engine/scene/world.hpp"
#include "engine/time/time.hpp"

namespace game {

void LinearAnimatior::awake() {
    Recalculate();
}

// Takes the pose of this moment as the new centre, including any swing in progress: with a rest x
// of 2 and an amplitude of 1, a call at the crest makes the centre 3.
void LinearAnimatior::Recalculate() {
    engine::Transform& t = transform();
    sizeXoffset = t.localScale().x;
    sizeYoffset = t.localScale().y;
    rotZoffset = t.localEulerAngles().z;
    posXoffset = t.localPosition().x;
    posYoffset = t.localPosition().y;
}

void LinearAnimatior::update() {
    float t = static_cast<float>(world()->time().unscaledTime());
    engine::Transform& tr = transform();
    // rotZphase is added to the time before the frequency multiplies it, so it is a shift in
    // seconds; the size phases are added after the multiplication and are radians.
    if (rotZ)
        tr.setLocalEulerAngles(
            {0, 0,
             rotZoffset + rotZampl * std::sin(rotZfreq * (rotZphase + t)) + rotZvelocity * t});
    if (sizeX || sizeY) {
        // Starts from the current scale so that an axis which is switched off, and z, keep their
        // values.
        engine::Vec3 s = tr.localScale();
        if (sizeX) s.x = sizeXoffset + sizeXampl * std::sin(sizeXphase + sizeXfreq * t);
        if (sizeY) s.y = sizeYoffset + sizeYampl * std::sin(sizeYphase + sizeYfreq * t);
        tr.setLocalScale(s);
    }
    if (posX || posY) {
        engine::Vec3 p = tr.localPosition();
        if (posX) p.x = posXoffset + posXampl * std::sin(posXfreq * t);
        if (posY) p.y = posYoffset + posYampl * std::sin(posYfreq * t);
        tr.setLocalPosition(p);
    }
}

ENGINE_COMPONENT(LinearAnimatior) {
    type.field("rotZ", &LinearAnimatior::rotZ)
        .field("rotZampl", &LinearAnimatior::rotZampl)
        .field("rotZfreq", &LinearAnimatior::rotZfreq)
        .field("rotZphase", &LinearAnimatior::rotZphase)
        .field("rotZvelocity", &LinearAnimatior::rotZvelocity)
        .field("sizeX", &LinearAnimatior::sizeX)
        .field("sizeXampl", &LinearAnimatior::sizeXampl)
        .field("sizeXfreq", &LinearAnimatior::sizeXfreq)
        .field("sizeXphase", &LinearAnimatior::sizeXphase)
        .field("sizeY", &LinearAnimatior::sizeY)
        .field("sizeYampl", &LinearAnimatior::sizeYampl)
        .field("sizeYfreq", &LinearAnimatior::sizeYfreq)
        .field("sizeYphase", &LinearAnimatior::sizeYphase)
        .field("posX", &LinearAnimatior::posX)
        .field("posXampl", &LinearAnimatior::posXampl)
        .field("posXfreq", &LinearAnimatior::posXfreq)
        .field("posXvelocity", &LinearAnimatior::posXvelocity)
        .field("posY", &LinearAnimatior::posY)
        .field("posYampl", &LinearAnimatior::posYampl)
        .field("posYfreq", &LinearAnimatior::posYfreq)
        .field("posYvelocity", &LinearAnimatior::posYvelocity)
        .op("Recalculate", &LinearAnimatior::Recalculate);
}

}  // namespace game
