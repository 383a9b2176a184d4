#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/anim/skeleton_animation.hpp"
#include "engine/render/renderer.hpp"
#include "hero_scene.hpp"

namespace game::test {
namespace {

// The hero as drawn from his skeleton, on a 640x360 off-screen frame.
class HeroPosesTest : public HeroTest {
  protected:
    void SetUp() override {
        HeroTest::SetUp();
        e.setScreenSize(640, 360);
        ASSERT_TRUE(e.system<engine::Renderer>()->enable(true));
        stage();
        skeleton = e.find("hero")->getComponent<engine::SkeletonAnimation>();
        ASSERT_NE(skeleton, nullptr);
    }
    // The pixels around the hero (his box and the reach of his bow) `seconds` into `anim`.
    std::vector<std::uint8_t> frameOf(const std::string& anim, double seconds) {
        EXPECT_TRUE(skeleton->setAnimation(anim, true));
        e.runSeconds(seconds);
        engine::Vec2 lo = screenOf(heroPos() + engine::Vec3{-0.8f, -0.7f, 0});
        engine::Vec2 hi = screenOf(heroPos() + engine::Vec3{0.8f, 0.8f, 0});
        auto shot = e.system<engine::Renderer>()->capture(
            static_cast<int>(lo.x), static_cast<int>(lo.y), static_cast<int>(hi.x - lo.x),
            static_cast<int>(hi.y - lo.y));
        return shot ? shot->data() : std::vector<std::uint8_t>{};
    }
    static int differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
        int n = 0;
        for (size_t i = 0; i + 3 < std::min(a.size(), b.size()); i += 4)
            n += std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) +
                     std::abs(a[i + 2] - b[i + 2]) >
                 60;
        return n;
    }
    // Pixels of the bow's wood (#8b5a2b), within a little rounding.
    static int bowPixels(const std::vector<std::uint8_t>& p) {
        int n = 0;
        for (size_t i = 0; i + 3 < p.size(); i += 4)
            n += std::abs(p[i] - 0x8b) + std::abs(p[i + 1] - 0x5a) + std::abs(p[i + 2] - 0x2b) < 24;
        return n;
    }

    engine::SkeletonAnimation* skeleton = nullptr;
};

TEST_F(HeroPosesTest, EachPoseLooksItsOwnAndTheShotHoldsTheBow) {
    std::vector<std::uint8_t> idle = frameOf("IDLE", 0.2), fight = frameOf("fight", 0.2),
                              sad = frameOf("sad", 0.6), laugh = frameOf("LAUGH", 0.2);
    ASSERT_FALSE(idle.empty());
    ASSERT_EQ(idle.size(), fight.size());
    EXPECT_GT(bowPixels(fight), 60);
    EXPECT_GT(bowPixels(idle), 60);  // he holds it lowered
    // Whole parts moved, not a few pixels of rounding.
    EXPECT_GT(differing(fight, idle), 300);
    for (const auto* mood : {&sad, &laugh}) {
        EXPECT_GT(differing(*mood, idle), 300);
        EXPECT_GT(differing(*mood, fight), 300);
    }
    EXPECT_GT(differing(sad, laugh), 300);

    // The three shots aim low, level and high: each raises the bow differently.
    std::vector<std::uint8_t> fight2 = frameOf("fight2", 0.2), fight3 = frameOf("fight3", 0.2);
    EXPECT_GT(differing(fight, fight2), 100);
    EXPECT_GT(differing(fight2, fight3), 100);
}

// The hint sets the hero's fire going: sparks of flame rise around him, then die down.
TEST_F(HeroPosesTest, TheHintSetsSparksOfFlameRisingAroundTheHero) {
    auto flamePixels = [](const std::vector<std::uint8_t>& p) {
        int n = 0;
        for (size_t i = 0; i + 3 < p.size(); i += 4)
            n += p[i] > 0xc0 && p[i + 1] > 0x50 && p[i + 1] < 0xe0 && p[i + 2] < 0x50;
        return n;
    };
    std::vector<std::uint8_t> plain = frameOf("IDLE", 0.2);
    hero->showHint();
    std::vector<std::uint8_t> glowing = frameOf("IDLE", 0.2);
    EXPECT_GT(flamePixels(glowing), flamePixels(plain) + 80);
    EXPECT_LE(flamePixels(frameOf("IDLE", 2)), flamePixels(plain) + 10);
}

}  // namespace
}  // namespace game::test
