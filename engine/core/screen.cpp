#include "engine/core/screen.hpp"

#include "engine/engine.hpp"

namespace engine {

int Screen::width() { return Engine::get().config().width; }
int Screen::height() { return Engine::get().config().height; }

}  // namespace engine
