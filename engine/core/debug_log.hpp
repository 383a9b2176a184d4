#pragma once
#include <string>
#include <vector>

namespace engine {

// The debug log: one message a line on standard error; tests capture it to read what was said.
class DebugLog {
public:
    static void log(const std::string& message);
    static void warning(const std::string& message);
    static void error(const std::string& message);

    // While capturing, messages are kept (and still printed unless quiet).
    static void startCapture(bool quiet = true);
    static void stopCapture();
    static const std::vector<std::string>& captured();
    static bool contains(const std::string& fragment);
    static void clearCaptured();
};

}  // namespace engine
