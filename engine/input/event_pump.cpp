#include "engine/input/event_pump.hpp"

#include <SDL.h>

#include "engine/input/input.hpp"

namespace engine {
namespace {
bool mapKey(SDL_Keycode code, Key& key) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            key = Key::Back;
            return true;
        case SDLK_RETURN:
            key = Key::Return;
            return true;
        case SDLK_SPACE:
            key = Key::Space;
            return true;
        case SDLK_BACKSPACE:
            key = Key::Backspace;
            return true;
        case SDLK_TAB:
            key = Key::Tab;
            return true;
        case SDLK_LEFT:
            key = Key::Left;
            return true;
        case SDLK_RIGHT:
            key = Key::Right;
            return true;
        case SDLK_UP:
            key = Key::Up;
            return true;
        case SDLK_DOWN:
            key = Key::Down;
            return true;
        default:
            return false;
    }
}
}  // namespace

bool EventPump::poll(Input* input, int heightPixels) {
    bool open = true;
    auto toScreen = [heightPixels](int x, int y) {
        return Vec2{static_cast<float>(x) + 0.5f, static_cast<float>(heightPixels - y) - 0.5f};
    };
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                Key key;
                if (ev.key.repeat || !mapKey(ev.key.keysym.sym, key)) break;
                if (input)
                    input->push(ev.type == SDL_KEYDOWN ? InputEvent::keyDown(key)
                                                       : InputEvent::keyUp(key));
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
                if (ev.button.button != SDL_BUTTON_LEFT) break;
                pointerDown_ = true;
                if (input) input->push(InputEvent::down(toScreen(ev.button.x, ev.button.y)));
                break;
            case SDL_MOUSEMOTION:
                if (input) input->push(InputEvent::move(toScreen(ev.motion.x, ev.motion.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (ev.button.button != SDL_BUTTON_LEFT || !pointerDown_) break;
                pointerDown_ = false;
                if (input) input->push(InputEvent::up(toScreen(ev.button.x, ev.button.y)));
                break;
            default:
                break;
        }
    }
    return open;
}

}  // namespace engine
