/*
 * Loads a block from scene JSON, blows it up through its Sliceable and inspects the pieces that
 * replace it. The fixture's load() builds the scene with a chosen Sliceable setup, slicer() finds
 * the component on the block, and explode() leaves its results in the world's lastPieces() list.
 * The tests cover what pieces inherit, the mass and collider options, the cases where explode()
 * refuses, slicing a piece again, and which image is used.
 */
#include "engine/slicing/sliceable.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/physics/edge_collider2d.hpp"
#include "engine/physics/polygon_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/platform/random.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/slicing/outline_cutter.hpp"

namespace engine {
namespace {

// A component the pieces should copy: its registered setting comes along, the rest does not.
class SliceProbe : public Component {
  public:
    int setting = 0;
    int runState = 0;
};
ENGINE_COMPONENT(SliceProbe) {
    type.field("setting", &SliceProbe::setting);
}

class SliceableTest : public ::testing::Test {
  protected:
    // The fixed seed makes the random cuts repeat from run to run. Capture lets tests look for the
    // messages they expect in the log.
    void SetUp() override {
        e.world().log().startCapture();
        e.world().service<Random>().seed(5);
    }
    void TearDown() override { e.world().log().stopCapture(); }

    // A 2 x 1 block at (1, 2) turned 30 degrees, scaled 1.5, under a parent.
    void load(const std::string& sliceable, const std::string& extra = "",
              const std::string& collider = R"({"type":"BoxCollider2D","fields":{"size":[2,1],
                 "isTrigger":true,"material":{"friction":0.7,"bounciness":0.2}}},)") {
        // The collider and extra strings carry their own trailing comma. An empty string therefore
        // drops that component and leaves the JSON valid, while a new one passed in must end with
        // a comma.
        std::string json = R"({"objects":[{"name":"holder","children":[{"name":"block",
          "transform":{"position":[1,2,0],"rotation":30,"scale":[1.5,1.5,1]},
          "components":[)" +
                           collider +
                           R"({"type":"Rigidbody2D","fields":{"mass":6,"gravityScale":0.5,
              "angularDrag":0.3,"velocity":[1,2]}},
            {"type":"SpriteRenderer","fields":{"sprite":{"asset":"sprites/block_wood"},
              "size":[2,1],"drawMode":"Sliced","sortingOrder":4}},
            {"type":"SliceProbe","fields":{"setting":9}},)" +
                           extra + R"({"type":"Sliceable","fields":)" + sliceable + "}]}]}]}";
        e.scenes().addScene("slice", json);
        ASSERT_TRUE(e.scenes().loadNow("slice"));
        ASSERT_EQ(e.scenes().lastLoadErrors(), 0);
        e.runFrames(1);
    }
    // Looks the block up by path on each call, since a successful explode() destroys it and a new
    // load() makes another. Gives null when there is no block.
    Sliceable* slicer() {
        GameObject* b = e.find("holder/block");
        return b ? b->getComponent<Sliceable>() : nullptr;
    }
    Engine e;
};

TEST_F(SliceableTest, PiecesTakeTheBlocksPlaceBodyColliderAndLook) {
    load(R"({"recalculateMass":true})");
    GameObject* block = e.find("holder/block");
    // Set to something other than its default, so that the 0 found on the pieces shows it was left
    // behind.
    block->getComponent<SliceProbe>()->runState = 5;
    ASSERT_TRUE(slicer()->explode());
    EXPECT_FALSE(block->isAlive());
    const auto& pieces = Sliceable::lastPieces(e.world());
    ASSERT_GE(pieces.size(), 3u);
    float area = 0, mass = 0;
    int k = 0;
    for (auto& ref : pieces) {
        GameObject* p = ref.get();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->name(), "block (" + std::to_string(++k) + ")");
        EXPECT_EQ(p->tag(), "PieceSlice");
        EXPECT_EQ(p->transform().parent(), &e.find("holder")->transform());
        // Pieces keep the block's origin rather than moving to their own centre. Their collider
        // points therefore stay in the block's local coordinates, which the texture check below
        // relies on.
        EXPECT_NEAR(p->transform().position().x, 1, 1e-5f);
        EXPECT_NEAR(p->transform().eulerAngles().z, 30, 1e-3f);
        EXPECT_NEAR(p->transform().localScale().x, 1.5f, 1e-6f);
        EXPECT_EQ(p->getComponent<SpriteRenderer>(), nullptr);
        auto* poly = p->getComponent<PolygonCollider2D>();
        ASSERT_NE(poly, nullptr);
        EXPECT_TRUE(poly->isTrigger());
        EXPECT_FLOAT_EQ(poly->material().friction, 0.7f);
        std::vector<Vec2> world;
        for (Vec2 q : poly->points())
            world.push_back(p->transform().transformPoint({q.x, q.y, 0}).xy());
        // The points are taken to world space first so that the areas include the scale: 2 * 1.5
        // by 1 * 1.5 gives 4.5 for the whole block.
        EXPECT_TRUE(OutlineCutter::isConvex(world));
        area += OutlineCutter::area(world);
        auto* rb = p->getComponent<Rigidbody2D>();
        ASSERT_NE(rb, nullptr);
        EXPECT_FLOAT_EQ(rb->gravityScale(), 0.5f);
        EXPECT_FLOAT_EQ(rb->angularDrag(), 0.3f);
        // Each piece gets the share of the block's mass that its area has of the whole. A piece of
        // area 0.75 would weigh 6 * 0.75 / 4.5 = 1.
        EXPECT_NEAR(rb->explicitMass(), 6 * OutlineCutter::area(world) / 4.5f, 1e-3f);
        mass += rb->explicitMass();
        auto* mesh = p->getComponent<MeshRenderer>();
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->sortingOrder, 4);
        ASSERT_NE(mesh->texture, nullptr);
        ASSERT_EQ(mesh->uvs.size(), poly->points().size());
        for (size_t i = 0; i < mesh->uvs.size(); ++i) {
            // The block's own corners map to the texture's corners.
            Vec2 q = poly->points()[i];
            // Local x runs from -1 to 1 and y from -0.5 to 0.5, so the corner (1, 0.5) maps to (1,
            // 1) and the origin to the middle of the texture.
            EXPECT_NEAR(mesh->uvs[i].x, q.x / 2 + 0.5f, 1e-4f);
            EXPECT_NEAR(mesh->uvs[i].y, q.y / 1 + 0.5f, 1e-4f);
        }
        EXPECT_EQ(p->getComponent<Sliceable>()->sliceCounter, 1);
        auto* probe = p->getComponent<SliceProbe>();
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(probe->setting, 9);
        EXPECT_EQ(probe->runState, 0);
    }
    EXPECT_NEAR(area, 4.5f, 4.5f * 0.001f);
    EXPECT_NEAR(mass, 6, 6 * 0.001f);
    auto* rb = pieces.front()->getComponent<Rigidbody2D>();
    // Read before another frame runs, so gravity has not yet changed the velocity taken over from
    // the block.
    EXPECT_NEAR(rb->velocity().y, 2, 1e-3f);
    e.runFrames(40);  // thrown up with the block's velocity, then falling
    EXPECT_LT(rb->velocity().y, 0);
}

TEST_F(SliceableTest, WithoutRecalculateMassPiecesWeighByTheirOwnArea) {
    load(R"({"recalculateMass":false})");
    ASSERT_TRUE(slicer()->explode());
    // The block's explicit mass of 6 is not handed on: a reading of 0 means the piece has no mass
    // set on it.
    for (auto& p : Sliceable::lastPieces(e.world()))
        EXPECT_EQ(p->getComponent<Rigidbody2D>()->explicitMass(), 0);
}

TEST_F(SliceableTest, EdgeOutputClosesTheOutline) {
    load(R"({"colliderType":"Edge"})");
    ASSERT_TRUE(slicer()->explode());
    for (auto& p : Sliceable::lastPieces(e.world())) {
        auto* edge = p->getComponent<EdgeCollider2D>();
        ASSERT_NE(edge, nullptr);
        EXPECT_EQ(p->getComponent<PolygonCollider2D>(), nullptr);
        // An edge collider is an open line of points, so the first must be repeated at the end to
        // close the shape. A piece with four corners has five points.
        EXPECT_EQ(edge->points().front(), edge->points().back());
    }
}

TEST_F(SliceableTest, AtItsLimitOrSwitchedOffTheBlockStaysWhole) {
    load(R"({"sliceLimit":true,"maxSlices":2,"sliceCounter":2})");
    Sliceable* s = slicer();
    GameObject* holder = e.find("holder");
    EXPECT_FALSE(s->explode());
    // Takes the block below its limit, so that the next refusal can only come from the disabled
    // component.
    s->sliceCounter = 1;
    s->setEnabled(false);
    EXPECT_FALSE(s->explode());
    s->setEnabled(true);
    // The block and its component are both switched on here; the inactive parent alone is enough
    // to refuse.
    holder->setActive(false);
    EXPECT_FALSE(s->explode());
    holder->setActive(true);
    EXPECT_TRUE(e.find("holder/block")->isAlive());
    ASSERT_TRUE(s->explode());
    // A piece is at the limit now.
    Sliceable* piece = Sliceable::lastPieces(e.world()).front()->getComponent<Sliceable>();
    // Pieces count one more than the block they came from, 1 + 1 = 2, and they inherit the limit
    // of 2, so a further explode() is refused.
    EXPECT_EQ(piece->sliceCounter, 2);
    EXPECT_FALSE(piece->explode());
}

TEST_F(SliceableTest, APieceCanBeSlicedAgainWithTheBlocksImage) {
    load("{}");
    ASSERT_TRUE(slicer()->explode());
    // Taken before the second explode(), which fills lastPieces() with the pieces of this piece.
    GameObject* first = Sliceable::lastPieces(e.world()).front().get();
    auto tex = first->getComponent<MeshRenderer>()->texture;
    ASSERT_TRUE(first->getComponent<Sliceable>()->explode());
    EXPECT_EQ(Sliceable::lastPieces(e.world()).front()->name(), "block (1) (1)");
    // The same texture object is passed on, so a second cut still draws from the block's image.
    EXPECT_EQ(Sliceable::lastPieces(e.world()).front()->getComponent<MeshRenderer>()->texture, tex);
}

TEST_F(SliceableTest, BadPieceCountsAreBroughtIntoRange) {
    struct Case {
        int asked;
        size_t atLeast, atMost;
    };
    // Counts below 1 become 1, and the box, being convex, then comes out as a single piece. The
    // huge count has a range instead of an exact number, because cutting may give more pieces than
    // the count in force.
    for (Case c : {Case{0, 1, 1}, Case{-4, 1, 1}, Case{1000000, 64, 200}}) {
        // Each case needs a new block, because the explode() before it used up the last one.
        load("{}");
        e.world().log().clearCaptured();
        Sliceable::setExplosionPieceCount(e.world(), c.asked);
        ASSERT_TRUE(slicer()->explode());
        EXPECT_GE(Sliceable::lastPieces(e.world()).size(), c.atLeast) << c.asked;
        EXPECT_LE(Sliceable::lastPieces(e.world()).size(), c.atMost) << c.asked;
        // The message names the number asked for, not the one it was changed to.
        EXPECT_TRUE(e.world().log().contains("explosion piece count " + std::to_string(c.asked)));
    }
}

TEST_F(SliceableTest, WithoutAColliderNothingIsCut) {
    load("{}", "", "");
    // Clears what loading logged, so the message found below comes from explode().
    e.world().log().clearCaptured();
    EXPECT_FALSE(slicer()->explode());
    EXPECT_TRUE(e.find("holder/block")->isAlive());
    EXPECT_TRUE(e.world().log().contains("has no collider outline to cut"));
}

TEST_F(SliceableTest, RecaptureTakesTheSpriteShownNow) {
    load(R"({"textureType":"Sprite"})");
    slicer()->recapture();
    auto first = slicer()->image().texture;
    auto* sr = e.find("holder/block")->getComponent<SpriteRenderer>();
    sr->sprite = Sprite::load(e.world(), "sprites/block_glass");
    slicer()->recapture();
    EXPECT_NE(slicer()->image().texture, first);
    // With textureType Sprite the image uses the sprite's own texture, so comparing the pointers
    // is enough to tell which sprite was taken.
    EXPECT_EQ(slicer()->image().texture, sr->sprite->texture());
}

}  // namespace
}  // namespace engine
