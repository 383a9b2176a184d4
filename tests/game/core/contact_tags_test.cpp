/*
 * Checks which objects a level object sees when something touches it. A Reader placed on a wall or
 * zone writes down what the ContactTags functions return for each contact; the arrow tests fly a
 * loose arrow into it and then look at those records. The arrow has a collider on its tip, tagged
 * "arrow", and one on its root, tagged "bowArrow", which also carries the body, so the collider's
 * object and the body's object can differ. The last test uses no physics and checks the name and
 * tag rules on plain objects.
 */
#include "game/core/contact_tags.hpp"

#include <gtest/gtest.h>

#include "../hero/hero_scene.hpp"
#include "game/hero/bow_arrow.hpp"

namespace game::test {
namespace {

// What a level object reads of each contact it is told about.
class Reader : public engine::Component {
  public:
    // Holds copies of the strings, so a record stays readable after the arrow is renamed or
    // destroyed.
    struct Seen {
        std::string kind, colliderTag, colliderName, body;
        bool colliderParentIsShot = false;
    };
    std::vector<Seen> seen;
    void onCollisionEnter2D(const engine::Collision2D& c) override {
        engine::GameObject* col = ContactTags::colliderObject(c);
        engine::GameObject* body = ContactTags::bodyObject(c);
        // The body is kept as tag and name in one string, such as "bowArrow/cloneBow".
        seen.push_back({"collision", col->tag(), col->name(), body->tag() + "/" + body->name(),
                        ContactTags::parentNameContains(col, ContactTags::cloneBow)});
    }
    void onTriggerEnter2D(engine::Collider2D& other) override {
        engine::GameObject* col = ContactTags::colliderObject(other);
        // A trigger is handed a collider and no collision data, so the body field stays blank.
        seen.push_back({"trigger", col->tag(), col->name(), "",
                        ContactTags::parentNameContains(col, ContactTags::cloneBow)});
    }
    // Gives the first record of that kind and collider tag, or null. The pointer leads into `seen`
    // and goes stale when another contact is added.
    const Seen* find(const std::string& kind, const std::string& tag) const {
        for (auto& s : seen)
            if (s.kind == kind && s.colliderTag == tag) return &s;
        return nullptr;
    }
};

class ShotArrowShapeTest : public HeroTest {
  protected:
    // The content's arrow, loose and flying along x (the hero's clone: scale -1, "cloneBow").
    engine::GameObject* fly(float x, float vx) {
        // The half turn for leftward flight makes the tip lead in both directions.
        engine::GameObject* a = e.instantiate(e.templates().load("hero/BowArrow"), {x, 0, 0},
                                              {0, 0, vx < 0 ? 180.0f : 0});
        // The parent test on the tip looks for this name on the root.
        a->setName("cloneBow");
        a->transform().setLocalScale({-1, 1, 1});
        auto* rb = a->getComponent<engine::Rigidbody2D>();
        // A kinematic body would not be stopped by a wall, and gravity would pull the arrow off
        // the x axis, where the targets stand.
        rb->setIsKinematic(false);
        rb->setGravityScale(0);
        rb->setVelocity({vx, 0});
        return a;
    }
    Reader* reader(const std::string& path) { return e.find(path)->addComponent<Reader>(); }
};

TEST_F(ShotArrowShapeTest, ATriggerSeesTheTipAndTheRootAsColliderObjects) {
    load("zone", R"({"objects":[{"name":"zone","transform":{"position":[2,0,0]},
        "components":[{"type":"BoxCollider2D","fields":{"size":[0.5,2],"isTrigger":true}}]}]})");
    Reader* zone = reader("zone");
    // The zone spans x from 1.75 to 2.25. At speed 8 the arrow's origin reaches it after about
    // 0.22 seconds, well within the second that is run.
    fly(0, 8);
    e.runSeconds(1);
    const Reader::Seen* tip = zone->find("trigger", "arrow");
    const Reader::Seen* root = zone->find("trigger", "bowArrow");
    ASSERT_NE(tip, nullptr);
    ASSERT_NE(root, nullptr);
    EXPECT_NE(tip->colliderName.find("arrow"), std::string::npos);
    EXPECT_TRUE(tip->colliderParentIsShot);
    EXPECT_EQ(root->colliderName, "cloneBow");
    // The root carries the name itself but has no parent, so the parent test tells the tip from
    // the root.
    EXPECT_FALSE(root->colliderParentIsShot);
}

TEST_F(ShotArrowShapeTest, ACollisionSeesThePartThatTouchedAndTheRootAsBody) {
    load("walls", R"({"objects":[
        {"name":"front","transform":{"position":[2,0,0]},"components":[{"type":"BoxCollider2D","fields":{"size":[0.5,2]}}]},
        {"name":"back","transform":{"position":[-2,0,0]},"components":[{"type":"BoxCollider2D","fields":{"size":[0.5,2]}}]}]})");
    Reader* front = reader("front");
    Reader* back = reader("back");
    fly(0.5f, 8);    // tip first into the front wall
    fly(-0.5f, -8);  // turned round: tip first into the back wall too
    e.runSeconds(1);
    ASSERT_FALSE(front->seen.empty());
    // Only the first contact is looked at, since other parts may touch the wall after the impact.
    const Reader::Seen& hit = front->seen.front();
    EXPECT_EQ(hit.colliderTag, "arrow");
    EXPECT_TRUE(hit.colliderParentIsShot);
    EXPECT_EQ(hit.body, "bowArrow/cloneBow");  // every collision of a shot arrow
    ASSERT_FALSE(back->seen.empty());
    EXPECT_EQ(back->seen.front().colliderTag, "arrow");
}

TEST_F(ShotArrowShapeTest, TheRootCollidingIsItsOwnBodyObject) {
    load("wall", R"({"objects":[{"name":"wall","transform":{"position":[-2,0,0]},
        "components":[{"type":"BoxCollider2D","fields":{"size":[0.5,2]}}]}]})");
    Reader* wall = reader("wall");
    // Pointing right and flying backwards, not turned by its own behaviour: the tail leads.
    engine::GameObject* a = fly(0, -8);
    e.destroy(a->getComponent<BowArrow>());
    // Undoes the half turn that fly() gave for the negative speed, so the arrow points right while
    // it moves left.
    a->transform().setEulerAngles({0, 0, 0});
    e.runSeconds(0.5);
    ASSERT_FALSE(wall->seen.empty());
    EXPECT_EQ(wall->seen.front().colliderTag, "bowArrow");
    EXPECT_EQ(wall->seen.front().colliderName, "cloneBow");
    // The root's collider and the body sit on one object, so both lookups give the same one,
    // unlike for the tip.
    EXPECT_EQ(wall->seen.front().body, "bowArrow/cloneBow");
}

struct NameCase {
    const char* name;
    bool partOfBarHinge;
};

TEST(ContactTags, NameAndTagTestsAreCaseSensitiveFragments) {
    engine::Engine e;
    engine::GameObject* go = e.createObject("x");
    for (NameCase c : {NameCase{"bar_hinge", true}, NameCase{"bar", true}, NameCase{"hinge", true},
                       NameCase{"bar_hinge2", false}, NameCase{"Hinge", false}}) {
        go->setName(c.name);
        // The test runs from the object to the constant: the object's name must be contained in
        // barHinge. "bar" is, while the longer "bar_hinge2" is not.
        EXPECT_EQ(ContactTags::nameIsPartOf(go, ContactTags::barHinge), c.partOfBarHinge) << c.name;
    }
    go->setTag("smokeFx");
    // Here the direction is the opposite one: the tag must contain the fragment, in the same case.
    EXPECT_TRUE(ContactTags::tagContains(go, ContactTags::effectFragment));
    go->setTag("smokefx");
    EXPECT_FALSE(ContactTags::tagContains(go, ContactTags::effectFragment));
    EXPECT_FALSE(ContactTags::tagInList(go, {}));
    EXPECT_TRUE(ContactTags::tagInList(go, {"stone", "smokefx"}));
    // A null object counts as no match.
    EXPECT_FALSE(ContactTags::tagIs(nullptr, "arrow"));
    EXPECT_FALSE(ContactTags::parentNameContains(go, ""));  // no parent
    // The parent's name need only contain the fragment ("cloneBow" in a renamed clone).
    engine::GameObject* parent = e.createObject("old cloneBow 2");
    go->transform().setParent(&parent->transform(), false);
    EXPECT_TRUE(ContactTags::parentNameContains(go, ContactTags::cloneBow));
    EXPECT_FALSE(ContactTags::parentNameContains(go, "clonebow"));
    EXPECT_FALSE(ContactTags::parentNameContains(parent, ContactTags::cloneBow));  // its own name
}

}  // namespace
}  // namespace game::test
