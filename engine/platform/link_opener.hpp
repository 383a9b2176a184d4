#pragma once
#include <string>
#include <vector>

namespace engine {

class DebugLog;

// Opens links in the system. Only http, https and market links with a host are acted on; others
// are refused and logged. Headless (the default) it only records what it was asked to open; with
// a window it starts the opener command (xdg-open) with the link as its one argument, never
// through a shell, and does not wait for it. A service of the world
// (`world.service<LinkOpener>()`). Main thread only.
class LinkOpener {
  public:
    // Refused links and failed starts are said on `log`, which must outlive it.
    explicit LinkOpener(DebugLog& log) : log_(log) {}
    ~LinkOpener();
    LinkOpener(const LinkOpener&) = delete;
    LinkOpener& operator=(const LinkOpener&) = delete;

    // True when the link was accepted (recorded as opened).
    bool open(const std::string& url);
    const std::vector<std::string>& opened() const { return opened_; }
    const std::vector<std::string>& refused() const { return refused_; }

    void setHeadless(bool headless) { headless_ = headless; }
    bool headless() const { return headless_; }
    // The program started for a link, looked up in PATH (tests point it at a stand-in).
    void setOpenerCommand(const std::string& command) { command_ = command; }
    // Collects finished opener processes; with wait, blocks until all have ended.
    void reapChildren(bool wait = false);

    static bool isAllowedUrl(const std::string& url);
    // Two or more dot-separated segments, each a letter then letters, digits or '_'; at most 255.
    static bool isValidPackageId(const std::string& text);

  private:
    void spawnOpener(const std::string& url);

    DebugLog& log_;
    std::vector<std::string> opened_;
    std::vector<std::string> refused_;
    bool headless_ = true;
    std::string command_ = "xdg-open";
    std::vector<int> children_;  // process ids
};

}  // namespace engine
