/*
 * The game's side of one GET: a WebRequest wraps a job it shares with the worker. start hands the
 * work to the world's WebClient, or without one builds a job already marked done. The getters for
 * the result look at delivered first, so a half-written one is not seen, and destruction raises
 * the cancel flag.
 */
#include "engine/net/web_request.hpp"

#include "engine/core/debug_log.hpp"
#include "engine/net/web_client.hpp"
#include "engine/net/web_job.hpp"

namespace engine {

namespace {
// Getters return references, so the empty answer needs an object that outlives the call.
const std::string kNoBody;
}  // namespace

std::shared_ptr<WebRequest> WebRequest::start(World& world, const std::string& url,
                                              const WebLimits& limits, bool image) {
    if (WebClient* c = world.system<WebClient>()) return c->get(url, limits, image);
    auto job = std::make_shared<Job>();
    job->url = url;
    job->wantImage = image;
    job->error = "no web client";
    job->delivered = true;
    return std::make_shared<WebRequest>(job);
}

std::shared_ptr<WebRequest> WebRequest::get(World& world, const std::string& url,
                                            const WebLimits& limits) {
    return start(world, url, limits, false);
}

std::shared_ptr<WebRequest> WebRequest::getImage(World& world, const std::string& url,
                                                 const WebLimits& limits) {
    return start(world, url, limits, true);
}

WebRequest::WebRequest(std::shared_ptr<Job> job) : job_(std::move(job)) {}

// Only raises the flag; the worker holds its own pointer to the job, so the job stays valid there
// after this handle is gone.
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

const DecodedImage* WebRequest::image() const {
    return job_->delivered && job_->wantImage && job_->error.empty() ? &job_->image : nullptr;
}

}  // namespace engine
