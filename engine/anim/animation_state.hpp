#pragma once
#include <string>

#include "engine/anim/animation_clip.hpp"

namespace engine {

// The playing state of one clip in an Animation: where it is and whether it advances by itself.
struct AnimationState {
    std::string name;
    float time = 0;
    float speed = 1;
    float weight = 1;
    float length = 0;
    WrapMode wrapMode = WrapMode::Once;
    // An enabled state advances every frame and is applied when sampled.
    bool enabled = false;
    bool fresh = false;  // played and not advanced yet: events at its start time are due
};

}  // namespace engine
