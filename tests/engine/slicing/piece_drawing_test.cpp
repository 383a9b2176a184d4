#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/platform/random.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/slicing/sliceable.hpp"

namespace engine {
namespace {

// Four colour quadrants, so that each piece's part of the image is told apart from the whole.
std::shared_ptr<Sprite> quadrants() {
    auto tex = std::make_shared<Texture>(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            tex->setPixel(x, y,
                          x < 32 ? (y < 32 ? Color{1, 0, 0, 1} : Color{0, 1, 0, 1})
                                 : (y < 32 ? Color{0, 0, 1, 1} : Color{1, 1, 0, 1}));
    return Sprite::create(tex, Rect(0, 0, 64, 64), {0.5f, 0.5f}, 16);  // 4 x 4 world units
}

TEST(PieceDrawing, PiecesInPlaceShowTheBlocksImageAsItWas) {
    Engine e;
    e.world().log().startCapture();
    e.setScreenSize(160, 120);
    GameObject* camObj = e.createObject("Main Camera");
    camObj->setTag("MainCamera");
    auto* cam = camObj->addComponent<Camera>();
    cam->orthographicSize = 6;         // 10 pixels a unit
    cam->playArea = {-8, -6, 16, 12};  // the whole 4:3 view
    cam->backgroundColor = {0, 0, 0, 1};
    Renderer* r = e.system<Renderer>();
    ASSERT_TRUE(r->enable(true)) << r->error();

    GameObject* block = e.createObject("block");
    auto* sr = block->addComponent<SpriteRenderer>();
    sr->sprite = quadrants();
    block->addComponent<BoxCollider2D>()->setSize({4, 4});
    block->addComponent<Rigidbody2D>()->setGravityScale(0);
    auto* slicer = block->addComponent<Sliceable>();
    e.runFrames(1);
    auto before = r->capture(60, 40, 40, 40);  // the block's drawn square
    ASSERT_TRUE(before);
    // The image stands as it is: yellow top right, blue bottom right.
    EXPECT_EQ(before->getPixel(30, 30).b, 0.0f);
    EXPECT_GT(before->getPixel(30, 10).b, 0.9f);

    e.world().service<Random>().seed(9);
    Sliceable::setExplosionPieceCount(e.world(), 6);
    slicer->recapture();
    ASSERT_TRUE(slicer->explode());
    ASSERT_GE(Sliceable::lastPieces(e.world()).size(), 6u);
    e.runFrames(1);
    auto after = r->capture(60, 40, 40, 40);
    ASSERT_TRUE(after);
    // Inside each piece, away from its edges, the frame is what the whole block showed.
    int compared = 0;
    for (auto& piece : Sliceable::lastPieces(e.world())) {
        auto* mesh = piece->getComponent<MeshRenderer>();
        ASSERT_NE(mesh, nullptr);
        Vec2 c;
        for (Vec2 p : mesh->outline) c = c + p;
        c = c * (1.0f / mesh->outline.size());
        Vec3 s = cam->worldToScreenPoint(piece->transform().transformPoint({c.x, c.y, 0}));
        int x = static_cast<int>(s.x) - 60, y = static_cast<int>(s.y) - 40;
        // Skip centres on a quadrant border, where rounding decides the colour.
        if (std::abs(x - 20) <= 1 || std::abs(y - 20) <= 1) continue;
        Color b = before->getPixel(x, y), a = after->getPixel(x, y);
        EXPECT_NEAR(a.r, b.r, 0.02f) << piece->name();
        EXPECT_NEAR(a.g, b.g, 0.02f) << piece->name();
        EXPECT_NEAR(a.b, b.b, 0.02f) << piece->name();
        EXPECT_GT(a.r + a.g + a.b, 0.5f) << "drawn, not blank";
        ++compared;
    }
    EXPECT_GE(compared, 3);
}

}  // namespace
}  // namespace engine
