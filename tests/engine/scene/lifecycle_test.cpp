/*
 * Checks the order in which component hooks run as objects are created, switched on and off,
 * destroyed or replaced by another scene. Recorder components append "label:hook" entries to one
 * global journal, which the tests compare with an expected sequence. Tests often clear the journal
 * after their setup, so that just the hooks of the step under test remain.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/scene/component_registry.hpp"

using namespace engine;

namespace {

// Shared by all Recorders in the process, so the fixture clears it before each test.
std::vector<std::string> journal;

// Writes every hook it receives into the journal, tagged with its label.
class Recorder : public Component {
  public:
    // Read from scene data before awake runs, so even the first entry carries the right label.
    std::string label = "r";
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    void note(const std::string& what) { journal.push_back(label + ":" + what); }
};

// Registering label is what lets scene data set it.
ENGINE_COMPONENT(Recorder) {
    type.field("label", &Recorder::label);
}

// Clones a template from its own awake, to check hooks of a clone made mid-frame.
class Spawner : public Component {
  public:
    Ref<GameObject> made;
    // Cloning inside update puts the creation in the middle of a frame. The check on made limits
    // it to one clone for as long as that clone lives.
    void update() override {
        if (!made) made = world()->instantiate(world()->templates().load("rec"));
    }
};
// No fields are needed, but the type must be registered before scene data can name it.
ENGINE_COMPONENT(Spawner) {}

class LifecycleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        journal.clear();
        engine.templates().addTemplate(
            "rec", R"({"name":"rec","components":[{"type":"Recorder","fields":{"label":"c"}}]})");
    }
    Engine engine;
};

// For checks where the number of calls matters and their order does not.
size_t countOf(const std::string& entry) {
    return static_cast<size_t>(std::count(journal.begin(), journal.end(), entry));
}

TEST_F(LifecycleTest, AwakeAndEnableRunBeforeInstantiateReturns) {
    GameObject* clone = engine.instantiate(engine.templates().load("rec"));
    ASSERT_NE(clone, nullptr);
    // Two entries in all: the loaded template stays asleep and adds none of its own.
    EXPECT_EQ(journal, (std::vector<std::string>{"c:awake", "c:enable"}));
    EXPECT_EQ(clone->name(), "rec(Clone)");
}

TEST_F(LifecycleTest, StartComesBeforeFirstUpdateAndNeverInTheCreatingFrame) {
    engine.scenes().loadFromText("s", R"({"objects":[{"name":"spawner",
        "components":[{"type":"Spawner"}]}]})");
    engine.frame();  // spawner starts and clones in its update
    EXPECT_EQ(journal, (std::vector<std::string>{"c:awake", "c:enable"}));
    // The clone is now present from the start of the frame, so it starts and then updates.
    engine.frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"c:awake", "c:enable", "c:start", "c:update"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesWhenFirstActivated) {
    engine.scenes().loadFromText("s", R"({"objects":[{"name":"p","active":false,
        "components":[{"type":"Recorder","fields":{"label":"p"}}]}]})");
    EXPECT_TRUE(journal.empty());
    GameObject* p = engine.templates().load("rec");  // unrelated sleeping template
    EXPECT_FALSE(p->activeInHierarchy());
    EXPECT_EQ(engine.find("p"), nullptr);  // find sees active objects only
    engine.frame();
    EXPECT_TRUE(journal.empty());

    // Woken by its first activation, started before its first update in the next frame; a
    // second activation after a pause does not wake it again.
    GameObject* sleeper = nullptr;
    // Walks the full object list, because find skips inactive objects.
    for (auto& go : engine.objects())
        if (go->name() == "p") sleeper = go.get();
    ASSERT_NE(sleeper, nullptr);
    sleeper->setActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"p:awake", "p:enable"}));
    engine.frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"p:awake", "p:enable", "p:start", "p:update"}));
    sleeper->setActive(false);
    sleeper->setActive(true);
    // Across both activations: one awake, two enables, and one disable in between.
    EXPECT_EQ(countOf("p:awake"), 1u);
    EXPECT_EQ(countOf("p:enable"), 2u);
    EXPECT_EQ(countOf("p:disable"), 1u);
    engine.frame();
    EXPECT_EQ(countOf("p:start"), 1u);
}

TEST_F(LifecycleTest, DestroyMarksDeadAtOnceAndFreesAtFrameEnd) {
    GameObject* clone = engine.instantiate(engine.templates().load("rec"));
    Ref<GameObject> handle(clone);
    Ref<Recorder> comp(clone->getComponent<Recorder>());
    engine.frame();
    journal.clear();
    engine.destroy(clone);
    // Both handles read as empty straight after destroy, before the frame end frees the object.
    EXPECT_FALSE(handle);
    EXPECT_FALSE(comp);
    EXPECT_EQ(engine.find("rec(Clone)"), nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"c:disable", "c:destroy"}));
    // The raw pointer may still be passed here because no frame has ended since the first destroy.
    engine.destroy(clone);  // a second destroy is harmless
    engine.frame();
    EXPECT_EQ(countOf("c:update"), 0u);
    EXPECT_EQ(countOf("c:destroy"), 1u);
}

TEST_F(LifecycleTest, DelayedDestroyCountsScaledTime) {
    GameObject* clone = engine.instantiate(engine.templates().load("rec"));
    Ref<GameObject> handle(clone);
    engine.destroy(clone, 0.5f);
    // With time stopped, two seconds of frames must not use up any of the 0.5 second delay.
    engine.world().time().setTimeScale(0);
    engine.runSeconds(2);
    EXPECT_TRUE(handle);
    engine.world().time().setTimeScale(1);
    // 0.45 is still short of 0.5; the next 0.1 brings the total to 0.55 and passes it.
    engine.runSeconds(0.45);
    EXPECT_TRUE(handle);
    engine.runSeconds(0.1);
    EXPECT_FALSE(handle);
}

TEST_F(LifecycleTest, DeactivationDisablesChildrenAndReactivationDoesNotWakeTwice) {
    engine.scenes().loadFromText("s", R"({"objects":[{"name":"p",
        "components":[{"type":"Recorder","fields":{"label":"p"}}],
        "children":[{"name":"k","components":[{"type":"Recorder","fields":{"label":"k"}}]}]}]})");
    GameObject* p = engine.find("p");
    journal.clear();
    p->setActive(false);
    // The parent's hook runs before the child's, on the way down as well as back up.
    EXPECT_EQ(journal, (std::vector<std::string>{"p:disable", "k:disable"}));
    EXPECT_FALSE(engine.find("p/k"));
    EXPECT_TRUE(p->transform().find("k"));  // found through the parent even when inactive
    journal.clear();
    p->setActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"p:enable", "k:enable"}));
}

TEST_F(LifecycleTest, SceneSwitchAtFrameEndTearsTheOldSceneDownFirst) {
    engine.scenes().addScene("One", R"({"objects":[{"name":"a",
        "components":[{"type":"Recorder","fields":{"label":"a"}}]}]})");
    engine.scenes().addScene("Two", R"({"objects":[{"name":"b",
        "components":[{"type":"Recorder","fields":{"label":"b"}}]}]})");
    // Scene names match without regard to case, but the active name keeps its registered spelling.
    ASSERT_TRUE(engine.scenes().loadNow("one"));
    EXPECT_EQ(engine.scenes().activeSceneName(), "One");
    engine.frame();
    journal.clear();
    // Merely queues the switch; loadNow above switches at once.
    engine.scenes().loadScene("TWO");
    EXPECT_EQ(engine.scenes().activeSceneName(), "One");  // not before the frame ends
    engine.frame();
    EXPECT_EQ(engine.scenes().activeSceneName(), "Two");
    // The old scene still gets its last update. The new one wakes after the teardown, and its
    // start waits for a later frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:update", "a:disable", "a:destroy", "b:awake",
                                                 "b:enable"}));
}

TEST_F(LifecycleTest, PersistentObjectSurvivesALoad) {
    engine.scenes().addScene("Two", R"({"objects":[]})");
    GameObject* keep = engine.instantiate(engine.templates().load("rec"));
    engine.dontDestroyOnLoad(keep);
    Ref<GameObject> h(keep);
    engine.scenes().loadScene("Two");
    // The switch happens at the end of this frame; without it the checks below would prove
    // nothing.
    engine.frame();
    EXPECT_TRUE(h);
    EXPECT_EQ(countOf("c:destroy"), 0u);
}

TEST_F(LifecycleTest, UnknownSceneDoesNotSwitch) {
    engine.world().log().startCapture();
    EXPECT_FALSE(engine.scenes().loadNow("nowhere"));
    // An operation is returned even for an unknown name, already done and marked failed, so code
    // waiting on it does not hang.
    auto op = engine.scenes().loadSceneAsync("nowhere");
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed);
    EXPECT_TRUE(engine.world().log().contains("nowhere"));
    engine.world().log().stopCapture();
}

}  // namespace
