#pragma once

namespace engine {

// The screen (window or off-screen surface) in pixels, one per world; the engine sets its size.
class Screen {
  public:
    int width() const { return width_; }
    int height() const { return height_; }
    void setSize(int width, int height) {
        width_ = width;
        height_ = height;
    }

  private:
    int width_ = 1280;
    int height_ = 720;
};

}  // namespace engine
