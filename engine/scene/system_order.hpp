#pragma once

namespace engine {

// The order of the systems within each frame step, the one place the engine's entries are set:
// a system registers under its own entry (ENGINE_SYSTEM(Type, SystemOrder::X)), and no two share
// one, so the order never depends on which file the linker happens to initialise first. A game
// adds its own entries as values of this type after the engine's (see SystemRegistry).
enum class SystemOrder : int {
    Input = 0,       // the input snapshot, before anything reads it
    Net = 5,         // finished web requests, handed to their callers on the main thread
    Physics = 10,    // the fixed steps
    Physics3D = 15,  // the 3D bodies' step, after the 2D one
    UI = 20,         // pointer over widgets, clicks
    Tweens = 30,     // after routines
    Audio = 40,
    Render = 50,      // draws the frame
    GameFirst = 100,  // the first entry left to the game; every later value is the game's too
};

}  // namespace engine
