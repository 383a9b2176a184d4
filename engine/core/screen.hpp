#pragma once

namespace engine {

// The screen (window or off-screen surface) in pixels; the engine sets its size.
class Screen {
public:
    static int width();
    static int height();
    static void setSize(int width, int height);
};

}  // namespace engine
