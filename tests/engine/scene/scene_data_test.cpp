/*
 * Checks how scene and template JSON becomes objects: field values, references, template
 * overrides, scenes built on a base, and the errors for bad data. The Holder component has a field
 * of each kind to read back. Most tests load a text, check the error count, then find objects and
 * inspect their Holders. Bad entries are skipped and logged with their place while the rest of the
 * scene loads; only text that cannot be parsed fails as a whole.
 */
#include <gtest/gtest.h>

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/scene/component_registry.hpp"

using namespace engine;

namespace {

// Covers plain values, vectors, colours and references to objects and to components, alone or in a
// list.
class Holder : public Component {
  public:
    int count = 0;
    float speed = 1.5f;
    std::string title;
    Vec3 offset{};
    Color tint{};
    Ref<GameObject> target;
    Ref<Holder> peer;
    std::vector<Ref<GameObject>> items;
    // Left out of the registration below, so scene data cannot set it and it keeps its initial 7
    // in a clone.
    int notCopied = 7;
};
ENGINE_COMPONENT(Holder) {
    type.field("count", &Holder::count)
        .field("speed", &Holder::speed)
        .field("title", &Holder::title)
        .field("offset", &Holder::offset)
        .field("tint", &Holder::tint)
        .field("target", &Holder::target)
        .field("peer", &Holder::peer)
        .field("items", &Holder::items);
}

// Captures the log for the whole test, so that messages can be searched after a load.
class SceneDataTest : public ::testing::Test {
  protected:
    void SetUp() override { engine.world().log().startCapture(); }
    void TearDown() override { engine.world().log().stopCapture(); }
    Engine engine;
};

TEST_F(SceneDataTest, FieldsAndReferencesAreRead) {
    ASSERT_TRUE(engine.scenes().loadFromText("s", R"({"objects":[
      {"name":"root","transform":{"position":[1,2],"rotation":-90,"scale":2},
       "components":[{"type":"Holder","fields":{"count":3,"title":"hi","offset":[1,2,3],
         "tint":"#ff000080","target":{"ref":"root/kid"},"items":[{"ref":"other"},{"ref":"root"}],
         "peer":{"ref":"other"}}}],
       "children":[{"name":"kid","active":false}]},
      {"name":"other","components":[{"type":"Holder"}]}]})"));
    EXPECT_EQ(engine.scenes().lastLoadErrors(), 0);
    GameObject* root = engine.find("root");
    auto* h = root->getComponent<Holder>();
    EXPECT_EQ(h->count, 3);
    EXPECT_EQ(h->title, "hi");
    EXPECT_EQ(h->offset, Vec3(1, 2, 3));
    // The last two hex digits are alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(h->tint.a, 128 / 255.0f, 1e-6);
    ASSERT_TRUE(h->target);
    // The kid is inactive, yet the reference finds it, unlike a search with find.
    EXPECT_EQ(h->target->name(), "kid");
    // The reference names just the object; the Holder on it is picked by the type of the field.
    // That object comes later in the text, so references are resolved after the objects exist.
    EXPECT_EQ(h->peer.get(), engine.find("other")->getComponent<Holder>());
    ASSERT_EQ(h->items.size(), 2u);
    EXPECT_EQ(h->items[1].get(), root);
    // Angles read back within one positive turn, so -90 becomes 270.
    EXPECT_FLOAT_EQ(root->transform().localEulerAngles().z, 270);
    // A single number scales all three axes.
    EXPECT_EQ(root->transform().localScale(), Vec3(2, 2, 2));
}

// Two components of one type on an object: "index" picks which one a reference holds.
TEST_F(SceneDataTest, ReferenceIndexPicksTheNthComponentOfItsType) {
    ASSERT_TRUE(engine.scenes().loadFromText("s", R"({"objects":[
      {"name":"pair","components":[{"type":"Holder","fields":{"count":1}},
                                   {"type":"Holder","fields":{"count":2}}]},
      {"name":"user","components":[{"type":"Holder","fields":{
         "peer":{"ref":"pair","component":"Holder","index":1}}}]},
      {"name":"plain","components":[{"type":"Holder","fields":{"peer":{"ref":"pair"}}}]}]})"));
    EXPECT_EQ(engine.scenes().lastLoadErrors(), 0);
    ASSERT_TRUE(engine.find("user")->getComponent<Holder>()->peer);
    // The index counts from 0, so 1 means the second Holder, whose count is 2. Without an index
    // the first one is taken, with count 1.
    EXPECT_EQ(engine.find("user")->getComponent<Holder>()->peer->count, 2);
    EXPECT_EQ(engine.find("plain")->getComponent<Holder>()->peer->count, 1);
}

// One scene with a single fault, and a fragment of the message it must log.
struct BadCase {
    // Shown on failure and also turned into the test's name, so it must be unique.
    const char* what;
    const char* json;
    const char* message;
};

// Adds parameters to the plain fixture, so the tests above can share it without them.
class SceneDataErrors : public SceneDataTest, public ::testing::WithParamInterface<BadCase> {
  protected:
    void SetUp() override {
        // The override replaces the base version, so it must be called here or the log would not
        // be captured.
        SceneDataTest::SetUp();
        // Gives the cases that modify a placed template something to modify.
        engine.templates().addTemplate("box", R"({"name":"box","children":[{"name":"lid"}]})");
    }
};

TEST_P(SceneDataErrors, AreReportedWithTheirPlaceAndSkipped) {
    const BadCase& c = GetParam();
    // Each text is valid JSON with an object named ok, so the load succeeds in spite of the fault.
    // The scene's own name, "bad", matters as well: one case gives "BAD" as its base, and names
    // are compared without regard to case.
    ASSERT_TRUE(engine.scenes().loadFromText("bad", c.json));
    // At least one rather than exactly one, since it is the message that identifies the fault.
    EXPECT_GE(engine.scenes().lastLoadErrors(), 1) << c.what;
    EXPECT_TRUE(engine.world().log().contains(c.message)) << c.what;
    EXPECT_NE(engine.find("ok"), nullptr) << "the rest of the scene still loads";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SceneDataErrors,
    ::testing::Values(
        BadCase{"unknown type", R"({"objects":[{"name":"ok","components":[{"type":"Nope"}]}]})",
                "ok: unknown component type \"Nope\""},
        BadCase{
            "unknown field",
            R"({"objects":[{"name":"ok","components":[{"type":"Holder","fields":{"cnt":1}}]}]})",
            "ok: Holder.cnt: unknown field"},
        BadCase{
            "wrong value type",
            R"({"objects":[{"name":"ok","components":[{"type":"Holder","fields":{"count":"x"}}]}]})",
            "Holder.count: bad value"},
        BadCase{
            "dangling ref",
            R"({"objects":[{"name":"ok","components":[{"type":"Holder","fields":{"target":{"ref":"ghost"}}}]}]})",
            "no object at \"ghost\""},
        BadCase{
            "ref index past the components",
            R"({"objects":[{"name":"ok","components":[{"type":"Holder","fields":{"peer":{"ref":"ok","index":1}}}]}]})",
            "object \"ok\" has no such component"},
        BadCase{
            "ref index negative",
            R"({"objects":[{"name":"ok","components":[{"type":"Holder","fields":{"peer":{"ref":"ok","index":-1}}}]}]})",
            "ref index must be a whole number from 0"},
        BadCase{"missing template", R"({"objects":[{"name":"ok"},{"template":"none/such"}]})",
                "no template \"none/such\""},
        BadCase{"name not text", R"({"objects":[{"name":"ok"},{"name":5}]})",
                "\"name\" must be text"},
        BadCase{"modify path not text",
                R"({"objects":[{"name":"ok"},{"template":"box","modify":[{"path":3}]}]})",
                "a \"modify\" entry is"},
        BadCase{"bad transform", R"({"objects":[{"name":"ok","transform":{"position":"up"}}]})",
                "transform.position"},
        BadCase{"unknown scene key", R"({"objets":[],"objects":[{"name":"ok"}]})",
                "unknown scene key \"objets\""},
        BadCase{"missing base", R"({"base":"bases/none","objects":[{"name":"ok"}]})",
                "no scene base \"bases/none\""},
        BadCase{"base not text", R"({"base":["x"],"objects":[{"name":"ok"}]})",
                "\"base\" must be a scene path"},
        BadCase{"base refused outside the scenes",
                R"({"base":"../scenes/level1","objects":[{"name":"ok"}]})",
                "no scene base \"../scenes/level1\""},
        BadCase{"scene is its own base", R"({"base":"BAD","objects":[{"name":"ok"}]})",
                "scene base \"BAD\" is its own base"},
        BadCase{"modify of no object",
                R"({"objects":[{"name":"ok"}],"modify":[{"path":"ok/ghost","active":false}]})",
                "ok/ghost: no object to modify"},
        BadCase{"modify without a path",
                R"({"objects":[{"name":"ok"}],"modify":[{"active":false}]})",
                "a scene's \"modify\" entry is"},
        BadCase{"modify adds children",
                R"({"objects":[{"name":"ok"}],"modify":[{"path":"ok","children":[]}]})",
                "ok: \"children\" cannot be modified"}),
    [](const auto& info) {
        // Test names may hold just letters, digits and underscores, so "unknown type" becomes
        // "unknown_type".
        std::string n = info.param.what;
        // The cast to unsigned char is needed because isalnum is undefined for negative values
        // other than EOF.
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(SceneDataTest, TemplateThatIsNotAnObjectIsRefused) {
    // A number, an array, and an object whose name is not text.
    for (const char* text : {"9", "[]", R"({"name": 5})"}) {
        engine.templates().addTemplate("odd", text);
        engine.templates().load("odd");  // must not throw
    }
    EXPECT_TRUE(engine.world().log().contains("scene data error"));
}

TEST_F(SceneDataTest, UnparsableSceneFailsToLoad) {
    // The text ends inside an open object, so there is nothing to keep and the load returns false.
    EXPECT_FALSE(engine.scenes().loadFromText("broken", "{\"objects\": [ {"));
    EXPECT_TRUE(engine.world().log().contains("scene data error"));
}

TEST_F(SceneDataTest, TemplateReferencesPointAtTheClonesOwnCopies) {
    engine.templates().addTemplate("pair", R"({"name":"pair",
        "components":[{"type":"Holder","fields":{"target":{"ref":"pair/child"},
                                                  "peer":{"ref":"pair/child"}}}],
        "children":[{"name":"child","components":[{"type":"Holder","fields":{"count":9}}]}]})");
    GameObject* tpl = engine.templates().load("pair");
    // Two clones of one template show that references are redirected for each clone; a shared
    // target would fail for at least one of them.
    GameObject* a = engine.instantiate(tpl);
    GameObject* b = engine.instantiate(tpl);
    auto* ha = a->getComponent<Holder>();
    auto* hb = b->getComponent<Holder>();
    EXPECT_EQ(ha->target.get(), a->transform().find("child")->gameObject());
    EXPECT_EQ(hb->target.get(), b->transform().find("child")->gameObject());
    // Component references are redirected too, to the Holder on the clone's own child.
    EXPECT_EQ(ha->peer.get(), a->transform().find("child")->gameObject()->getComponent<Holder>());
    // The child's registered fields were carried over along with it.
    EXPECT_EQ(ha->peer->count, 9);
    EXPECT_EQ(ha->notCopied, 7);
}

TEST_F(SceneDataTest, PlacedTemplateTakesOverridesAndModifications) {
    engine.templates().addTemplate("box", R"({"name":"box",
        "components":[{"type":"Holder","fields":{"count":1}}],
        "children":[{"name":"lid","components":[{"type":"Holder","fields":{"count":2}}]}]})");
    // Listing a Holder again changes the one from the template, so first has a single Holder with
    // count 5. The second box still has count 1, which shows that the override did not reach the
    // template.
    ASSERT_TRUE(engine.scenes().loadFromText("s", R"({"objects":[
        {"template":"box","name":"first","components":[{"type":"Holder","fields":{"count":5}}],
         "modify":[{"path":"lid","active":false}]},
        {"template":"box","name":"second"}]})"));
    EXPECT_EQ(engine.scenes().lastLoadErrors(), 0);
    GameObject* first = engine.find("first");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getComponents<Holder>().size(), 1u);
    EXPECT_EQ(first->getComponent<Holder>()->count, 5);
    // Looked up through its parent, because find does not see inactive objects.
    EXPECT_FALSE(first->transform().find("lid")->gameObject()->activeSelf());
    EXPECT_EQ(engine.find("second")->getComponent<Holder>()->count, 1);
    EXPECT_TRUE(engine.find("second/lid"));
}

// A scene built on a base: the base's roots come first, then the scene's own, then its
// changes by path; references cross between the two; a base can have a base.
TEST_F(SceneDataTest, SceneOnABaseBuildsTheBaseThenItsOwnRootsAndChanges) {
    engine.templates().addTemplate("box", R"({"name":"box",
        "components":[{"type":"Holder","fields":{"count":1}}],"children":[{"name":"lid"}]})");
    engine.scenes().addScene("ground", R"({"objects":[{"name":"floor"}]})");
    // The camera refers to a player that neither this scene nor its base contains; the scene built
    // on top supplies it.
    engine.scenes().addScene("kit", R"({"base":"ground","objects":[
        {"name":"camera","transform":{"position":[0,5,0]},
         "components":[{"type":"Holder","fields":{"count":2,"target":{"ref":"player"}}}]},
        {"template":"box","name":"crate"}]})");
    // Three levels deep: level on kit on ground. The camera and the player refer to each other
    // across two scenes, so references can be resolved only once all the roots are in place.
    ASSERT_TRUE(engine.scenes().loadFromText("level", R"({"base":"kit",
        "objects":[{"name":"player","components":[{"type":"Holder","fields":{"peer":{"ref":"camera"}}}]}],
        "modify":[{"path":"camera","transform":{"position":[1,2,0]},
                   "components":[{"type":"Holder","fields":{"count":7}}]},
                  {"path":"crate/lid","active":false},
                  {"path":"player","tag":"Player"}]})"));
    EXPECT_EQ(engine.scenes().lastLoadErrors(), 0);
    std::vector<std::string> roots;
    // An object without a parent is a root; the loop keeps the engine's own order, which the next
    // check relies on.
    for (auto& go : engine.objects())
        if (!go->transform().parent()) roots.push_back(go->name());
    // The deepest base comes first: ground gives floor, kit gives camera and crate, and level adds
    // player.
    EXPECT_EQ(roots, (std::vector<std::string>{"floor", "camera", "crate", "player"}));
    GameObject* camera = engine.find("camera");
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->getComponents<Holder>().size(), 1u) << "a change, not a second component";
    EXPECT_EQ(camera->getComponent<Holder>()->count, 7);
    EXPECT_EQ(camera->transform().position(), Vec3(1, 2, 0));
    // Changing count through "modify" leaves the Holder's other fields, such as this reference, as
    // the base set them.
    EXPECT_EQ(camera->getComponent<Holder>()->target.get(), engine.find("player"));
    EXPECT_EQ(engine.find("player")->getComponent<Holder>()->peer.get(),
              camera->getComponent<Holder>());
    EXPECT_TRUE(engine.find("player")->compareTag("Player"));
    EXPECT_FALSE(engine.find("crate")->transform().find("lid")->gameObject()->activeSelf());
}

TEST_F(SceneDataTest, ErrorsInABaseNameTheBase) {
    // The fault lies in the base, while the scene loaded on top of it is correct.
    engine.scenes().addScene("kit", R"({"objects":[{"name":"a","components":[{"type":"Nope"}]}]})");
    ASSERT_TRUE(
        engine.scenes().loadFromText("level", R"({"base":"kit","objects":[{"name":"b"}]})"));
    EXPECT_EQ(engine.scenes().lastLoadErrors(), 1);
    // The message starts with the scene that holds the faulty entry, not the one being loaded.
    EXPECT_TRUE(engine.world().log().contains("scene kit: a: unknown component type"));
    // Both objects exist: an unknown component costs just itself, not its object or the scene
    // above.
    EXPECT_TRUE(engine.find("a") && engine.find("b"));
}

TEST_F(SceneDataTest, ClonedChildrenKeepOrderAndLocalPlacementUnderAParent) {
    engine.templates().addTemplate("row", R"({"name":"row","transform":{"position":[1,0,0]},
        "children":[{"name":"a"},{"name":"b"},{"name":"c"}]})");
    GameObject* parent = engine.createObject("parent");
    parent->transform().setPosition({10, 0, 0});
    // Takes sibling index 0, so the row cloned next must come at index 1, at the end.
    engine.createObject("first", &parent->transform());
    GameObject* row = engine.instantiate(engine.templates().load("row"), &parent->transform());
    EXPECT_EQ(row->transform().siblingIndex(), 1);
    // The template's position is kept as local to the new parent, so the world x is 10 + 1 = 11.
    EXPECT_EQ(row->transform().localPosition(), Vec3(1, 0, 0));
    EXPECT_EQ(row->transform().position(), Vec3(11, 0, 0));
    // Index 2 is the last of a, b and c, so the children kept their order.
    EXPECT_EQ(row->transform().child(2)->gameObject()->name(), "c");
}

}  // namespace
