#pragma once
#include <array>
#include <deque>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/input/input_event.hpp"
#include "engine/input/key.hpp"
#include "engine/input/touch.hpp"
#include "engine/input/touch_script.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

namespace engine {

// The frame's input snapshot, taken at the start of every frame from the queue of raw events
// (window, touch script, tests). Every reader in a frame sees the same touches and key edges.
// A touch's Began and Ended each show in exactly one frame: a release (or a new press) that
// arrives in the same frame as the press (or release) it follows waits for the next frame.
// The mouse pointer is finger 0; its button 0 is held while that finger is down.
class Input : public EngineSystem {
  public:
    explicit Input(Engine& engine);

    void beginFrame() override;

    // Feeding.
    void push(const InputEvent& event);
    // Replays a script against Time::unscaledTime; a refused script is logged and ignored.
    bool play(const TouchScript& script);
    bool scriptFinished() const { return scriptNext_ >= script_.size(); }
    // Raw events for the running engine's input (nothing happens without one).
    static void pushEvent(const InputEvent& event);
    static Input* current();

    // The snapshot.
    static int touchCount();
    static Touch getTouch(int index);  // out of range: logged, a default touch
    static const std::vector<Touch>& touches();
    static Vec2 mousePosition();
    static Vec2 mouseDelta();
    static bool mousePresent();  // a pointer position has been seen
    static bool getMouseButton(int button);
    static bool getMouseButtonDown(int button);
    static bool getMouseButtonUp(int button);
    static bool getKey(Key key);
    static bool getKeyDown(Key key);
    static bool getKeyUp(Key key);
    // The Back key (Escape) went down in this frame.
    static bool backPressed() { return getKeyDown(Key::Back); }
    // "Mouse X" and "Mouse Y": the pointer's movement this frame, 0.1 per pixel; others 0.
    static float getAxis(const std::string& name);
    // The text typed in this frame, in UTF-8 and in order; each "\b" is one backspace.
    static const std::string& inputString();

    // The text entry that takes the keyboard now (null: none). The window sends typed text
    // only while one does.
    void setTextFocus(Component* field) { textFocus_ = field; }
    bool textWanted() const { return static_cast<bool>(textFocus_); }
    Component* textFocus() const { return textFocus_.get(); }

  private:
    enum class Apply { Done, Defer };
    Apply apply(const InputEvent& e);
    Apply applyPointer(const InputEvent& e);
    Touch* findTouch(int finger);
    void feedScript();

    static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
    std::deque<InputEvent> queue_;
    std::vector<Touch> touches_;
    std::vector<bool> beganNow_;  // parallel to touches_: began in this frame
    Vec2 mouse_;
    Vec2 mousePrev_;
    bool mouseSeen_ = false;
    std::array<bool, kKeys> held_{};
    std::array<bool, kKeys> down_{};
    std::array<bool, kKeys> up_{};
    std::string typed_;
    Ref<Component> textFocus_;
    std::vector<TouchScript::Event> script_;
    size_t scriptNext_ = 0;
};

}  // namespace engine
