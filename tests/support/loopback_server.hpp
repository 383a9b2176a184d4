/*
 * Runs an httplib server on a background thread and answers GET requests from a table of handlers
 * keyed by path. A single catch-all route looks up that table on each request, so tests can add or
 * replace answers while the server runs. The test thread and the request threads share the table
 * and the hit counts under one mutex. URLs are usable only after a successful start, since the
 * port is chosen there. A separate helper makes image bytes to serve.
 */
#pragma once
// A real HTTP server on 127.0.0.1 and a free port, for tests of the web client and the
// promotion list. Handlers that stall check a stop flag so the server always shuts down.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wshadow"
#include <httplib.h>
#pragma GCC diagnostic pop

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "engine/core/debug_log.hpp"
#include "engine/render/texture.hpp"

namespace test_support {

class LoopbackServer {
  public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    LoopbackServer() = default;
    // Joins the listening thread before the members its handlers use are destroyed.
    ~LoopbackServer() { stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Serves a fixed body.
    void serve(const std::string& path, std::string body, std::string type = "application/json",
               int status = 200) {
        on(path, [body = std::move(body), type = std::move(type), status](const httplib::Request&,
                                                                          httplib::Response& res) {
            res.status = status;
            res.set_content(body, type.c_str());
        });
    }
    // Answers only after `seconds` (or when the server stops), with an empty 200.
    void stall(const std::string& path, double seconds) {
        on(path, [this, seconds](const httplib::Request&, httplib::Response& res) {
            auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
            while (!stopping_ && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            res.set_content("{}", "application/json");
        });
    }
    // Promises `length` bytes, sends `sent` of them and drops the connection.
    void truncate(const std::string& path, size_t length, std::string sent) {
        on(path, [length, sent = std::move(sent)](const httplib::Request&, httplib::Response& res) {
            // httplib calls the provider after the handler has returned, so it holds its own copy
            // of `sent`. With length 100 and 10 bytes to send, the call at offset 0 writes 10 and
            // returns true; the call at offset 10 returns false, which ends the response 90 bytes
            // short.
            res.set_content_provider(length, "application/json",
                                     [sent](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (offset < sent.size())
                                             sink.write(sent.data() + offset, sent.size() - offset);
                                         return offset < sent.size();
                                     });
        });
    }
    void on(const std::string& path, Handler h) {
        {
            std::lock_guard lock(mutex_);
            handlers_[path] = std::move(h);
        }
        if (!routed_) {
            routed_ = true;
            // The lookup is by exact path without the query: "/a?x=1" finds the handler for "/a".
            server_.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
                Handler h;
                {
                    std::lock_guard lock(mutex_);
                    // Counted before the lookup, so requests answered with 404 count too.
                    ++hits_[req.path];
                    auto it = handlers_.find(req.path);
                    // Copied out so that it runs without the lock: a stalled handler holds up
                    // neither other requests nor hits(), and replacing it meanwhile does no harm.
                    if (it != handlers_.end()) h = it->second;
                }
                if (h)
                    h(req, res);
                else
                    res.status = 404;
            });
        }
    }

    bool start() {
        if (!routed_)
            on("/", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        server_.set_keep_alive_max_count(1);  // no idle connections to wait out on stop
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) return false;
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() has an effect only on a running server, so wait for the loop to begin, for about
        // two seconds at the least.
        for (int i = 0; i < 2000 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    }
    void stop() {
        // Set before the join, which waits for handlers still running; stall() sees the flag
        // within about 5 ms. It is never reset.
        stopping_ = true;
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }

    int port() const { return port_; }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string url(const std::string& path) const { return base() + path; }
    int hits(const std::string& path) {
        std::lock_guard lock(mutex_);
        // A path not requested yet gives 0 and gains an entry, hence no const.
        return hits_[path];
    }

  private:
    httplib::Server server_;
    std::thread thread_;
    std::mutex mutex_;
    std::map<std::string, Handler> handlers_;
    std::map<std::string, int> hits_;
    std::atomic<bool> stopping_{false};
    // Needs no lock: start() makes sure it is true before the thread exists, and later calls of
    // on() only read it.
    bool routed_ = false;
    int port_ = 0;
};

// The bytes of a PNG of one colour.
inline std::string pngBytes(int w, int h, engine::Color c) {
    engine::Texture t(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t.setPixel(x, y, c);
    // Process id plus the address of the live texture keeps simultaneous calls and test processes
    // from sharing a file.
    std::string file = (std::filesystem::temp_directory_path() /
                        ("bb-png-" + std::to_string(::getpid()) + "-" +
                         std::to_string(reinterpret_cast<std::uintptr_t>(&t)) + ".png"))
                           .string();
    engine::DebugLog log;
    // An empty string tells the caller that saving failed.
    if (!t.savePng(log, file)) return {};
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::filesystem::remove(file);
    return ss.str();
}

}  // namespace test_support
