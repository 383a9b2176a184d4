/*
 * Loads small JSON scenes holding wooden blocks, hurts the blocks by direct calls or by simulated
 * hits, and checks their level, sprite and breakage. A test first calls stage, which loads the
 * scene and seeds the random service, then acts, and then lets game time pass where the effect is
 * delayed. A break shows in two ways: the block can no longer be found by name, and objects tagged
 * "PieceSlice" appear. Because a block may vanish while time runs, the tests usually look it up by
 * name again instead of keeping a pointer.
 */
#include "game/hazards/glass_item.hpp"

#include <gtest/gtest.h>

#include "../core/game_test_fixture.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/hinge_joint2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/platform/random.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/slicing/sliceable.hpp"
#include "game/audio/audio_shot.hpp"

namespace game::test {
namespace {

// A wooden block standing still in the air (a static body until it breaks).
std::string block(const std::string& name, const std::string& x = "0",
                  const std::string& extra = "", const std::string& glass = "",
                  const std::string& slicer = "{}", const std::string& children = "[]") {
    // The optional texts are pasted in raw, so their commas matter: extra holds whole components
    // and must end with a comma, while glass continues the GlassItem fields and must begin with
    // one. An empty slicer leaves the Sliceable component out, whereas "{}" adds it with its
    // defaults.
    return R"({"name":")" + name + R"(","tag":"Wooden","transform":{"position":[)" + x +
           R"(,1,0]},"children":)" + children + R"(,"components":[
        {"type":"SpriteRenderer","fields":{"sprite":{"asset":"sprites/block_wood"},
          "drawMode":"Sliced","size":[1,0.3]}},
        {"type":"BoxCollider2D","fields":{"size":[1,0.3]}},
        {"type":"Rigidbody2D","fields":{"bodyType":"Static"}},
        {"type":"AudioShot"},)" +
           (slicer.empty() ? "" : R"({"type":"Sliceable","fields":)" + slicer + "},") + extra +
           R"({"type":"GlassItem","fields":{"lv4":{"asset":"sprites/block_wood"},
          "lv3":{"asset":"sprites/block_glass"},"lv2":{"asset":"sprites/block_stone"},
          "lv1":{"asset":"sprites/ground"},"effect":{"template":"objects/EffectPop"})" +
           glass + "}}]}";
}

class GlassItemTest : public GameTest {
  protected:
    void stage(const std::vector<std::string>& objects) {
        std::string json = R"({"objects":[)";
        for (size_t i = 0; i < objects.size(); ++i) json += (i ? "," : "") + objects[i];
        load("glass", json + "]}");
        // Seeding comes after the load, so the random draws that follow start from the same state
        // whatever the loading drew.
        e.world().service<engine::Random>().seed(3);
    }
    // Null means either that the object is gone or that it has no GlassItem, so a caller must know
    // the block is still there before using the result.
    GlassItem* glass(const std::string& name) {
        engine::GameObject* go = e.find(name);
        return go ? go->getComponent<GlassItem>() : nullptr;
    }
    size_t pieces() { return e.findGameObjectsWithTag("PieceSlice").size(); }
};

TEST_F(GlassItemTest, TheLevelFollowsTheSpriteItStartsWith) {
    stage({block("a"), block("b")});
    EXPECT_EQ(glass("a")->level, 4);
    auto* sr = e.find("b")->getComponent<engine::SpriteRenderer>();
    // The sprite is changed before cloning, so the clone starts out showing lv2. It must work out
    // level 2 from that sprite rather than take the 4 its source began with.
    sr->sprite = glass("b")->lv2;
    e.instantiate(e.find("b"))->setName("c");
    EXPECT_EQ(glass("c")->level, 2);
    // The clone must refer to its own AudioShot, not to the one on the block it was copied from.
    EXPECT_EQ(glass("c")->audioShot.get(), e.find("c")->getComponent<AudioShot>());
}

TEST_F(GlassItemTest, BlastDamageShowsTheLevelsThenBreaksIntoPieces) {
    stage({block("a", "0", "", R"(,"MaxCrashPicece":5)")});
    GlassItem* g = glass("a");
    // The block starts at level 4, so 4 - 3 = 1 and the lv1 sprite must show.
    g->takeDamage(3);
    EXPECT_EQ(g->level, 1);
    EXPECT_EQ(e.find("a")->getComponent<engine::SpriteRenderer>()->sprite, g->lv1);
    EXPECT_FALSE(g->canActtack);
    // canActtack drops with the hit and must be back within 0.6 s.
    e.runSeconds(0.6);
    EXPECT_TRUE(g->canActtack);
    // This takes the level from 1 to -2, which still breaks the block; the next test shows that -6
    // does not.
    g->takeDamage(3);
    EXPECT_EQ(e.find("a"), nullptr);
    EXPECT_GE(pieces(), 5u);
    EXPECT_EQ(engine::Sliceable::explosionPieceCount(e.world()), 5);
    // The pieces show the damaged look that was on the block.
    auto* mesh =
        e.findGameObjectsWithTag("PieceSlice").front()->getComponent<engine::MeshRenderer>();
    // The block helper uses the ground sprite for lv1, so the expected texture tells the damaged
    // look apart from the original wood.
    EXPECT_EQ(mesh->texture, engine::Sprite::load(e.world(), "sprites/ground")->texture());
}

TEST_F(GlassItemTest, DamageBeyondBrokenLeavesTheBlockAsItIs) {
    stage({block("a")});
    // One blow gives 4 - 10 = -6, which skips past the breaking range: the block is neither killed
    // nor cut, and a further point of damage changes nothing about that.
    glass("a")->takeDamage(10);
    EXPECT_EQ(glass("a")->level, -6);
    EXPECT_FALSE(glass("a")->IsKilled());
    glass("a")->takeDamage(1);
    EXPECT_EQ(pieces(), 0u);
    EXPECT_NE(e.find("a"), nullptr);
}

TEST_F(GlassItemTest, DelayedDamageLandsAfterItsDelayAndDiesWithTheBlock) {
    stage({block("a"), block("b", "3")});
    glass("a")->takeDamage(1, 1.8f);
    glass("b")->takeDamage(1, 1.8f);
    e.runSeconds(1.7);
    EXPECT_EQ(glass("a")->level, 4);
    // Block b is destroyed at 1.7 s with its damage due at 1.8 s. Running on to 1.9 s proves that
    // the pending damage does not act on a removed block, while a drops from 4 to 3.
    e.destroy(e.find("b"));
    e.runSeconds(0.2);
    EXPECT_EQ(glass("a")->level, 3);
}

TEST_F(GlassItemTest, ArrowHitsCountOnceInHalfASecondAndAHammerBreaksAtOnce) {
    // The body flies right at 10 units per second. Its front starts at -1.35 and the block's left
    // edge is at -0.5, so contact comes after about 0.085 s, well inside the 0.4 s that is run.
    auto shot = [](const std::string& name, const std::string& tag, float y) {
        return R"({"name":")" + name + R"(","tag":")" + tag +
               R"(","transform":{"position":[-1.5,)" + std::to_string(y) + R"(,0]},"components":[
            {"type":"Rigidbody2D","fields":{"gravityScale":0,"velocity":[10,0],"mass":0.1}},
            {"type":"BoxCollider2D","fields":{"size":[0.3,0.05]}}]})";
    };
    // The block spans y 0.85 to 1.15, so both arrows strike it at about the same moment, yet one
    // level is lost, not two.
    stage({block("a"), shot("cloneBow", "bowArrow", 1.1f), shot("cloneBow2", "bowArrow", 0.9f)});
    e.runSeconds(0.4);
    EXPECT_EQ(glass("a")->level, 3);
    EXPECT_EQ(e.find("a")->getComponent<engine::SpriteRenderer>()->sprite, glass("a")->lv3);

    stage({block("a"), shot("hammer", "heavyhammer", 1)});
    e.runSeconds(0.4);
    EXPECT_EQ(e.find("a"), nullptr);
    EXPECT_GE(pieces(), 3u);
}

TEST_F(GlassItemTest, ArrowsDoNothingToABlockThatIgnoresThem) {
    stage({block("a", "0", "", R"(,"DestroyByArrow":false)"),
           R"({"name":"cloneBow","tag":"bowArrow","transform":{"position":[-1.5,1,0]},"components":[
            {"type":"Rigidbody2D","fields":{"gravityScale":0,"velocity":[10,0],"mass":0.1}},
            {"type":"BoxCollider2D","fields":{"size":[0.3,0.05]}}]})"});
    e.runSeconds(0.4);
    EXPECT_EQ(glass("a")->level, 4);
}

TEST_F(GlassItemTest, AGroupBreaksItsMembersAndSkipsEntriesWithoutABlock) {
    // The null entry and the object without a GlassItem stand before m2, so m2 breaks only if the
    // group carries on past them.
    stage(
        {block("m1", "-2"), block("m2", "2"), R"({"name":"plain"})",
         block(
             "leader", "0",
             R"({"type":"GroupBox","fields":{"mainItems":[{"ref":"m1"},null,{"ref":"plain"},{"ref":"m2"}]}},)")});
    GlassItem* leader = glass("leader");
    ASSERT_NE(leader->groupBox.get(), nullptr);
    // At level 1 a single arrow hit is enough to bring the leader down to 0.
    leader->level = 1;
    leader->canActtack = true;
    // A collision hit is what consults the group; the blast damage would not.
    auto arrow = e.createObject("cloneBow");
    arrow->setTag("bowArrow");
    // The arrow spans x -1.05 to -0.75, between m1's right edge at -1.5 and the leader's left edge
    // at -0.5, so it reaches the leader without touching m1.
    arrow->transform().setPosition({-0.9f, 1, 0});
    auto* rb = arrow->addComponent<engine::Rigidbody2D>();
    rb->setGravityScale(0);
    rb->setVelocity({10, 0});
    arrow->addComponent<engine::BoxCollider2D>()->setSize({0.3f, 0.05f});
    // Clearing the log here ties the message checked below to the hit, not to the loading.
    e.world().log().clearCaptured();
    e.runSeconds(0.3);
    EXPECT_EQ(e.find("m1"), nullptr);
    EXPECT_EQ(e.find("m2"), nullptr);
    ASSERT_NE(e.find("leader"), nullptr);
    EXPECT_TRUE(glass("leader")->IsKilled());
    EXPECT_LE(glass("leader")->level, 0);
    EXPECT_TRUE(e.world().log().contains("\"plain\" is not a breakable block"));
}

TEST_F(GlassItemTest, AtItsSliceLimitABlockFallsLooseAndWhole) {
    // sliceCounter already equals maxSlices, so no cut is left and the crash has to free the block
    // instead of dividing it.
    stage({block("a", "0", R"({"type":"HingeJoint2D"},)", "",
                 R"({"sliceLimit":true,"maxSlices":1,"sliceCounter":1})")});
    glass("a")->onCrash();
    ASSERT_NE(e.find("a"), nullptr);
    EXPECT_TRUE(glass("a")->isCrash);
    EXPECT_EQ(e.find("a")->getComponent<engine::Rigidbody2D>()->bodyType(),
              engine::RigidbodyType2D::Dynamic);
    EXPECT_FALSE(e.find("a")->getComponent<engine::HingeJoint2D>()->enabled());
    e.runSeconds(0.5);
    // Half a second of free fall is about 1.2 units, so a block released from y 1 is far below
    // 0.8.
    EXPECT_LT(e.find("a")->transform().position().y, 0.8f);
}

TEST_F(GlassItemTest, ChildrenAreReleasedIntoTheWorld) {
    // With three children, a release loop that skipped a sibling as the child list shrank would
    // leave one still parented.
    stage({block(
        "a", "0", "", "", "{}",
        R"([{"name":"k1","transform":{"position":[0.2,0,0]}},{"name":"k2"},{"name":"k3"}])")});
    glass("a")->onCrash();
    for (const char* k : {"k1", "k2", "k3"}) {
        engine::GameObject* kid = e.find(k);
        ASSERT_NE(kid, nullptr) << k;
        EXPECT_EQ(kid->transform().parent(), nullptr);
    }
    EXPECT_NEAR(e.find("k1")->transform().position().x, 0.2f, 1e-5f);
}

TEST_F(GlassItemTest, APieceNeverReacts) {
    stage({block("a")});
    glass("a")->onCrash();
    ASSERT_GE(pieces(), 3u);
    e.runFrames(1);
    for (engine::GameObject* p : e.findGameObjectsWithTag("PieceSlice")) {
        GlassItem* g = p->getComponent<GlassItem>();
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(p->getComponent<AudioShot>(), nullptr);
        // A piece keeps a GlassItem, but damage must leave its level at 4; otherwise pieces could
        // break again.
        g->takeDamage(5);
        EXPECT_EQ(g->level, 4);
        EXPECT_FALSE(g->IsKilled());
    }
}

TEST_F(GlassItemTest, WithoutSlicingTheEffectShowsAndTheBlockGoesATenthLater) {
    stage({block("a", "0", "", "", "")});
    // The effect is detected by the growth of the object count, so the count is taken just before
    // the crash.
    size_t before = e.objects().size();
    glass("a")->onCrash();
    EXPECT_GT(e.objects().size(), before);  // the effect
    EXPECT_FALSE(glass("a")->isCrash);
    // The checks at 0.05 s and 0.15 s bracket the removal at a tenth of a second.
    e.runSeconds(0.05);
    EXPECT_NE(e.find("a"), nullptr);
    e.runSeconds(0.1);
    EXPECT_EQ(e.find("a"), nullptr);
    EXPECT_EQ(pieces(), 0u);
}

}  // namespace
}  // namespace game::test
