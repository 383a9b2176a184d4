#pragma once
#include <string>

namespace engine {

// Settings of the network layer, set once at start-up (the app's --list-url) or by tests.
class NetSettings {
  public:
    // Where the promotion list is fetched from; empty means no list server.
    static const std::string& listUrl();
    static void setListUrl(std::string url);

    static void reset();
};

}  // namespace engine
