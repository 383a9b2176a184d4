#pragma once
#include <string>
#include <vector>

namespace engine {

// The debug log: one message a line on standard error; tests capture it to read what was said.
// Each world owns one (`world.log()`); code below the world is handed it by its owner.
class DebugLog {
  public:
    void log(const std::string& message);
    void warning(const std::string& message);
    void error(const std::string& message);

    // While capturing, messages are kept (and still printed unless quiet).
    void startCapture(bool quiet = true);
    void stopCapture();
    const std::vector<std::string>& captured() const { return lines_; }
    bool contains(const std::string& fragment) const;
    void clearCaptured();

  private:
    void emit(const std::string& message);

    bool capturing_ = false;
    bool quiet_ = false;
    std::vector<std::string> lines_;
};

}  // namespace engine
