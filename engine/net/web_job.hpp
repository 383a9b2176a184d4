#pragma once
#include <atomic>
#include <string>

#include "engine/net/icon_decoder.hpp"
#include "engine/net/web_request.hpp"

namespace engine {

// The part of a request shared with the worker. The worker writes the result before it hands
// the job back under the client's lock; `delivered` is the main thread's alone.
struct WebRequest::Job {
    std::string url;
    WebLimits limits;
    std::atomic<bool> cancelled{false};
    std::string body;
    std::string error;
    long status = 0;
    bool wantImage = false;  // the body must be a PNG, decoded by the worker into `image`
    DecodedImage image;
    bool delivered = false;
};

}  // namespace engine
