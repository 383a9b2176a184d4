#pragma once
#include <array>
#include <deque>
#include <string>
#include <vector>

#include "engine/input/input_event.hpp"
#include "engine/input/key.hpp"
#include "engine/input/touch.hpp"
#include "engine/input/touch_script.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/system_registry.hpp"
#include "engine/scene/world.hpp"

namespace engine {

// The frame's input snapshot, taken at the start of every frame from the queue of raw events
// (window, touch script, tests). Every reader in a frame sees the same touches and key edges.
// A touch's Began and Ended each show in exactly one frame: a release (or a new press) that
// arrives in the same frame as the press (or release) it follows waits for the next frame.
// The mouse pointer is finger 0; its button 0 is held while that finger is down.
class Input : public EngineSystem {
  public:
    explicit Input(World& world);

    void beginFrame() override;

    // Feeding.
    void push(const InputEvent& event);
    // Replays a script against the world's real time; a refused script is logged and ignored.
    bool play(const TouchScript& script);
    bool scriptFinished() const { return scriptNext_ >= script_.size(); }

    // The snapshot.
    int touchCount() const;
    Touch getTouch(int index) const;  // out of range: logged, a default touch
    const std::vector<Touch>& touches() const;
    Vec2 mousePosition() const;
    Vec2 mouseDelta() const;
    bool mousePresent() const;  // a pointer position has been seen
    bool getMouseButton(int button) const;
    bool getMouseButtonDown(int button) const;
    bool getMouseButtonUp(int button) const;
    bool getKey(Key key) const;
    bool getKeyDown(Key key) const;
    bool getKeyUp(Key key) const;
    // The Back key (Escape) went down in this frame.
    bool backPressed() const { return getKeyDown(Key::Back); }
    // "Mouse X" and "Mouse Y": the pointer's movement this frame, 0.1 per pixel; others 0.
    float getAxis(const std::string& name) const;
    // The text typed in this frame, in UTF-8 and in order; each "\b" is one backspace.
    const std::string& inputString() const { return typed_; }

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
    World& world_;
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
