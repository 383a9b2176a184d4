#pragma once
#include <string>

namespace engine {

// Settings of the network layer, a service of the world (`world.service<NetSettings>()`), set
// at start-up (the app's --list-url) or by tests.
class NetSettings {
  public:
    // Where the promotion list is fetched from; empty means no list server.
    const std::string& listUrl() const { return listUrl_; }
    void setListUrl(std::string url) { listUrl_ = std::move(url); }

  private:
    std::string listUrl_;
};

}  // namespace engine
