/*
 * Checks the event bus: who hears an event, in what order, and what happens when listeners or the
 * bus itself come and go. Probes subscribe under an event name, TriggerEvent calls them, and each
 * delivery adds a line to the shared list `heard`, which tests compare as a whole so that order
 * counts as much as content. SetUp empties that list and loads a scene with one bus. Tests that
 * want only the second of two raisings clear the list in between.
 */
#include "game/core/event_manager.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "game_test_fixture.hpp"

namespace game::test {
namespace {

// Shared by the probes and not part of the fixture, so it outlives each test. Without the clearing
// in SetUp, lines of one test would show up in the next.
std::vector<std::string> heard;

// Writes what it hears into `heard`; `react` lets a test act from inside a delivery.
class BusProbe : public engine::Component {
  public:
    std::string label;
    // Optional: when it is not set, the probe only records.
    std::function<void()> react;

    void hear(engine::GameObject* obj, const MyEvent::Param& p) {
        // Each line is label, sender, parameter. A null sender is written "none" and a missing
        // parameter "absent", so "A:none:-1" is A hearing "-1" from nobody.
        heard.push_back(label + ":" + (obj ? obj->name() : "none") + ":" + p.value_or("absent"));
        // Runs after the line is written, so lines from an event raised in here follow the
        // delivery that caused them.
        if (react) react();
    }
    void other(engine::GameObject*, const MyEvent::Param&) { heard.push_back(label + ":other"); }
    // Builds a new listener on each call. It still serves for unsubscribing, because listeners are
    // compared by component and method.
    MyEvent::Listener listener() { return MyEvent::bind<&BusProbe::hear>(this); }
};

constexpr const char* kBusScene =
    R"({"objects":[{"name":"bus","components":[{"type":"EventManager"}]}]})";

class EventManagerTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        heard.clear();
        load("busScene", kBusScene);
    }
    BusProbe* probe(const std::string& label) {
        // The object's name differs from the label, so a line such as "B:probeA:absent" keeps
        // hearer and sender apart.
        auto* p = e.createObject("probe" + label)->addComponent<BusProbe>();
        p->label = label;
        return p;
    }
    // Counts lines equal to the whole text, not lines that merely contain it.
    std::size_t logCount(const std::string& line) {
        const auto& lines = e.world().log().captured();
        return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
    }
};

TEST_F(EventManagerTest, DeliversSenderAndParameterInSubscriptionOrder) {
    BusProbe* a = probe("A");
    BusProbe* b = probe("B");
    EventManager::StartListening(e.world(), "UpdateHint", a->listener());
    EventManager::StartListening(e.world(), "UpdateHint", b->listener());
    EventManager::TriggerEvent(e.world(), "UpdateHint", nullptr, "-1");
    EventManager::TriggerEvent(e.world(), "UpdateHint", a->gameObject());
    EXPECT_EQ(heard, (std::vector<std::string>{"A:none:-1", "B:none:-1", "A:probeA:absent",
                                               "B:probeA:absent"}));
}

TEST_F(EventManagerTest, ChangesDuringDeliveryApplyFromTheNextRaising) {
    BusProbe* a = probe("A");
    BusProbe* b = probe("B");
    BusProbe* c = probe("C");
    bool first = true;
    a->react = [&] {
        // A hears the second raising too. Without this guard it would change the list again and
        // subscribe C once more.
        if (!first) return;
        first = false;
        // The list goes from A, B to A, then to nothing, then to A, and ends as A, C.
        EventManager::StopListening(e.world(), "BallonKilled", b->listener());
        EventManager::StopListening(e.world(), "BallonKilled", a->listener());
        EventManager::StartListening(e.world(), "BallonKilled", a->listener());
        EventManager::StartListening(e.world(), "BallonKilled", c->listener());
    };
    EventManager::StartListening(e.world(), "BallonKilled", a->listener());
    EventManager::StartListening(e.world(), "BallonKilled", b->listener());

    EventManager::TriggerEvent(e.world(), "BallonKilled");
    // The raising under way still reaches A and B, although B is already unsubscribed when its
    // turn comes, and C is not called yet.
    EXPECT_EQ(heard, (std::vector<std::string>{"A:none:absent", "B:none:absent"}));
    heard.clear();
    EventManager::TriggerEvent(e.world(), "BallonKilled");
    EXPECT_EQ(heard, (std::vector<std::string>{"A:none:absent", "C:none:absent"}));
}

TEST_F(EventManagerTest, ARaisingInsideADeliveryCompletesFirst) {
    BusProbe* reward = probe("R");
    BusProbe* h1 = probe("H1");
    BusProbe* h2 = probe("H2");
    reward->react = [&] {
        // Both hint listeners are called before this returns, so their lines stand ahead of
        // "R:after".
        EventManager::TriggerEvent(e.world(), "UpdateHint", nullptr, "5");
        heard.push_back("R:after");
        // Unsubscribes from inside its own delivery. The second raising then finds no listener,
        // and so raises no hint event either.
        EventManager::StopListening(e.world(), "UpdateHintRewand", reward->listener());
    };
    EventManager::StartListening(e.world(), "UpdateHintRewand", reward->listener());
    EventManager::StartListening(e.world(), "UpdateHint", h1->listener());
    EventManager::StartListening(e.world(), "UpdateHint", h2->listener());

    EventManager::TriggerEvent(e.world(), "UpdateHintRewand", nullptr, "5");
    EXPECT_EQ(heard, (std::vector<std::string>{"R:none:5", "H1:none:5", "H2:none:5", "R:after"}));
    heard.clear();
    EventManager::TriggerEvent(e.world(), "UpdateHintRewand", nullptr, "5");
    EXPECT_TRUE(heard.empty());
}

TEST_F(EventManagerTest, ListenersAreEqualByComponentAndMethod) {
    BusProbe* a = probe("A");
    EventManager::StartListening(e.world(), "StarTrigger", a->listener());
    // Duplicates are not filtered: a listener subscribed twice is called twice for each raising.
    EventManager::StartListening(e.world(), "StarTrigger", a->listener());
    EventManager::StartListening(e.world(), "StarTrigger", MyEvent::bind<&BusProbe::other>(a));
    EventManager::TriggerEvent(e.world(), "StarTrigger");
    EXPECT_EQ(heard, (std::vector<std::string>{"A:none:absent", "A:none:absent", "A:other"}));

    heard.clear();
    EventManager::StopListening(e.world(), "StarTrigger",
                                a->listener());  // built anew: removes both
    EventManager::TriggerEvent(e.world(), "StarTrigger");
    // The same component with another method is a different listener, so it survives the removal.
    EXPECT_EQ(heard, (std::vector<std::string>{"A:other"}));
}

TEST_F(EventManagerTest, UnknownNamesAndNamesWithoutListenersDoNothing) {
    BusProbe* a = probe("A");
    // This name has no entry yet, while "UpdateHint" below has an entry without listeners. Both
    // cases must stay silent and log nothing.
    EventManager::TriggerEvent(e.world(), "StarTrigger");
    EventManager::StopListening(e.world(), "never", a->listener());
    EventManager::StartListening(e.world(), "UpdateHint", a->listener());
    EventManager::StopListening(e.world(), "UpdateHint", a->listener());
    EventManager::TriggerEvent(e.world(), "UpdateHint");
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(e.world().log().captured().empty());
    ASSERT_TRUE(EventManager::instance(e.world()));
    // Removing the last listener leaves the name's entry in the dictionary.
    EXPECT_TRUE(EventManager::instance(e.world())->eventDictionary.contains("UpdateHint"));
}

TEST_F(EventManagerTest, AListenerWhoseComponentIsGoneIsSkipped) {
    BusProbe* a = probe("A");
    BusProbe* b = probe("B");
    EventManager::StartListening(e.world(), "BallonKilled", a->listener());
    EventManager::StartListening(e.world(), "BallonKilled", b->listener());
    // A never unsubscribes and no frame runs before the raising, so the bus itself has to pass
    // over the dead component.
    e.destroy(a->gameObject());
    EventManager::TriggerEvent(e.world(), "BallonKilled");
    EXPECT_EQ(heard, (std::vector<std::string>{"B:none:absent"}));
}

TEST_F(EventManagerTest, TheFirstBusStaysAcrossSceneLoadsAndLaterCopiesRemoveThemselves) {
    EventManager* first = EventManager::instance(e.world()).get();
    ASSERT_NE(first, nullptr);
    BusProbe* old = probe("old");
    EventManager::StartListening(e.world(), "oldEvent", old->listener());
    // Leaves an entry without listeners, by which the checks after the load can tell that the
    // dictionary was kept.
    EventManager::StopListening(e.world(), "oldEvent", old->listener());

    // Brings a second bus, which has to give way to the first.
    load("busScene2", R"({"objects":[{"name":"bus","components":[{"type":"EventManager"}]}]})");
    EXPECT_EQ(EventManager::instance(e.world()).get(), first);
    EXPECT_EQ(e.findObjectsOfType<EventManager>().size(), 1u);
    EXPECT_TRUE(first->eventDictionary.contains("oldEvent"));
    EXPECT_EQ(first->eventDictionary["oldEvent"].listenerCount(), 0u);

    BusProbe* fresh = probe("new");
    // The kept bus also serves listeners created after the load.
    EventManager::StartListening(e.world(), "UpdateHint", fresh->listener());
    EventManager::TriggerEvent(e.world(), "UpdateHint", nullptr, "1");
    EXPECT_EQ(heard, (std::vector<std::string>{"new:none:1"}));
}

TEST_F(EventManagerTest, WithoutABusSubscribingLogsAndRaisingReachesNobody) {
    // The bus survives scene loads, so loading a scene without one is not enough: it has to be
    // destroyed first.
    e.destroy(EventManager::instance(e.world())->gameObject());
    e.frame();
    load("noBus", R"({"objects":[{"name":"x"}]})");
    // Drops what was logged up to here, so the counts below cover only the calls under test.
    e.world().log().clearCaptured();

    BusProbe* a = probe("A");
    EventManager::StartListening(e.world(), "UpdateHint", a->listener());
    EventManager::StartListening(e.world(), "UpdateHint", a->listener());
    // The message comes once for each failed subscription, not just the first time.
    EXPECT_EQ(logCount("Have no event manager on scene"), 2u);

    EventManager::TriggerEvent(e.world(), "UpdateHint", nullptr, "1");
    EventManager::StopListening(e.world(), "UpdateHint", a->listener());
    EXPECT_TRUE(heard.empty());
    // Still the two lines from subscribing: raising and unsubscribing without a bus log nothing.
    EXPECT_EQ(e.world().log().captured().size(), 2u);
}

}  // namespace
}  // namespace game::test
