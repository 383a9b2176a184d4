#pragma once

namespace game {

// What makes this game run on the engine: registers the game's systems under its own entries of
// the systems' order. Its component types register themselves as their files are linked in.
// Called once by the app before the first engine starts; calling it again does nothing.
void registerGame();

}  // namespace game
