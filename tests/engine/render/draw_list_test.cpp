/*
 * Checks that what a world draws stays sorted by sorting order, then by creation order, while
 * renderers are switched, reordered, reparented and destroyed. A helper collects the world's draw
 * list and joins the object names into a string such as "b m a c", so one comparison covers a
 * whole frame. The long test is a single history: its steps act on what the earlier ones left, so
 * they cannot be moved or dropped alone.
 */
#include "engine/render/draw_list.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/engine.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace engine {
namespace {

// Names of what the frame draws, in draw order.
std::string drawn(World& world) {
    std::vector<DrawList::Item> items;
    world.service<DrawList>().collect(items);
    std::string out;
    for (const auto& i : items) {
        // An item holds a sprite or else a mesh. The cast gives both branches the common Component
        // type.
        const Component* c = i.sprite ? static_cast<const Component*>(i.sprite) : i.mesh;
        out += (out.empty() ? "" : " ") + c->gameObject()->name();
    }
    return out;
}

// Re-enables a sibling renderer from its destroy hook, as careless game code might.
class Reviver : public Component {
  public:
    Component* target = nullptr;
    // target must be set before the object is destroyed, as the hook follows it untested.
    void onDestroy() override { target->setEnabled(true); }
};

TEST(DrawListTest, KeepsSortingThenCreationOrderThroughEveryChange) {
    Engine e;
    auto sprite = [&](const char* name, int order, Transform* parent = nullptr) {
        auto* sr = e.createObject(name, parent)->addComponent<SpriteRenderer>();
        sr->sortingOrder = order;
        return sr;
    };
    SpriteRenderer* a = sprite("a", 2);
    SpriteRenderer* b = sprite("b", 0);
    GameObject* group = e.createObject("group");
    SpriteRenderer* c = sprite("c", 2, &group->transform());
    MeshRenderer* m = e.createObject("m")->addComponent<MeshRenderer>();
    m->sortingOrder = 1;
    // Set by one step and destroyed by a later one. The lambdas capture it by reference, so they
    // read it when they run, not when the table is built.
    SpriteRenderer* late = nullptr;
    EXPECT_EQ(drawn(e.world()), "b m a c");

    struct Step {
        const char* what;
        std::function<void()> act;
        const char* expected;
    } steps[] = {
        {"disable", [&] { b->setEnabled(false); }, "m a c"},
        {"enable again", [&] { b->setEnabled(true); }, "b m a c"},
        {"deactivate a parent", [&] { group->setActive(false); }, "b m a"},
        {"order changed while hidden", [&] { c->sortingOrder = -1; }, "b m a"},
        {"activate the parent", [&] { group->setActive(true); }, "c b m a"},
        {"order raised", [&] { b->sortingOrder = 5; }, "c m a b"},
        {"order lowered to a tie: creation order decides", [&] { a->sortingOrder = -1; },
         "a c m b"},
        {"added to a live object", [&] { late = m->gameObject()->addComponent<SpriteRenderer>(); },
         "a c late? m b"},
        {"disabled, reordered and enabled before a frame",
         [&] {
             m->setEnabled(false);
             m->sortingOrder = 9;
             m->setEnabled(true);
         },
         "a c late? b m"},
        {"component destroyed", [&] { e.destroy(late); }, "a c b m"},
        {"object destroyed", [&] { e.destroy(a->gameObject()); }, "c b m"},
        {"moved under an inactive parent",
         [&] {
             // This hides c too, which is already a child of group, so only m remains.
             group->setActive(false);
             b->transform().setParent(&group->transform());
         },
         "m"},
        {"re-enabled by a destroy hook",
         [&] {
             b->transform().setParent(nullptr);
             group->setActive(true);
             auto* r = b->gameObject()->addComponent<Reviver>();
             // Disabled first, so that the hook's setEnabled(true) is a real change in the middle
             // of destruction; b must still stay out of the list.
             b->setEnabled(false);
             r->target = b;
             e.destroy(b->gameObject());
         },
         "c m"},
        {"after the frame frees the dead", [&] { e.frame(); }, "c m"},
    };
    for (const auto& s : steps) {
        s.act();
        // "a c late? m b" is compared as "a c m m b".
        std::string want = s.expected;
        // The renderer added beside the mesh takes the mesh object's name.
        if (auto at = want.find("late?"); at != std::string::npos) want.replace(at, 5, "m");
        EXPECT_EQ(drawn(e.world()), want) << s.what;
    }
}

TEST(DrawListTest, EachWorldDrawsOnlyItsOwn) {
    Engine first;
    first.createObject("mine")->addComponent<SpriteRenderer>();
    {
        Engine second;
        second.createObject("theirs")->addComponent<SpriteRenderer>();
        EXPECT_EQ(drawn(first.world()), "mine");
        EXPECT_EQ(drawn(second.world()), "theirs");
    }
    // The second engine is gone by now, and its teardown must leave this list alone.
    EXPECT_EQ(drawn(first.world()), "mine");
}

}  // namespace
}  // namespace engine
