#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/anim/skeleton_animation.hpp"
#include "engine/anim/skeleton_data.hpp"
#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"

namespace engine {
namespace {
namespace fs = std::filesystem;

fs::path contentRoot() {
    return fs::temp_directory_path() / ("skeleton-test-" + std::to_string(::getpid()));
}

EngineConfig withContent() {
    EngineConfig c;
    c.contentDir = contentRoot().string();
    return c;
}

void writeFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

class SkeletonTest : public ::testing::Test {
  protected:
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(contentRoot(), ec);
    }
    void SetUp() override { e.world().log().startCapture(); }
    void TearDown() override { e.world().log().stopCapture(); }

    Engine e{withContent()};
};

TEST_F(SkeletonTest, ABrokenDescriptionIsRefusedWithOneLineNamingTheFile) {
    struct Case {
        const char* file;
        const char* json;
        const char* why;
    } cases[] = {
        {"loop", R"({"bones":[{"name":"a","parent":"b"},{"name":"b","parent":"a"}]})",
         "its own ancestor"},
        {"self", R"({"bones":[{"name":"root"},{"name":"arm","parent":"arm"}]})",
         "its own ancestor"},
        {"orphan", R"({"bones":[{"name":"root"},{"name":"arm","parent":"shoulder"}]})",
         "missing parent shoulder"},
        {"slot", R"({"bones":[{"name":"root"}],"slots":[{"name":"hand","bone":"wrist"}]})",
         "slot hand is on no bone"},
        {"keys", R"({"bones":[{"name":"root"}],"animations":{"IDLE":{"bones":{"root":{"rotate":
            [{"time":0.5,"angle":10},{"time":0.2,"angle":0}]}}}}})",
         "out of order"},
        {"colour", R"({"slots":[],"animations":{"IDLE":{"slots":{"hat":{"color":[]}}}}})",
         "names no slot hat"},
        {"bonecolour", R"({"bones":[{"name":"root"}],"animations":{"IDLE":{"bones":{"root":
            {"color":[]}}}}})",
         "a bone timeline is color"},
    };
    for (const Case& c : cases) {
        fs::path file = contentRoot() / "skeletons" / (std::string(c.file) + ".json");
        writeFile(file, c.json);
        e.world().log().clearCaptured();
        EXPECT_EQ(SkeletonData::load(e.world(), c.file), nullptr) << c.file;
        ASSERT_EQ(e.world().log().captured().size(), 1u) << c.file;
        const std::string& line = e.world().log().captured()[0];
        EXPECT_NE(line.find(file.string()), std::string::npos) << line;
        EXPECT_NE(line.find(c.why), std::string::npos) << line;
    }
    // The well-formed neighbour of the first case reads, with its parent first.
    writeFile(contentRoot() / "skeletons" / "fine.json",
              R"({"bones":[{"name":"a","parent":"b"},{"name":"b"}]})");
    auto fine = SkeletonData::load(e.world(), "fine");
    ASSERT_NE(fine, nullptr);
    EXPECT_EQ(fine->bones[0].name, "b");
    EXPECT_EQ(fine->bones[1].parent, 0);
}

// Two slots on a turning arm, drawn in the order listed; a skin swaps the top one; keys step or
// ease. 160x120 frame at 10 pixels a unit, the origin in the middle.
TEST_F(SkeletonTest, SlotsDrawInOrderPosedByTheirTimelinesInTheShownSkin) {
    auto red = std::make_shared<Texture>(2, 2), blue = std::make_shared<Texture>(2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            red->setPixel(x, y, {1, 0, 0, 1});
            blue->setPixel(x, y, {0, 0, 1, 1});
        }
    auto d = SkeletonData::parse("arm", R"({
        "bones":[{"name":"root"},{"name":"arm","parent":"root","x":2}],
        "slots":[{"name":"under","bone":"arm","attachment":"box"},
                 {"name":"over","bone":"arm","attachment":"dot"}],
        "skins":{"default":{"under":{"box":{"sprite":"red"}},"over":{"dot":{"sprite":"blue"}}},
                 "plain":{"over":{"dot":{"sprite":"small","scaleX":0.1,"scaleY":0.1}}}},
        "animations":{
          "turn":{"duration":1,"bones":{"arm":{"rotate":[{"time":0,"angle":0},{"time":1,"angle":90}]}}},
          "jump":{"duration":1,"bones":{"root":{"translate":[{"time":0,"x":0,"y":0,"curve":"stepped"},
                                                             {"time":0.5,"x":0,"y":3}]}},
                  "slots":{"over":{"attachment":[{"time":0.5,"name":null}],
                                   "color":[{"time":0,"color":"#ffffff"}]}}}}})");
    ASSERT_NE(d, nullptr);
    // A red box of 4 x 4 units, a blue dot and a small red one of 2 x 2 units.
    for (auto& a : d->attachments)
        a.image = Sprite::create(a.sprite == "blue" ? blue : red, Rect(0, 0, 2, 2), {0.5f, 0.5f},
                                 a.sprite == "red" ? 0.5f : 1.0f);

    e.setScreenSize(160, 120);
    GameObject* camObj = e.createObject("cam");
    camObj->setTag("MainCamera");
    auto* cam = camObj->addComponent<Camera>();
    cam->orthographicSize = 6;
    cam->backgroundColor = Color::black();
    Renderer* r = e.system<Renderer>();
    ASSERT_TRUE(r->enable(true));
    auto* sk = e.createObject("skeleton")->addComponent<SkeletonAnimation>();
    sk->skeletonData = d;
    sk->initialize(true);

    auto at = [&](float x, float y) {
        Vec3 s = cam->worldToScreenPoint({x, y, 0});
        auto t = r->capture(static_cast<int>(s.x), static_cast<int>(s.y), 1, 1);
        Color c = t ? t->getPixel(0, 0) : Color::clear();
        return c.r > 0.5f ? 'r' : c.b > 0.5f ? 'b' : '.';
    };
    struct Step {
        const char* anim;
        const char* skin;
        double seconds;
        Vec2 point;
        char want;
    } steps[] = {
        {"turn", "default", 0.0, {2, 0}, 'b'},     // the later slot on top
        {"turn", "default", 0.0, {3.5f, 0}, 'r'},  // the earlier one around it
        {"turn", "default", 0.5, {2, 0}, 'b'},     // the bone turns about (2, 0)...
        {"turn", "default", 1.0, {2, 1.5f}, 'r'},  // ...a quarter by the end
        {"turn", "plain", 0.0, {2, 0}, 'r'},       // the skin's own attachment, shrunk
        {"jump", "default", 0.4, {2, 0}, 'b'},     // a stepped key holds until the next
        {"jump", "default", 0.4, {2, 3}, '.'},
        {"jump", "default", 0.6, {2, 3}, 'r'},  // then jumps; the top slot is hidden
    };
    for (const Step& s : steps) {
        ASSERT_TRUE(sk->setSkin(s.skin));
        ASSERT_TRUE(sk->setAnimation(s.anim, false));
        if (s.seconds > 0) e.runSeconds(s.seconds);
        e.frame(0);
        EXPECT_EQ(at(s.point.x, s.point.y), s.want) << s.anim << " " << s.skin << " " << s.seconds
                                                    << " at " << s.point.x << "," << s.point.y;
    }
}

}  // namespace
}  // namespace engine
