#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/link_opener.hpp"
#include "engine/platform/random.hpp"
#include "engine/storage/storage.hpp"
#include "scenarios/catalogue.hpp"

using namespace engine;

namespace {

// Random fingers on every scene: taps, drags, points off the screen and Back presses, seeded so
// that a failure replays. What is checked is that nothing crashes and the sanitizers stay quiet
// (they abort the test); where the touches lead (other scenes, popups, shots) is free.
class TouchSoak : public ::testing::TestWithParam<std::string> {};

TEST_P(TouchSoak, RandomTouchesNeverCrash) {
    const std::string& scene = GetParam();
    const std::uint32_t seed = static_cast<std::uint32_t>(std::hash<std::string>{}(scene));
    SCOPED_TRACE("seed " + std::to_string(seed));
    Engine engine;
    engine.world().log().startCapture();
    engine.world().service<Random>().seed(seed);
    ASSERT_TRUE(engine.scenes().loadNow(scene));

    std::mt19937 random(seed);
    auto chance = [&](int percent) {
        return std::uniform_int_distribution<int>(0, 99)(random) < percent;
    };
    // Mostly on the screen, sometimes well off it.
    auto point = [&]() {
        const bool off = chance(10);
        std::uniform_real_distribution<float> x(off ? -400.f : 0.f, off ? 1680.f : 1280.f);
        std::uniform_real_distribution<float> y(off ? -400.f : 0.f, off ? 1120.f : 720.f);
        return Vec2(x(random), y(random));
    };
    bool down = false, backDown = false;
    Vec2 at;
    for (int frame = 0; frame < 400; ++frame) {
        if (backDown) {
            engine.system<Input>()->push(InputEvent::keyUp(Key::Back));
            backDown = false;
        } else if (chance(2)) {
            engine.system<Input>()->push(InputEvent::keyDown(Key::Back));
            backDown = true;
        }
        if (!down && chance(15)) {
            at = point();
            engine.system<Input>()->push(InputEvent::down(at));
            down = true;
        } else if (down) {
            if (chance(35)) {
                engine.system<Input>()->push(InputEvent::up(at));
                down = false;
            } else if (chance(3)) {
                engine.system<Input>()->push(InputEvent::cancel(at));
                down = false;
            } else {
                at = chance(20) ? point()
                                : at + Vec2(std::uniform_real_distribution<float>(-60, 60)(random),
                                            std::uniform_real_distribution<float>(-60, 60)(random));
                engine.system<Input>()->push(InputEvent::move(at));
            }
        }
        engine.frame();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScene, TouchSoak, ::testing::ValuesIn(app_test::sceneNames()),
                         [](const auto& info) { return info.param; });

}  // namespace
