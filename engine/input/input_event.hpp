#pragma once
#include <string>

#include "engine/core/math.hpp"
#include "engine/input/key.hpp"

namespace engine {

// A raw event from the window, a touch script or a test, waiting for the next input snapshot.
// Pointer positions are screen pixels with the origin at the bottom-left.
struct InputEvent {
    enum class Type { PointerDown, PointerMove, PointerUp, PointerCancel, KeyDown, KeyUp, Text };
    Type type = Type::PointerMove;
    Vec2 position;
    int fingerId = 0;  // the mouse is finger 0
    Key key = Key::Escape;
    std::string text;  // typed text in UTF-8; "\b" stands for one backspace

    static InputEvent down(Vec2 p, int finger = 0) { return {Type::PointerDown, p, finger}; }
    static InputEvent move(Vec2 p, int finger = 0) { return {Type::PointerMove, p, finger}; }
    static InputEvent up(Vec2 p, int finger = 0) { return {Type::PointerUp, p, finger}; }
    static InputEvent cancel(Vec2 p, int finger = 0) { return {Type::PointerCancel, p, finger}; }
    static InputEvent keyDown(Key k) { return {Type::KeyDown, {}, 0, k}; }
    static InputEvent keyUp(Key k) { return {Type::KeyUp, {}, 0, k}; }
    static InputEvent typed(std::string t) {
        return {Type::Text, {}, 0, Key::Escape, std::move(t)};
    }
};

}  // namespace engine
