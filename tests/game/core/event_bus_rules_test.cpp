#include <gtest/gtest.h>

#include "engine/scene/component_registry.hpp"
#include "game/core/event_manager.hpp"
#include "game_test_fixture.hpp"

namespace game::test {
namespace {

// Listens to "Ping" from the moment it is enabled, which in scene order can come before the
// bus object wakes.
class EarlyListener : public engine::Component {
  public:
    int heard = 0;
    void onEnable() override {
        EventManager::StartListening(*world(), "Ping", MyEvent::bind<&EarlyListener::ping>(this));
    }
    void ping(engine::GameObject*, const MyEvent::Param&) { ++heard; }
};
ENGINE_COMPONENT(EarlyListener) {}

class EventBusRuleTest : public GameTest {};

TEST_F(EventBusRuleTest, ABusFoundBeforeItWokeEndsWithItsScene) {
    load("first", R"({"objects":[{"name":"ear","components":[{"type":"EarlyListener"}]},
        {"name":"bus1","components":[{"type":"EventManager"}]}]})");
    EventManager::TriggerEvent(e.world(), "Ping", nullptr);
    EXPECT_EQ(e.find("ear")->getComponent<EarlyListener>()->heard, 1) << "found by the search";

    load("second", R"({"objects":[{"name":"bus2","components":[{"type":"EventManager"}]},
        {"name":"ear","components":[{"type":"EarlyListener"}]}]})");
    EXPECT_EQ(e.find("bus1"), nullptr) << "gone with its scene";
    ASSERT_NE(e.find("bus2"), nullptr) << "the new scene's bus is the bus";
    EventManager::TriggerEvent(e.world(), "Ping", nullptr);
    EXPECT_EQ(e.find("ear")->getComponent<EarlyListener>()->heard, 1);

    // That one woke as the bus: it stays for the next scene.
    load("third", R"({"objects":[{"name":"ear","components":[{"type":"EarlyListener"}]}]})");
    EXPECT_NE(e.find("bus2"), nullptr);
    EventManager::TriggerEvent(e.world(), "Ping", nullptr);
    EXPECT_EQ(e.find("ear")->getComponent<EarlyListener>()->heard, 1);
}

}  // namespace
}  // namespace game::test
