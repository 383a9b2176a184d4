/*
 * Runs web requests against a server on the loopback address and checks what reaches the main
 * thread. A request is started from a World, works in the background and is delivered when a frame
 * begins, so a test has to keep running frames to see the result. It ends with text, a decoded
 * image or an error, and WebLimits bounds its size, time, redirects and picture sides. A coroutine
 * can wait for a request, and when its owner is destroyed the request is cancelled.
 */
#include "engine/net/web_client.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/net/icon_decoder.hpp"
#include "engine/scene/component.hpp"
#include "support/loopback_server.hpp"

namespace engine {
namespace {

using test_support::LoopbackServer;

// Runs frames (a millisecond of real time apart) until the request is delivered; bounded.
int framesUntilDone(Engine& e, const std::shared_ptr<WebRequest>& r, int maxFrames = 20000) {
    // Counts the frames so that a caller can compare them with the engine's clock. At maxFrames it
    // returns with the request still open, so callers check isDone() themselves.
    int n = 0;
    while (!r->isDone() && n < maxFrames) {
        e.frame();
        ++n;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return n;
}

// Gives each test a fresh engine and server. Members are destroyed in reverse order, so the server
// goes before the engine.
class WebClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        e.world().log().startCapture();
        server.serve("/ok.txt", "hello", "text/plain");
        server.serve("/fail", "oops", "text/plain", 500);
        server.serve("/big", std::string(4096, 'x'), "text/plain");
        server.on("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            // A chunked reply states no total length up front, so the client has to count as it
            // reads: 8 blocks of 1024 make 8192 bytes, over the 2048 that the test allows.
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
    void TearDown() override { e.world().log().stopCapture(); }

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
        // With body and error both empty, a row asks for some error without fixing its words. An
        // empty error with a body means success, and a given error need only be part of the
        // message.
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
    // With 1 ms of sleep a frame, 400 ms has room for far more than 10 frames, so the bound leaves
    // slack for a slow machine, while a request that blocked the frame would give just a few.
    EXPECT_GT(frames, 10);
    EXPECT_EQ(e.clock().frame - before, frames);
}

class Waiter : public Component {
  public:
    std::string got = "-";
    // Taking url by value puts a copy in the coroutine's frame, so it does not depend on the
    // caller's temporary string. The local r keeps the request alive while the routine is
    // suspended, and lets go of it when the routine is destroyed.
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
    // The cancel need not be instant: 50 rounds of 20 ms give the background work about a second
    // to end.
    for (int i = 0; i < 50 && e.system<WebClient>()->pending() > 0; ++i) {
        e.frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(e.system<WebClient>()->pending(), 0) << "a dropped request is cancelled";
}

// Headers of pictures in other formats that claim 20000 x 20000 pixels in a few bytes: served as
// an icon, each must be refused before anything is decoded.
std::string le16(int v) {
    // The low byte goes first: 20000 is 0x4E20, so le16 gives 20 4E, le32 gives 20 4E 00 00, and
    // be32 turns that round to 00 00 4E 20, the order PNG uses.
    return {static_cast<char>(v & 255), static_cast<char>((v >> 8) & 255)};
}
std::string le32(long v) {
    return le16(static_cast<int>(v & 0xffff)) + le16(static_cast<int>((v >> 16) & 0xffff));
}
std::string be32(long v) {
    std::string s = le32(v);
    return {s[3], s[2], s[1], s[0]};
}
std::string hugeSvg() {
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width="20000" height="20000">)"
           R"(<rect width="20000" height="20000" fill="red"/></svg>)";
}
std::string hugeBmp() {
    // The sizes agree with each other: a 14-byte file header and a 40-byte info header put the
    // pixels at 54, and 16 bytes of them make 70. Just the claimed sides are out of proportion.
    return "BM" + le32(70) + le32(0) + le32(54) + le32(40) + le32(20000) + le32(20000) + le16(1) +
           le16(24) + le32(0) + le32(16) + le32(2835) + le32(2835) + le32(0) + le32(0) +
           std::string(16, '\xff');
}
std::string hugeTga() {
    // Pieces with zero bytes get an explicit length, since a plain literal would end at its first
    // zero. The header is 3 + 9 + 2 + 2 + 1 + 1 = 18 bytes.
    return std::string("\0\0\2", 3) + std::string(9, '\0') + le16(20000) + le16(20000) + "\x18" +
           std::string(1, '\0') + std::string(12, '\x7f');
}
std::string hugeGif() {
    return "GIF89a" + le16(20000) + le16(20000) + std::string("\0\0\0", 3) + ";";
}
// A PNG signature and header that claim 20000 x 20000, then nothing.
std::string lyingPng() {
    // The 13 bytes of IHDR are two sides of 4 bytes each and 5 more. No picture data follows, so
    // the refusal has to come from the claimed size.
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(20000) + be32(20000) +
           std::string("\x08\x06\0\0\0", 5) + be32(0);
}
// A header within the limit and a body that is not picture data.
std::string brokenPng() {
    // A size of 4x4 passes the limit and the length 8 matches "garbage!", so the failure is left
    // to the decoding.
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(4) + be32(4) +
           std::string("\x08\x06\0\0\0", 5) + be32(0) + be32(8) + "IDAT" + "garbage!" + be32(0);
}

TEST_F(WebClientTest, TakesOnlyPngIconsWithinTheirLimitsDecodedOffTheMainThread) {
    WebLimits tiny;
    tiny.maxImageSide = 3;
    struct Case {
        std::string name;
        std::string body;
        WebLimits limits;
        std::string error;  // a part of it; empty for a picture
    } cases[] = {
        {"png", test_support::pngBytes(4, 3, {1, 0, 0, 1}), {}, ""},
        {"png above the limit", test_support::pngBytes(4, 3, {1, 0, 0, 1}), tiny,
         "a PNG of 4x3, outside 1 to 3 pixels a side"},
        {"svg", hugeSvg(), {}, "not a PNG image"},
        {"bmp", hugeBmp(), {}, "not a PNG image"},
        {"tga", hugeTga(), {}, "not a PNG image"},
        {"gif", hugeGif(), {}, "not a PNG image"},
        {"png whose header lies", lyingPng(), {}, "a PNG of 20000x20000, outside 1 to 1024"},
        {"png that does not decode", brokenPng(), {}, "a PNG that does not decode"},
        {"text", "hello", {}, "not a PNG image"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The distance of c from the start of the array is its index, which gives each case its
        // own path. This needs c to be a reference, as a copy would not lie in the array.
        const std::string path = "/icon-" + std::to_string(&c - cases) + ".png";
        // Each body is sent as image/png, so a refusal has to rest on the bytes and not on the
        // declared type.
        server.serve(path, c.body, "image/png");
        auto r = WebRequest::getImage(e.world(), server.url(path), c.limits);
        framesUntilDone(e, r);
        ASSERT_TRUE(r->isDone());
        EXPECT_EQ(r->text(), "") << "an icon's bytes never reach the main thread";
        if (!c.error.empty()) {
            EXPECT_NE(r->error().find(c.error), std::string::npos) << r->error();
            EXPECT_EQ(r->image(), nullptr);
            continue;
        }
        EXPECT_EQ(r->error(), "");
        const DecodedImage* image = r->image();
        ASSERT_NE(image, nullptr) << "already decoded when delivered";
        EXPECT_EQ(image->width, 4);
        EXPECT_EQ(image->height, 3);
        // 4 x 3 pixels of 4 bytes make 48. The colour was given as 0 to 1, so red and alpha of 1
        // come back as 255.
        ASSERT_EQ(image->rgba.size(), 4u * 3u * 4u);
        EXPECT_EQ(image->rgba[0], 255);
        EXPECT_EQ(image->rgba[1], 0);
        EXPECT_EQ(image->rgba[3], 255);
    }
    for (const char* path : {"/fail", "/missing"}) {
        auto r = WebRequest::getImage(e.world(), server.url(path));
        framesUntilDone(e, r);
        EXPECT_EQ(r->image(), nullptr) << path;
        EXPECT_NE(r->error().find("HTTP "), std::string::npos) << path;
    }
}

TEST(WebRequestTest, WithoutAWebClientFailsAtOnce) {
    World bare(CONTENT_DIR);  // no systems started
    // No frame is run here: the request comes back already done with its error set, so code that
    // waits on isDone() does not wait for good.
    auto r = WebRequest::get(bare, "http://127.0.0.1:1/x");
    EXPECT_TRUE(r->isDone());
    EXPECT_EQ(r->error(), "no web client");
}

}  // namespace
}  // namespace engine
