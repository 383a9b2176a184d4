#include "engine/net/web_request.hpp"

#include "engine/core/debug_log.hpp"
#include "engine/net/web_client.hpp"
#include "engine/net/web_job.hpp"
#include "engine/render/texture.hpp"

namespace engine {

namespace {
const std::string kNoBody;

// Width and height from a PNG header, read before decoding so that a small file that claims a
// huge picture is refused without allocating it.
bool pngSize(const std::string& bytes, long& w, long& h) {
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 24 || bytes.compare(0, 8, reinterpret_cast<const char*>(sig), 8) != 0 ||
        bytes.compare(12, 4, "IHDR") != 0)
        return false;
    auto be32 = [&](size_t at) {
        long v = 0;
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    w = be32(16);
    h = be32(20);
    return true;
}
}  // namespace

std::shared_ptr<WebRequest> WebRequest::get(World& world, const std::string& url,
                                            const WebLimits& limits) {
    if (WebClient* c = world.system<WebClient>()) return c->get(url, limits);
    auto job = std::make_shared<Job>();
    job->url = url;
    job->error = "no web client";
    job->delivered = true;
    return std::make_shared<WebRequest>(job);
}

WebRequest::WebRequest(std::shared_ptr<Job> job) : job_(std::move(job)) {}

WebRequest::~WebRequest() {
    job_->cancelled = true;
}

const std::string& WebRequest::url() const {
    return job_->url;
}

bool WebRequest::isDone() const {
    return job_->delivered;
}

// Read only once delivered: until then the worker may still be writing the result.
const std::string& WebRequest::error() const {
    return job_->delivered ? job_->error : kNoBody;
}

long WebRequest::status() const {
    return job_->delivered ? job_->status : 0;
}

const std::string& WebRequest::text() const {
    return job_->delivered ? job_->body : kNoBody;
}

std::shared_ptr<Texture> WebRequest::texture() {
    if (decoded_ || !job_->delivered) return texture_;
    decoded_ = true;
    if (!job_->error.empty() || job_->body.empty()) return nullptr;
    const long side = job_->limits.maxImageSide;
    long w = 0, h = 0;
    if (pngSize(job_->body, w, h) && (w < 1 || h < 1 || w > side || h > side)) {
        DebugLog::error("image from " + job_->url + " is " + std::to_string(w) + "x" +
                        std::to_string(h) + ", above the limit of " + std::to_string(side));
        return nullptr;
    }
    auto t = Texture::fromBytes(job_->body);
    if (!t) {
        DebugLog::error("the data from " + job_->url + " is not an image");
        return nullptr;
    }
    if (t->width() > side || t->height() > side) {
        DebugLog::error("image from " + job_->url + " is larger than " + std::to_string(side) +
                        " pixels a side");
        return nullptr;
    }
    texture_ = std::move(t);
    return texture_;
}

}  // namespace engine
