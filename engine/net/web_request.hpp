#pragma once
#include <cstddef>
#include <memory>
#include <string>

namespace engine {

struct DecodedImage;
class World;

// Bounds of one GET: the server is not ours, so nothing it sends may stall or swamp the game.
struct WebLimits {
    std::size_t maxBytes = 1024 * 1024;
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 15000;
    int maxRedirects = 3;  // to http or https only; 0 follows none
    int maxImageSide = 1024;
};

// One HTTP GET, run by the engine's web client on its worker thread and delivered on the main
// thread at the start of a frame. Routines wait on it with `co_await request`. Dropping the last
// handle cancels a transfer still running.
class WebRequest {
  public:
    struct Job;

    // Starts the request on the world's web client; without one it is done at once with an
    // error.
    static std::shared_ptr<WebRequest> get(World& world, const std::string& url,
                                           const WebLimits& limits = {});
    // The same for an image: the body must be a PNG of at most limits.maxImageSide a side. The
    // worker checks and decodes it, so the main thread only copies pixels; anything else ends
    // the request with an error.
    static std::shared_ptr<WebRequest> getImage(World& world, const std::string& url,
                                                const WebLimits& limits = {});

    explicit WebRequest(std::shared_ptr<Job> job);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& url() const;
    // Finished (with or without an error) and delivered to the main thread.
    bool isDone() const;
    // Empty on success and until done; a short text otherwise ("HTTP 500", "timed out", ...).
    const std::string& error() const;
    long status() const;
    // The body received; empty until done, after an error, and for an image.
    const std::string& text() const;
    // The image of getImage, once done without an error; null otherwise.
    const DecodedImage* image() const;

  private:
    static std::shared_ptr<WebRequest> start(World& world, const std::string& url,
                                             const WebLimits& limits, bool image);
    std::shared_ptr<Job> job_;
};

}  // namespace engine
