#pragma once

namespace engine {

// Keys the game and the window care about. Escape is the platform's Back key.
enum class Key {
    Escape,
    Back = Escape,
    Return,
    Space,
    Backspace,
    Tab,
    Left,
    Right,
    Up,
    Down,
    Count
};

}  // namespace engine
