#pragma once

namespace engine {

// The screen (window or off-screen surface) in pixels.
class Screen {
public:
    static int width();
    static int height();
};

}  // namespace engine
