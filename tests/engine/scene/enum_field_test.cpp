/*
 * Checks how enum fields are read from scene JSON, one table row for each accepted or refused
 * form. A row names a component type, its fields as JSON and a reader function. The loop wraps the
 * row in a one-object scene, loads it into a new Engine, and compares the error count, the log
 * text and the value that the reader returns. Readers turn their enum into an int, so a single
 * table can hold fields of unrelated enum types.
 */
#include <gtest/gtest.h>

#include "engine/anim/animation.hpp"
#include "engine/anim/particle_system.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/slicing/sliceable.hpp"
#include "engine/tween/tween_animation.hpp"
#include "engine/ui/image.hpp"

using namespace engine;

namespace {

// Dereferences without a null check, so a row's reader must match the component type that the row
// puts on the object.
template <class C>
C& the(GameObject& go) {
    return *go.getComponent<C>();
}
// This reader and those below share one signature, so that their addresses fit EnumCase::value.
int imageType(GameObject& go) {
    return static_cast<int>(the<Image>(go).type);
}
int textureType(GameObject& go) {
    return static_cast<int>(the<Sliceable>(go).textureType);
}
int bodyType(GameObject& go) {
    return static_cast<int>(the<Rigidbody2D>(go).bodyType());
}
int detection(GameObject& go) {
    return static_cast<int>(the<Rigidbody2D>(go).collisionDetectionMode());
}
int constraints(GameObject& go) {
    return static_cast<int>(the<Rigidbody2D>(go).constraints());
}
int rolloff(GameObject& go) {
    return static_cast<int>(the<AudioSource>(go).rolloffMode);
}
int loopType(GameObject& go) {
    return static_cast<int>(the<TweenAnimation>(go).loopType);
}
int ease(GameObject& go) {
    return static_cast<int>(the<TweenAnimation>(go).ease);
}
int space(GameObject& go) {
    return static_cast<int>(the<ParticleSystem>(go).simulationSpace);
}
// Reads the first clip, so a row using this must supply one; a refused wrap mode leaves the clip
// itself in the list.
int wrapMode(GameObject& go) {
    return static_cast<int>(the<Animation>(go).clips.at(0).wrapMode);
}

struct EnumCase {
    const char* type;
    const char* fields;  // the component's fields, as JSON
    // Called after the load, with the object that carries the component.
    int (*value)(GameObject&);
    int expected;       // the value read; after an error the default, which the field keeps
    const char* error;  // what the log says after the field's place, or null
};

// Each enum reads the forms its scenes have always used: names matched exactly or without
// regard to case, numbers refused, taken when whole, or taken when equal in any form.
TEST(EnumFieldTest, EachEnumTakesItsOwnFormsAndNamesWhatItExpected) {
    // The big numbers guard against narrowing before the range check: 4294967298 is 2^32 + 2 and
    // would become the valid body type 2 in 32 bits, and 4294967297 would become the mask 1. Flags
    // in a list are joined by OR: FreezePositionX (1) with FreezeRotation (4) gives 5, and 2 with
    // FreezeRotation gives 6. One bad entry discards the whole list, so FreezeAll followed by 5
    // leaves 0.
    const EnumCase cases[] = {
        // Exact names, any number equal to a value.
        {"Image", R"({"type": "Filled"})", imageType, 3, nullptr},
        {"Image", R"({"type": 3.0})", imageType, 3, nullptr},
        {"Image", R"({"type": "filled"})", imageType, 0,
         "Image.type: expected an image type such as \"Filled\", got \"filled\""},
        {"Image", R"({"type": 4})", imageType, 0,
         "Image.type: expected an image type such as \"Filled\", got 4"},
        {"Sliceable", R"({"textureType": 1})", textureType, 1, nullptr},
        {"Sliceable", R"({"textureType": "texture"})", textureType, 0,
         "Sliceable.textureType: expected a texture type \"Sprite\" or \"Texture\", got "
         "\"texture\""},
        // Names without regard to case, whole numbers only.
        {"Rigidbody2D", R"({"bodyType": "kinematic"})", bodyType, 1, nullptr},
        {"Rigidbody2D", R"({"bodyType": 2})", bodyType, 2, nullptr},
        {"Rigidbody2D", R"({"bodyType": 2.0})", bodyType, 0, "Rigidbody2D.bodyType: bad value 2.0"},
        {"Rigidbody2D", R"({"bodyType": 4294967298})", bodyType, 0,
         "Rigidbody2D.bodyType: bad value 4294967298"},
        {"Rigidbody2D", R"({"collisionDetectionMode": "CONTINUOUS"})", detection, 1, nullptr},
        // Flags: a name, a list of names or numbers, or the whole mask.
        {"Rigidbody2D", R"({"constraints": ["FreezePositionX", "freezerotation"]})", constraints, 5,
         nullptr},
        {"Rigidbody2D", R"({"constraints": [2, "FreezeRotation"]})", constraints, 6, nullptr},
        {"Rigidbody2D", R"({"constraints": 6})", constraints, 6, nullptr},
        {"Rigidbody2D", R"({"constraints": 8})", constraints, 0,
         "Rigidbody2D.constraints: bad value 8"},
        {"Rigidbody2D", R"({"constraints": 4294967297})", constraints, 0,
         "Rigidbody2D.constraints: bad value 4294967297"},
        {"Rigidbody2D", R"({"constraints": ["FreezeAll", 5]})", constraints, 0,
         "Rigidbody2D.constraints: bad value 5"},
        // Exact names, whole numbers, and one wording for an unknown name, another for the rest.
        {"AudioSource", R"({"rolloffMode": 2})", rolloff, 2, nullptr},
        {"AudioSource", R"({"rolloffMode": "linear"})", rolloff, 0,
         "AudioSource.rolloffMode: unknown roll-off mode \"linear\""},
        {"AudioSource", R"({"rolloffMode": 1.0})", rolloff, 0,
         "AudioSource.rolloffMode: expected a roll-off mode, got 1.0"},
        {"TweenAnimation", R"({"loopType": "Yoyo"})", loopType, 1, nullptr},
        {"TweenAnimation", R"({"loopType": "yoyo"})", loopType, 0,
         "TweenAnimation.loopType: unknown loop type \"yoyo\""},
        {"TweenAnimation", R"({"loopType": true})", loopType, 0,
         "TweenAnimation.loopType: expected a loop type, got true"},
        {"TweenAnimation", R"({"ease": 30})", ease, 30, nullptr},
        {"TweenAnimation", R"({"ease": 31})", ease, static_cast<int>(kDefaultEase),
         "TweenAnimation.ease: unknown ease 31"},
        // Names only.
        {"ParticleSystem", R"({"simulationSpace": "World"})", space, 1, nullptr},
        {"ParticleSystem", R"({"simulationSpace": 1})", space, 0,
         "ParticleSystem.simulationSpace: expected a simulation space \"Local\" or \"World\", "
         "got 1"},
        {"Animation", R"({"clips": [{"name": "a", "wrapMode": "ClampForever"}]})", wrapMode, 2,
         nullptr},
        {"Animation", R"({"clips": [{"name": "a", "wrapMode": "Default"}]})", wrapMode, 0, nullptr},
        {"Animation", R"({"clips": [{"name": "a", "wrapMode": 1}]})", wrapMode, 0,
         "expected a wrap mode (\"Once\", \"Loop\", \"ClampForever\"), got 1"},
        {"Animation", R"({"clips": [{"name": "a", "wrapMode": "loop"}]})", wrapMode, 0,
         "unknown wrap mode \"loop\""},
    };
    for (const EnumCase& c : cases) {
        // Adds the row's type and fields to any failure message, since all rows share the same
        // checks.
        SCOPED_TRACE(std::string(c.type) + " " + c.fields);
        // A new engine for each row keeps log lines and error counts from carrying over to the
        // next.
        Engine engine;
        engine.world().log().startCapture();
        // A refused value must not fail the load. The text is spliced together, so fields must be
        // a complete JSON object; the first row yields a component of type Image with fields
        // {"type": "Filled"}.
        ASSERT_TRUE(engine.scenes().loadFromText(
            "s", std::string(R"({"objects":[{"name":"o","components":[{"type":")") + c.type +
                     R"(","fields":)" + c.fields + "}]}]}"));
        GameObject* o = engine.find("o");
        ASSERT_NE(o, nullptr);
        // Exactly one error for a bad value; a second report of the same field would fail here.
        EXPECT_EQ(engine.scenes().lastLoadErrors(), c.error ? 1 : 0);
        if (c.error) {
            EXPECT_TRUE(engine.world().log().contains(c.error)) << c.error;
        }
        // Checked for refused values too, where a partly applied value would differ from the
        // default.
        EXPECT_EQ(c.value(*o), c.expected);
    }
}

}  // namespace
