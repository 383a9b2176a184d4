/*
 * Runs HTTP GETs on one worker thread and passes the results back to the main thread. get queues a
 * job and wakes the worker; run gives each job a curl handle, drives them together, has complete
 * write the outcome into the job, and puts it on the finished list. deliver, called when a frame
 * begins, empties that list and marks the jobs delivered, which is what lets a WebRequest read
 * them. The two lists and the stop flag are shared between the threads under one mutex.
 */
#include "engine/net/web_client.hpp"

#include <SDL.h>
#include <curl/curl.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "engine/core/debug_log.hpp"
#include "engine/net/icon_decoder.hpp"
#include "engine/net/web_job.hpp"

namespace engine {

ENGINE_SYSTEM(WebClient, SystemOrder::Net);

// The mutex guards queued, finished and stop. multi is set before the thread starts; from then
// until the join the main thread only calls curl_multi_wakeup on it, which libcurl allows from
// another thread.
struct WebClient::Shared {
    std::mutex mutex;
    std::vector<std::shared_ptr<WebRequest::Job>> queued;
    std::vector<std::shared_ptr<WebRequest::Job>> finished;
    bool stop = false;
    CURLM* multi = nullptr;
};

namespace {

// What the worker keeps for one transfer while it runs.
struct Transfer {
    std::shared_ptr<WebRequest::Job> job;
    std::string body;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};
};

// Returning less than n makes libcurl give up. With maxBytes 1000 and 900 held, a chunk of 100
// still fits and one of 101 does not.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->body.size() + n > t->job->limits.maxBytes) {
        t->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    t->body.append(data, n);
    return n;
}

// A non-zero return aborts the transfer; this is how the flag set by a dropped WebRequest reaches
// curl.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return t->job->cancelled.load() ? 1 : 0;
}

// The handle keeps raw pointers to t for its callbacks and error text, so t must stay at one
// address and outlive the handle's use.
CURL* makeHandle(Transfer& t) {
    CURL* h = curl_easy_init();
    if (!h) return nullptr;
    const WebLimits& l = t.job->limits;
    curl_easy_setopt(h, CURLOPT_URL, t.job->url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, l.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, static_cast<long>(std::max(l.maxRedirects, 0)));
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, l.connectTimeoutMs);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, l.totalTimeoutMs);
    // This helps only when the size is known beforehand; onBody holds the limit for the rest.
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(l.maxBytes));
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(h, CURLOPT_USERAGENT, "bowballoon");
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
    // Progress calls are off by default, and onProgress would not run.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, t.errorText);
    curl_easy_setopt(h, CURLOPT_PRIVATE, &t);
    return h;
}

void complete(Transfer& t, CURL* h, CURLcode rc) {
    WebRequest::Job& job = *t.job;
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    job.status = status;
    if (rc == CURLE_OK) {
        if (status < 200 || status > 299) {
            job.error = "HTTP " + std::to_string(status);
        } else if (job.wantImage) {
            job.error = IconDecoder::decode(t.body, job.limits.maxImageSide, job.image);
        } else {
            job.body = std::move(t.body);
        }
        return;
    }
    // Size comes first: a stop by onBody arrives as a plain write error, which would otherwise be
    // reported in curl's own words.
    if (t.tooLarge || rc == CURLE_FILESIZE_EXCEEDED)
        job.error = "larger than " + std::to_string(job.limits.maxBytes) + " bytes";
    else if (job.cancelled.load())
        job.error = "cancelled";
    else if (rc == CURLE_OPERATION_TIMEDOUT)
        job.error = "timed out";
    else
        job.error = t.errorText[0] ? std::string(t.errorText) : curl_easy_strerror(rc);
}

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

WebClient::WebClient(World& world) : world_(world), shared_(std::make_shared<Shared>()) {}

// Starts the thread on first need, and after a failed start does not try again. The global set-up
// of libcurl and of the decoder is done before the thread exists.
bool WebClient::startWorker() {
    if (worker_.joinable()) return true;
    if (failed_) return false;
    initCurlOnce();
    IconDecoder::prepare();
    shared_->multi = curl_multi_init();
    if (!shared_->multi) {
        failed_ = true;
        world_.log().error("WebClient: libcurl did not start; web requests will fail");
        return false;
    }
    worker_ = std::thread([this] { run(); });
    return true;
}

WebClient::~WebClient() {
    if (worker_.joinable()) {
        {
            std::lock_guard lock(shared_->mutex);
            shared_->stop = true;
        }
        // Wakes the worker from its poll so that the join need not wait out the interval; multi is
        // freed only after the thread is gone.
        curl_multi_wakeup(shared_->multi);
        worker_.join();
    }
    if (shared_->multi) curl_multi_cleanup(shared_->multi);
}

std::shared_ptr<WebRequest> WebClient::get(const std::string& url, const WebLimits& limits,
                                           bool image) {
    auto job = std::make_shared<WebRequest::Job>();
    job->url = url;
    job->limits = limits;
    job->wantImage = image;
    auto request = std::make_shared<WebRequest>(job);
    if (!startWorker()) {
        job->error = "no web client";
        job->delivered = true;
        return request;
    }
    {
        std::lock_guard lock(shared_->mutex);
        shared_->queued.push_back(job);
    }
    ++pending_;
    curl_multi_wakeup(shared_->multi);
    return request;
}

void WebClient::beginFrame() {
    deliver();
}

// Swapping keeps the lock short, and taking it makes the worker's writes to each job visible
// before delivered is set.
void WebClient::deliver() {
    std::vector<std::shared_ptr<WebRequest::Job>> done;
    {
        std::lock_guard lock(shared_->mutex);
        done.swap(shared_->finished);
    }
    for (auto& job : done) {
        job->delivered = true;
        --pending_;
    }
}

void WebClient::run() {
    CURLM* multi = shared_->multi;
    std::map<CURL*, std::unique_ptr<Transfer>> active;
    for (;;) {
        std::vector<std::shared_ptr<WebRequest::Job>> incoming;
        {
            std::lock_guard lock(shared_->mutex);
            if (shared_->stop) break;
            incoming.swap(shared_->queued);
        }
        for (auto& job : incoming) {
            auto t = std::make_unique<Transfer>();
            t->job = job;
            CURL* h = makeHandle(*t);
            if (!h || curl_multi_add_handle(multi, h) != CURLM_OK) {
                if (h) curl_easy_cleanup(h);
                job->error = "cannot start the request";
                std::lock_guard lock(shared_->mutex);
                shared_->finished.push_back(job);
                continue;
            }
            active.emplace(h, std::move(t));
        }
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* h = msg->easy_handle;
            auto it = active.find(h);
            if (it != active.end()) {
                complete(*it->second, h, msg->data.result);
                std::lock_guard lock(shared_->mutex);
                shared_->finished.push_back(it->second->job);
            }
            // msg is invalid once the handle is removed, hence the copy in h; the Transfer goes
            // last because the handle points to it.
            curl_multi_remove_handle(multi, h);
            curl_easy_cleanup(h);
            if (it != active.end()) active.erase(it);
        }
        // Sleeps until there is traffic, a wakeup or 100 ms have passed, so cancelled flags are
        // looked at even on a silent connection.
        curl_multi_poll(multi, nullptr, 0, 100, nullptr);
    }
    // Transfers cut off by stop are dropped and not delivered.
    for (auto& [h, t] : active) {
        curl_multi_remove_handle(multi, h);
        curl_easy_cleanup(h);
    }
    // The icon decoder's error texts live in SDL's storage for this thread, which SDL frees only
    // for threads it made itself.
    SDL_TLSCleanup();
}

}  // namespace engine
