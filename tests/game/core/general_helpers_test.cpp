/*
 * Checks two groups of helpers: JsonHelper, which handles bare JSON arrays by wrapping them in an
 * object under "items", and Util, which works on scene objects and screen positions. The JSON test
 * needs only a log, while the Util test loads one scene and runs its helpers on it in turn.
 */
#include <gtest/gtest.h>

#include "engine/core/debug_log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/core/game_test_fixture.hpp"
#include "game/core/json_helper.hpp"
#include "game/core/polyline.hpp"
#include "game/core/util.hpp"

namespace game::test {
namespace {

TEST(JsonHelperTest, ReadsAndWritesArraysThroughTheWrapper) {
    // The array text is pasted in unchanged, spaces and all. ToJson writes its own form without
    // the spaces.
    EXPECT_EQ(JsonHelper::WrapArray("[1,2]"), "{ \"items\": [1,2]}");
    engine::DebugLog log;
    EXPECT_EQ(JsonHelper::FromJson<int>(log, "[1, 2]"), (std::vector<int>{1, 2}));
    EXPECT_EQ(JsonHelper::ToJson(std::vector<int>{1, 2}), R"({"items":[1,2]})");
    // ToJson's output already has the "items" object around it, so it is read with FromJsonWrapped
    // and not with FromJson, which adds the wrapper itself.
    EXPECT_EQ(JsonHelper::FromJsonWrapped<std::string>(
                  log, JsonHelper::ToJson(std::vector<std::string>{"a", "b"}, true)),
              (std::vector<std::string>{"a", "b"}));
    log.startCapture();
    // One element of the wrong type empties the whole result; the valid 1 before it is not kept.
    EXPECT_TRUE(JsonHelper::FromJson<int>(log, "[1, \"x\"]").empty());
    EXPECT_TRUE(JsonHelper::FromJson<int>(log, "not json").empty());
}

class UtilTest : public GameTest {};

TEST_F(UtilTest, ObjectAndScreenHelpers) {
    load("u", R"({"objects":[
      {"name":"Main Camera","tag":"MainCamera","components":[{"type":"Camera","fields":{"orthographicSize":5}}]},
      {"name":"parent","children":[{"name":"drag","transform":{"position":[2,1,0]}}]},
      {"name":"src","transform":{"rotation":[0,0,30]},"components":[{"type":"SpriteRenderer"},{"type":"Polyline"}]}]})");
    engine::GameObject* drag = e.find("parent")->transform().find("drag")->gameObject();
    engine::Vec3 p = Util::GetWorldPos(e.world(), {0, 0, 0}, drag, true, true);
    EXPECT_NEAR(p.x, 2, 1e-4);
    EXPECT_NEAR(p.y, 1, 1e-4);
    EXPECT_EQ(p.z, 0);
    // Only x follows the screen here: 640 maps to world x 0, while y stays at the object's own 1
    // although the given screen y is 0.
    engine::Vec3 onlyX = Util::GetWorldPos(e.world(), {640, 0, 0}, drag, true, false);
    EXPECT_NEAR(onlyX.x, 0, 1e-4);
    EXPECT_NEAR(onlyX.y, 1, 1e-4);

    engine::GameObject* shadow = Util::createSp(e.world(), drag, {1, 1, 0}, "unused", 3);
    EXPECT_EQ(shadow->name(), "shadow");
    // The new object becomes a sibling of the dragged one, not its child.
    EXPECT_EQ(shadow->transform().parent(), &e.find("parent")->transform());

    engine::GameObject* copy = Util::copyObj(e.world(), "src", {4, 0, 0});
    ASSERT_TRUE(copy);
    // The rotation is taken over from the source; the position comes from the argument.
    EXPECT_FLOAT_EQ(copy->transform().eulerAngles().z, 30);
    // Hiding switches off the sprite renderer and leaves the object in place, so it can still be
    // found by name.
    Util::showHideUI(e.world(), "src", false);
    EXPECT_FALSE(e.find("src")->getComponent<engine::SpriteRenderer>()->enabled());
    EXPECT_EQ(Util::AddPos({1, 2, 3}, 1, 1, 1).z, 4);
    auto* line = e.find("src")->getComponent<Polyline>();
    // The scene gives the Polyline no nodes, so these two are its defaults.
    ASSERT_EQ(line->nodes.size(), 2u);
    EXPECT_EQ(line->nodes[0].x, -3);
}

}  // namespace
}  // namespace game::test
