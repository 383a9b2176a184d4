#pragma once
#include <string>
#include <vector>

#include "engine/input/input_event.hpp"

namespace engine {

// A recorded run of touches and Back presses, one event a line:
//   <seconds> down|move|up <x> <y>      screen pixels, origin bottom-left
//   <seconds> key back
// '#' starts a comment. Seconds are real time from the start of the run and never go back.
// A script with any bad line is refused as a whole: errors() names each line, events() is empty.
class TouchScript {
  public:
    struct Event {
        double time = 0;
        InputEvent event;
        int line = 0;
    };

    static TouchScript load(const std::string& path);
    static TouchScript fromText(const std::string& text, const std::string& name = "touch script");

    bool ok() const { return errors_.empty(); }
    const std::vector<std::string>& errors() const { return errors_; }
    const std::vector<Event>& events() const { return events_; }
    const std::string& name() const { return name_; }

  private:
    std::string name_;
    std::vector<Event> events_;
    std::vector<std::string> errors_;
};

}  // namespace engine
