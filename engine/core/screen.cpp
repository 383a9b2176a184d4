/*
 * Holds one width and height shared by the whole process, 1280 by 720 until setSize replaces both.
 */
#include "engine/core/screen.hpp"

namespace engine {
namespace {
int screenWidth = 1280;
int screenHeight = 720;
}  // namespace

int Screen::width() {
    return screenWidth;
}
int Screen::height() {
    return screenHeight;
}

void Screen::setSize(int width, int height) {
    screenWidth = width;
    screenHeight = height;
}

}  // namespace engine
