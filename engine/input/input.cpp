/*
 * Turns a queue of raw events into one steady snapshot per frame. Pushed events wait until the
 * frame begins; then last frame's edges are cleared, due script events join the back of the queue,
 * and events are applied in order. An event that would hide a press or release from this frame's
 * readers is deferred, and it holds back everything behind it. The readers only look at the
 * result, so their answers stay the same until the next frame begins.
 */
#include "engine/input/input.hpp"

#include "engine/core/debug_log.hpp"
#include "engine/time/time.hpp"

namespace engine {

ENGINE_SYSTEM(Input, SystemOrder::Input);

namespace {
size_t keyIndex(Key k) {
    auto i = static_cast<size_t>(k);
    // Keeps the index inside the arrays; callers check validKey first, so a bad key is not taken
    // for key 0.
    return i < static_cast<size_t>(Key::Count) ? i : 0;
}
bool validKey(Key k) {
    return static_cast<int>(k) >= 0 && static_cast<int>(k) < static_cast<int>(Key::Count);
}
}  // namespace

Input::Input(World& world) : world_(world) {}

void Input::push(const InputEvent& event) {
    queue_.push_back(event);
}

bool Input::play(const TouchScript& script) {
    if (!script.ok()) {
        for (auto& e : script.errors()) world_.log().error(e);
        world_.log().error("touch script refused: " + script.name());
        return false;
    }
    // Replaces a script still running; its events not yet queued are dropped.
    script_ = script.events();
    scriptNext_ = 0;
    return true;
}

void Input::feedScript() {
    if (scriptNext_ >= script_.size()) return;
    // The margin keeps a rounding error from delaying an event by a frame. Times are compared with
    // the world's total real time, not the time since play was called: at 5 s, an event marked 2 s
    // is due at once.
    const double now = world_.clock().unscaledTime + 1e-9;
    // Stops at the first event not yet due, so this relies on the events being in time order.
    while (scriptNext_ < script_.size() && script_[scriptNext_].time <= now)
        queue_.push_back(script_[scriptNext_++].event);
}

Touch* Input::findTouch(int finger) {
    for (auto& t : touches_)
        if (t.fingerId == finger) return &t;
    return nullptr;
}

void Input::beginFrame() {
    // Last frame's releases are gone; everyone else rests until an event says otherwise.
    for (size_t i = touches_.size(); i-- > 0;) {
        TouchPhase p = touches_[i].phase;
        if (p == TouchPhase::Ended || p == TouchPhase::Canceled)
            touches_.erase(touches_.begin() + i);
    }
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    // Sized after the erasing above, so its entries line up with the touches that remain.
    beganNow_.assign(touches_.size(), false);
    down_.fill(false);
    up_.fill(false);
    typed_.clear();
    // Saved before any event is applied, so the delta covers the whole frame's movement.
    mousePrev_ = mouse_;

    feedScript();
    while (!queue_.empty()) {
        // The deferred event stays at the front and is tried first next frame, which keeps the
        // order of events.
        if (apply(queue_.front()) == Apply::Defer) break;
        queue_.pop_front();
    }
}

Input::Apply Input::apply(const InputEvent& e) {
    using T = InputEvent::Type;
    switch (e.type) {
        case T::KeyDown:
        case T::KeyUp: {
            if (!validKey(e.key)) return Apply::Done;
            size_t k = keyIndex(e.key);
            if (e.type == T::KeyDown) {
                // A repeated key down while the key is held makes no new edge.
                if (!held_[k]) down_[k] = true;
                held_[k] = true;
            } else if (held_[k]) {
                // Held for at least the frame it went down in.
                if (down_[k]) return Apply::Defer;
                held_[k] = false;
                up_[k] = true;
            }
            return Apply::Done;
        }
        case T::Text:
            typed_ += e.text;
            return Apply::Done;
        default:
            break;
    }

    Apply result = applyPointer(e);
    // Finger 0 drives the mouse, hovering included. A deferred event moves it only once it is
    // applied.
    if (result == Apply::Done && e.fingerId == 0) {
        mouse_ = e.position;
        mouseSeen_ = true;
    }
    return result;
}

Input::Apply Input::applyPointer(const InputEvent& e) {
    using T = InputEvent::Type;
    Touch* t = findTouch(e.fingerId);
    // The position in the touch list also picks the matching began flag.
    size_t index = t ? static_cast<size_t>(t - touches_.data()) : 0;
    const bool ended = t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled);
    switch (e.type) {
        case T::PointerDown:
            if (ended) return Apply::Defer;  // a new press after a release in this frame
            if (t) {
                // A press for a finger already down counts as a move. A touch that began in this
                // frame stays Began, so readers do not miss the press.
                if (!beganNow_[index] && !(t->position == e.position)) t->phase = TouchPhase::Moved;
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                return Apply::Done;
            }
            touches_.push_back({e.fingerId, e.position, {}, TouchPhase::Began});
            // Grows together with the touch list; the two must stay the same length.
            beganNow_.push_back(true);
            return Apply::Done;
        case T::PointerMove:
            if (!t || ended) return Apply::Done;  // hovering, or after the release
            if (!beganNow_[index] && !(t->position == e.position)) t->phase = TouchPhase::Moved;
            // Moves add up within a frame: x going from 10 to 13 to 18 gives a delta of 8.
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            return Apply::Done;
        case T::PointerUp:
        case T::PointerCancel:
            if (!t || ended) return Apply::Done;
            if (beganNow_[index]) return Apply::Defer;  // let the Began be seen first
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            // The ended touch stays listed for the rest of this frame, and the next beginFrame
            // removes it.
            t->phase = e.type == T::PointerUp ? TouchPhase::Ended : TouchPhase::Canceled;
            return Apply::Done;
        default:
            return Apply::Done;
    }
}

// --- readers -------------------------------------------------------------------------------

int Input::touchCount() const {
    return static_cast<int>(touches_.size());
}

// The reference shows the live list, which changes when the next frame begins.
const std::vector<Touch>& Input::touches() const {
    return touches_;
}

Touch Input::getTouch(int index) const {
    const auto& all = touches();
    if (index < 0 || index >= static_cast<int>(all.size())) {
        world_.log().error("Index out of bounds: no touch " + std::to_string(index));
        return {};
    }
    return all[static_cast<size_t>(index)];
}

Vec2 Input::mousePosition() const {
    return mouse_;
}

Vec2 Input::mouseDelta() const {
    return mouse_ - mousePrev_;
}

bool Input::mousePresent() const {
    return mouseSeen_;
}

namespace {
const Touch* mouseTouch(const Input& in) {
    for (auto& t : in.touches())
        if (t.fingerId == 0) return &t;
    return nullptr;
}
}  // namespace

bool Input::getMouseButton(int button) const {
    // Buttons other than 0 have no touch behind them and read as not pressed.
    const Touch* t = button == 0 ? mouseTouch(*this) : nullptr;
    return t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled;
}

bool Input::getMouseButtonDown(int button) const {
    const Touch* t = button == 0 ? mouseTouch(*this) : nullptr;
    // True for one frame, since the next beginFrame sets the phase to Stationary.
    return t && t->phase == TouchPhase::Began;
}

bool Input::getMouseButtonUp(int button) const {
    const Touch* t = button == 0 ? mouseTouch(*this) : nullptr;
    return t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled);
}

bool Input::getKey(Key key) const {
    return validKey(key) && held_[keyIndex(key)];
}

bool Input::getKeyDown(Key key) const {
    return validKey(key) && down_[keyIndex(key)];
}

bool Input::getKeyUp(Key key) const {
    return validKey(key) && up_[keyIndex(key)];
}

float Input::getAxis(const std::string& name) const {
    // A move of 25 pixels to the right in one frame gives 2.5.
    if (name == "Mouse X") return mouseDelta().x * 0.1f;
    if (name == "Mouse Y") return mouseDelta().y * 0.1f;
    return 0;
}

}  // namespace engine
