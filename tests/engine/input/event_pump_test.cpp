#include "engine/input/event_pump.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/engine.hpp"
#include "engine/input/input.hpp"

using namespace engine;

namespace {

// SDL's own event queue, as a window fills it, drained by the pump into a world's input.
class EventPumpTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError(); }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

    // Pushes one SDL event, polls, and returns the text the next frame sees.
    std::string typedAfter(const SDL_Event& ev) {
        pump.poll(input, area);  // sets SDL's text input as the focus asks
        SDL_Event copy = ev;
        SDL_PushEvent(&copy);
        pump.poll(input, area);
        engine.frame();
        return input->inputString();
    }
    static SDL_Event text(const char* s) {
        SDL_Event ev{};
        ev.type = SDL_TEXTINPUT;
        std::strncpy(ev.text.text, s, sizeof ev.text.text - 1);
        return ev;
    }
    static SDL_Event key(SDL_Keycode code) {
        SDL_Event ev{};
        ev.type = SDL_KEYDOWN;
        ev.key.keysym.sym = code;
        return ev;
    }

    Engine engine;
    Input* input = engine.system<Input>();
    EventPump pump;
    EventPump::Area area{0, 0, 1280, 720};
};

// Typed text and backspace reach the input only while a text entry has the focus; without one
// keys stay keys (Backspace is then no edit).
TEST_F(EventPumpTest, TypedTextReachesTheInputOnlyWhileAnEntryHasTheFocus) {
    GameObject* go = engine.createObject("field");
    Component* field = go->addComponent<Component>();
    struct Case {
        const char* what;
        bool focused;
        SDL_Event ev;
        std::string seen;
    } cases[] = {
        {"typed text while focused", true, text("h\xC3\xA9"), "h\xC3\xA9"},
        {"backspace while focused", true, key(SDLK_BACKSPACE), "\b"},
        {"typed text with no focus", false, text("abc"), ""},
        {"backspace with no focus", false, key(SDLK_BACKSPACE), ""},
    };
    for (const Case& c : cases) {
        input->setTextFocus(c.focused ? field : nullptr);
        EXPECT_EQ(typedAfter(c.ev), c.seen) << c.what;
        EXPECT_EQ(SDL_IsTextInputActive() == SDL_TRUE, c.focused) << c.what;
    }
}

}  // namespace
