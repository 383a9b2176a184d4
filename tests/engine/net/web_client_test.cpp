#include "engine/net/web_client.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/component.hpp"
#include "support/loopback_server.hpp"

namespace engine {
namespace {

using test_support::LoopbackServer;

// Runs frames (a millisecond of real time apart) until the request is delivered; bounded.
int framesUntilDone(Engine& e, const std::shared_ptr<WebRequest>& r, int maxFrames = 20000) {
    int n = 0;
    while (!r->isDone() && n < maxFrames) {
        e.frame();
        ++n;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return n;
}

class WebClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        DebugLog::startCapture();
        server.serve("/ok.txt", "hello", "text/plain");
        server.serve("/fail", "oops", "text/plain", 500);
        server.serve("/big", std::string(4096, 'x'), "text/plain");
        server.on("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
                std::string block(1024, 'y');
                for (int i = 0; i < 8; ++i) sink.write(block.data(), block.size());
                sink.done();
                return true;
            });
        });
        server.truncate("/cut", 1000, "{\"appsads\": [");
        server.stall("/slow", 10);
        server.on("/to-ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/ok.txt");
        });
        server.on("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/hostname");
        });
        server.on("/loop", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/loop");
        });
        server.serve("/icon.png", test_support::pngBytes(4, 3, {1, 0, 0, 1}), "image/png");
        ASSERT_TRUE(server.start());
    }
    void TearDown() override { DebugLog::stopCapture(); }

    Engine e;
    LoopbackServer server;
};

TEST_F(WebClientTest, DeliversTheBodyOrAnErrorOnTheMainThread) {
    WebLimits small;
    small.maxBytes = 2048;
    small.totalTimeoutMs = 300;
    WebLimits noRedirects;
    noRedirects.maxRedirects = 0;
    struct Case {
        std::string path;
        WebLimits limits;
        std::string error;  // a part of it; empty for success
        std::string body;
    } cases[] = {
        {"/ok.txt", {}, "", "hello"},
        {"/fail", {}, "HTTP 500", ""},
        {"/missing", {}, "HTTP 404", ""},
        {"/big", small, "larger than 2048 bytes", ""},
        {"/big-chunked", small, "larger than 2048 bytes", ""},
        {"/cut", {}, "", ""},  // any error: the connection closed part-way
        {"/slow", small, "timed out", ""},
        {"/to-ok", {}, "", "hello"},
        {"/to-ok", noRedirects, "HTTP 302", ""},
        {"/to-file", {}, "", ""},
        {"/loop", {}, "", ""},
    };
    for (const auto& c : cases) {
        auto r = WebRequest::get(e.world(), server.url(c.path), c.limits);
        EXPECT_FALSE(r->isDone()) << "delivered only when a frame begins";
        framesUntilDone(e, r);
        ASSERT_TRUE(r->isDone()) << c.path;
        if (c.body.empty() && c.error.empty()) {
            EXPECT_FALSE(r->error().empty()) << c.path << " must fail";
        } else if (c.error.empty()) {
            EXPECT_EQ(r->error(), "") << c.path;
        } else {
            EXPECT_NE(r->error().find(c.error), std::string::npos) << c.path << ": " << r->error();
        }
        EXPECT_EQ(r->text(), c.body) << c.path;
    }
    EXPECT_EQ(e.system<WebClient>()->pending(), 0);
}

TEST_F(WebClientTest, RefusesAddressesThatAreNotWebAndClosedPorts) {
    for (std::string url : {"file:///etc/hostname", "ftp://127.0.0.1/x", "http://127.0.0.1:1/x"}) {
        auto r = WebRequest::get(e.world(), url);
        framesUntilDone(e, r);
        ASSERT_TRUE(r->isDone()) << url;
        EXPECT_FALSE(r->error().empty()) << url;
        EXPECT_EQ(r->text(), "");
    }
}

// A stalled server never holds the frame: frames run while the request waits, and it ends at
// its own timeout.
TEST_F(WebClientTest, FramesGoOnWhileARequestStalls) {
    WebLimits l;
    l.totalTimeoutMs = 400;
    auto r = WebRequest::get(e.world(), server.url("/slow"), l);
    long before = e.clock().frame;
    int frames = framesUntilDone(e, r);
    EXPECT_TRUE(r->isDone());
    EXPECT_EQ(r->error(), "timed out");
    EXPECT_GT(frames, 10);
    EXPECT_EQ(e.clock().frame - before, frames);
}

class Waiter : public Component {
  public:
    std::string got = "-";
    Routine fetch(std::string url) {
        auto r = WebRequest::get(*world(), url);
        co_await r;
        got = r->error().empty() ? r->text() : "error " + r->error();
    }
};

TEST_F(WebClientTest, RoutinesWaitForARequestAndEndWithTheirOwner) {
    auto* w = e.createObject("w")->addComponent<Waiter>();
    w->startCoroutine(w->fetch(server.url("/ok.txt")));
    for (int i = 0; i < 20000 && w->got == "-"; ++i) {
        e.frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(w->got, "hello");

    // The owner goes while the request is out: the routine and the request are dropped.
    GameObject* go = e.createObject("gone");
    auto* gone = go->addComponent<Waiter>();
    gone->startCoroutine(gone->fetch(server.url("/slow")));
    e.frame();
    e.destroy(go);
    e.frame();
    for (int i = 0; i < 50 && e.system<WebClient>()->pending() > 0; ++i) {
        e.frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(e.system<WebClient>()->pending(), 0) << "a dropped request is cancelled";
}

TEST_F(WebClientTest, DecodesImagesWithinTheirLimits) {
    auto r = WebRequest::get(e.world(), server.url("/icon.png"));
    framesUntilDone(e, r);
    auto t = r->texture();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 4);
    EXPECT_EQ(t->height(), 3);
    EXPECT_EQ(t->getPixel32(1, 1), 0xFF0000FFu);

    WebLimits tiny;
    tiny.maxImageSide = 3;
    auto big = WebRequest::get(e.world(), server.url("/icon.png"), tiny);
    framesUntilDone(e, big);
    EXPECT_FALSE(big->texture());

    auto text = WebRequest::get(e.world(), server.url("/ok.txt"));
    framesUntilDone(e, text);
    EXPECT_FALSE(text->texture());
    auto failed = WebRequest::get(e.world(), server.url("/fail"));
    framesUntilDone(e, failed);
    EXPECT_FALSE(failed->texture());
}

TEST(WebRequestTest, WithoutAWebClientFailsAtOnce) {
    World bare(CONTENT_DIR);  // no systems started
    auto r = WebRequest::get(bare, "http://127.0.0.1:1/x");
    EXPECT_TRUE(r->isDone());
    EXPECT_EQ(r->error(), "no web client");
}

}  // namespace
}  // namespace engine
