/*
 * Feeds the scene loader extreme, malformed and oversized scene texts and checks that each ends in
 * a clear result. Small helpers build the JSON around one bad part, and a HostileScene row pairs
 * that text with the expected outcome. A text is either refused whole or loaded with the bad part
 * reported. Loaded scenes then run for 30 frames, so that a bad value which slipped through can
 * spread into the transform or body, where the finite checks look for it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/scene/component_registry.hpp"

using namespace engine;

namespace {

// Gives the range cases one field for each kind of narrowing: to int, to a single byte, to float
// and to a vector of floats.
class RangeHolder : public Component {
  public:
    int count = 5;
    // Holds 0 to 255, so 256 and -1 are the nearest values outside; plain narrowing would turn
    // them into 0 and 255.
    unsigned char small = 6;
    float speed = 1.5f;
    Vec2 offset{1, 2};
};
// The names given here are the keys that scene data uses, and they return in error lines as in
// RangeHolder.count.
ENGINE_COMPONENT(RangeHolder) {
    type.field("count", &RangeHolder::count)
        .field("small", &RangeHolder::small)
        .field("speed", &RangeHolder::speed)
        .field("offset", &RangeHolder::offset);
}

// A scene of one falling box on the ground; `part` is spliced into the box object.
std::string boxScene(const std::string& part) {
    // The part must be empty or end with a comma, because the "components" key follows it
    // directly.
    return R"({"objects": [
      {"name": "ground", "components": [{"type": "BoxCollider2D"}]},
      {"name": "box", )" +
           part + R"(
       "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D"},
                      {"type": "RangeHolder"}]}]})";
}
// The value is pasted in as raw JSON, so a case can hold a number too large for its field. For
// count, 4294967296 is 2^32, which would wrap to 0 in 32 bits, and -2147483649.5 lies just below
// the smallest int.
std::string field(const std::string& name, const std::string& value) {
    return R"({"objects": [{"name": "box", "components": [{"type": "Rigidbody2D"},
      {"type": "BoxCollider2D"}, {"type": "RangeHolder", "fields": {")" +
           name + "\": " + value + "}}]}]}";
}
// The box with one more component, e.g. a collider with bad settings.
std::string withComponent(const std::string& type, const std::string& fields) {
    // Here the fields argument is a whole JSON object. The box starts 2 units up, with its body
    // listed before the added component.
    return R"({"objects": [
      {"name": "ground", "components": [{"type": "BoxCollider2D"}]},
      {"name": "box", "transform": {"position": [0, 2]}, "components": [{"type": "Rigidbody2D"},
        {"type": ")" +
           type + R"(", "fields": )" + fields + "}]}]}";
}
// The points are a JSON list of pairs. Repeats are dropped before counting: four times [0, 0]
// counts as 1 point and is refused, while a square given as six points loses 2 and keeps 4.
std::string polygon(const std::string& points) {
    return withComponent("PolygonCollider2D", R"({"points": )" + points + "}");
}
// Wraps one leaf in the given number of parents; each adds two JSON levels, an object and its
// children array. Depth 150 is still parsed and is stopped by the cap of 128 levels of children,
// with the scene loading; depth 30000 is refused whole.
std::string nestedChildren(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += R"({"name": "n", "children": [)";
    s += R"({"name": "leaf"})";
    for (int i = 0; i < depth; ++i) s += "]}";
    return R"({"objects": [)" + s + "]}";
}

// One hostile text and the result it must lead to.
struct HostileScene {
    // Also used as the test's name suffix, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    // A function rather than a string, so that the 100 MiB text is built when its case runs and
    // not while the cases are being registered.
    std::function<std::string()> text;
    bool loads;         // false: refused whole
    const char* error;  // a fragment of the one error line (the field's path, or why)
};

// Every case gets its own engine, with the log captured before the load so that the error line can
// be searched afterwards.
class HostileSceneTest : public ::testing::TestWithParam<HostileScene> {
  protected:
    void SetUp() override { engine.world().log().startCapture(); }
    void TearDown() override { engine.world().log().stopCapture(); }
    Engine engine;
};

TEST_P(HostileSceneTest, LoadsToAClearResultAndRunsWithFiniteValues) {
    const HostileScene& c = GetParam();
    EXPECT_EQ(engine.scenes().loadFromText("hostile", c.text()), c.loads);
    bool said = false;
    // Both fragments must be on the same line; an unrelated error elsewhere in the log does not
    // count.
    for (const auto& line : engine.world().log().captured())
        said = said || (line.find("scene data error") != std::string::npos &&
                        line.find(c.error) != std::string::npos);
    EXPECT_TRUE(said) << "no error line with \"" << c.error << "\"";
    // After a refusal there is no loaded scene to run.
    if (!c.loads) return;
    // Not an exact count, as one scene can hold several bad values: wrongTypes spoils both the
    // position and the scale.
    EXPECT_GT(engine.scenes().lastLoadErrors(), 0);

    // Gives physics time to act on the loaded values; an infinite position or mass would show up
    // in the results.
    engine.runFrames(30);
    // The nested scenes have no object named box, so for them running without a crash is the whole
    // check.
    if (GameObject* box = engine.find("box")) {
        const Vec3 p = box->transform().position();
        const Vec3 s = box->transform().localScale();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(s.z));
        EXPECT_TRUE(std::isfinite(box->transform().eulerAngles().z));
        if (auto* body = box->getComponent<Rigidbody2D>()) {
            EXPECT_TRUE(std::isfinite(body->mass()));
        }
        // Just the scenes from boxScene and field carry a RangeHolder.
        if (auto* h = box->getComponent<RangeHolder>()) {
            EXPECT_TRUE(std::isfinite(h->speed));
            EXPECT_TRUE(std::isfinite(h->offset.x) && std::isfinite(h->offset.y));
        }
    }
}

// The largest float is about 3.4e38, so 1e39 would become infinity when narrowed. A scale of 3e38
// still fits in a float but must be refused as well. NaN and Infinity are not JSON tokens, so
// those texts fail to parse, as does the one cut after 60 characters, while a bad value in
// well-formed JSON costs just that value.
INSTANTIATE_TEST_SUITE_P(
    Files, HostileSceneTest,
    ::testing::Values(
        HostileScene{"hugePosition",
                     [] { return boxScene(R"("transform": {"position": [0, 1e39]},)"); }, true,
                     "box: transform.position"},
        HostileScene{"hugeRotation", [] { return boxScene(R"("transform": {"rotation": 1e39},)"); },
                     true, "box: transform.rotation"},
        HostileScene{"hugeRotationVector",
                     [] { return boxScene(R"("transform": {"rotation": [0, 0, -1e39]},)"); }, true,
                     "box: transform.rotation"},
        HostileScene{"hugeScale", [] { return boxScene(R"("transform": {"scale": 1e39},)"); }, true,
                     "box: transform.scale"},
        HostileScene{"hugeScaleVector",
                     [] { return boxScene(R"("transform": {"scale": {"x": 3e38, "y": 1}},)"); },
                     true, "box: transform.scale"},
        HostileScene{"hugeMass",
                     [] {
                         // Written out in full, because the helpers offer no way to set fields on
                         // the box's Rigidbody2D.
                         return R"({"objects": [{"name": "box", "components": [
                           {"type": "Rigidbody2D", "fields": {"mass": 1e39}},
                           {"type": "BoxCollider2D"}]}]})";
                     },
                     true, "Rigidbody2D.mass"},
        // Shapes Box2D cannot build: each refused or mended, with one line naming the object.
        HostileScene{"polygonOfNoPoints", [] { return polygon("[]"); }, true,
                     "box: PolygonCollider2D.points: a polygon needs 3 or more distinct points, "
                     "got 0"},
        HostileScene{"polygonOfOnePoint", [] { return polygon("[[0, 0]]"); }, true,
                     "3 or more distinct points, got 1"},
        HostileScene{"polygonOfTwoPoints", [] { return polygon("[[0, 0], [1, 0]]"); }, true,
                     "3 or more distinct points, got 2"},
        HostileScene{"polygonOfOneRepeatedPoint",
                     [] { return polygon("[[0, 0], [0, 0], [0, 0], [0, 0]]"); }, true,
                     "3 or more distinct points, got 1"},
        HostileScene{"polygonOnALine", [] { return polygon("[[0, 0], [1, 0], [2, 0]]"); }, true,
                     "box: PolygonCollider2D.points: the points of the polygon lie on one line"},
        HostileScene{"polygonCrossingItself",
                     [] { return polygon("[[0, 0], [1, 1], [1, 0], [0, 1]]"); }, true,
                     "the outline of the polygon crosses itself"},
        HostileScene{"polygonWithRepeatedPoints",
                     [] { return polygon("[[0, 0], [1, 0], [1, 0], [1, 1], [0, 1], [0, 0]]"); },
                     true, "2 repeated point(s) of the polygon dropped"},
        HostileScene{"boxOfSizeZero",
                     [] { return withComponent("BoxCollider2D", R"({"size": [0, 1]})"); }, true,
                     "box: BoxCollider2D.size: a box needs a size above 0"},
        HostileScene{"boxOfNegativeSize",
                     [] { return withComponent("BoxCollider2D", R"({"size": [1, -2]})"); }, true,
                     "a box needs a size above 0"},
        HostileScene{"circleOfRadiusZero",
                     [] { return withComponent("CircleCollider2D", R"({"radius": 0})"); }, true,
                     "box: CircleCollider2D.radius: a circle needs a radius above 0"},
        HostileScene{"massZero",
                     [] {
                         // Zero is finite and passes a range check, so this needs the separate
                         // rule that mass is above 0.
                         return R"({"objects": [{"name": "box", "components": [
                           {"type": "Rigidbody2D", "fields": {"mass": 0}},
                           {"type": "BoxCollider2D"}]}]})";
                     },
                     true, "box: Rigidbody2D.mass: mass must be above 0, got 0"},
        HostileScene{"massNegative",
                     [] {
                         return R"({"objects": [{"name": "box", "components": [
                           {"type": "Rigidbody2D", "fields": {"mass": -3}},
                           {"type": "BoxCollider2D"}]}]})";
                     },
                     true, "mass must be above 0, got -3"},
        HostileScene{"colliderUnderScaleZero",
                     [] { return boxScene(R"("transform": {"scale": [0, 1]},)"); }, true,
                     "box: a collider under a scale of 0 has no area"},
        HostileScene{"hugeFloatField", [] { return field("speed", "-1e39"); }, true,
                     "RangeHolder.speed"},
        HostileScene{"hugeVectorField", [] { return field("offset", "[1e300, 0]"); }, true,
                     "RangeHolder.offset"},
        HostileScene{"floatBeyondAnInt", [] { return field("count", "1e20"); }, true,
                     "RangeHolder.count"},
        HostileScene{"floatBelowAnInt", [] { return field("count", "-2147483649.5"); }, true,
                     "RangeHolder.count"},
        HostileScene{"integerBeyondAnInt", [] { return field("count", "4294967296"); }, true,
                     "RangeHolder.count"},
        HostileScene{"negativeForUnsigned", [] { return field("small", "-1"); }, true,
                     "RangeHolder.small"},
        HostileScene{"integerBeyondAByte", [] { return field("small", "256"); }, true,
                     "RangeHolder.small"},
        HostileScene{"layerBeyondAnInt",
                     [] { return boxScene(R"("layer": 9223372036854775807,)"); }, true, "layer"},
        HostileScene{
            "wrongTypes",
            [] { return boxScene(R"("transform": {"position": "up", "scale": [true, 1]},)"); },
            true, "transform.position"},
        HostileScene{"truncated", [] { return boxScene("").substr(0, 60); }, false, "hostile"},
        HostileScene{"empty", [] { return std::string(); }, false, "hostile"},
        HostileScene{"notAScene", [] { return std::string(R"({"objects": 3})"); }, false,
                     "a scene is"},
        HostileScene{"nanToken", [] { return boxScene(R"("transform": {"position": [NaN, 0]},)"); },
                     false, "hostile"},
        HostileScene{"infinityToken",
                     [] { return boxScene(R"("transform": {"position": [Infinity, 0]},)"); }, false,
                     "hostile"},
        HostileScene{"hundredMegabytes",
                     [] { return boxScene("\"tag\": \"" + std::string(100 << 20, 'x') + "\","); },
                     false, "larger than 16 MiB"},
        HostileScene{"childrenNested30000", [] { return nestedChildren(30000); }, false,
                     "nested deeper than"},
        HostileScene{"childrenNestedPastTheCap", [] { return nestedChildren(150); }, true,
                     "children nested deeper than 128 levels"},
        HostileScene{
            "fieldNested30000",
            [] { return field("count", std::string(30000, '[') + "1" + std::string(30000, ']')); },
            false, "nested deeper than"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
