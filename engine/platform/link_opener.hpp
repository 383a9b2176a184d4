#pragma once
#include <string>
#include <vector>

namespace engine {

// Opens links in the system. Only http, https and market links with a host are acted on; others
// are refused and logged. Headless (the default) it only records what it was asked to open; with
// a window it starts the opener command (xdg-open) with the link as its one argument, never
// through a shell, and does not wait for it. Main thread only.
class LinkOpener {
  public:
    // True when the link was accepted (recorded as opened).
    static bool open(const std::string& url);
    static const std::vector<std::string>& opened();
    static const std::vector<std::string>& refused();
    // Clears both lists.
    static void clearOpened();

    static void setHeadless(bool headless);
    static bool headless();
    // The program started for a link, looked up in PATH (tests point it at a stand-in).
    static void setOpenerCommand(const std::string& command);
    // Collects finished opener processes; with wait, blocks until all have ended.
    static void reapChildren(bool wait = false);

    static bool isAllowedUrl(const std::string& url);
    // Two or more dot-separated segments, each a letter then letters, digits or '_'; at most 255.
    static bool isValidPackageId(const std::string& text);
};

}  // namespace engine
