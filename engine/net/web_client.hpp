#pragma once
#include <memory>
#include <string>
#include <thread>

#include "engine/scene/system_registry.hpp"
#include "engine/scene/world.hpp"
#include "engine/net/web_request.hpp"

namespace engine {

// HTTP GETs over libcurl on one worker thread (a multi handle runs them side by side). Finished
// requests are handed to the main thread when a frame begins, so game code never sees a thread.
// Destroying the engine cancels what is still running.
class WebClient : public EngineSystem {
  public:
    explicit WebClient(World& world);
    ~WebClient() override;
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    std::shared_ptr<WebRequest> get(const std::string& url, const WebLimits& limits, bool image);

    void beginFrame() override;
    // Hands over what has finished now (tests that do not run frames).
    void deliver();
    // Requests started and not yet delivered.
    int pending() const { return pending_; }

  private:
    struct Shared;
    bool startWorker();  // on the first request, so engines that fetch nothing cost nothing
    void run();

    World& world_;
    std::shared_ptr<Shared> shared_;
    std::thread worker_;
    int pending_ = 0;
    bool failed_ = false;
};

}  // namespace engine
