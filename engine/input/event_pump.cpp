/*
 * Drains SDL's event queue once per poll and turns it into key, text and pointer events for the
 * input queue. Before draining, it switches SDL's text input to match whether a text entry has the
 * focus. A close request or a size change is only noted while the loop runs on, so later events in
 * the queue are still handled.
 */
#include "engine/input/event_pump.hpp"

#include <SDL.h>

#include "engine/input/input.hpp"

namespace engine {
namespace {
// Returns false and leaves the key unset for codes the engine does not use, so the caller must
// check the result first.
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

bool EventPump::poll(Input* input, const Area& screen) {
    bool open = true;
    // Moves the origin to the area's bottom-left and aims at pixel centres. With an area at 0, 0
    // and 720 high, window row 0 becomes y 719.5 and row 719 becomes 0.5.
    auto toScreen = [&screen](int x, int y) {
        return Vec2{static_cast<float>(x - screen.x) + 0.5f,
                    static_cast<float>(screen.y + screen.height - y) - 0.5f};
    };
    // SDL's text input runs only while an entry has the focus, so that keys are keys otherwise
    // (and an input method shows only then).
    const bool wanted = input && input->textWanted();
    // Both flags start false, so without the synced check the first poll would see no change and
    // leave SDL's text input on.
    if (wanted != typing_ || !synced_) {
        typing_ = wanted;
        synced_ = true;
        if (wanted)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
                if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) resized_ = true;
                break;
            case SDL_TEXTINPUT:
                if (typing_ && input) input->push(InputEvent::typed(ev.text.text));
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Backspace while typing, held keys repeating included, edits the text.
                if (typing_ && input && ev.type == SDL_KEYDOWN &&
                    ev.key.keysym.sym == SDLK_BACKSPACE)
                    input->push(InputEvent::typed("\b"));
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
                // Sent with no button down too, so the pointer position follows a hovering mouse.
                if (input) input->push(InputEvent::move(toScreen(ev.motion.x, ev.motion.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                // A release counts only after a press seen here; one left over after a reset is
                // dropped.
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
