// Animation clips (content/clips/*.json and inline in scene data): the parser, then the clip
// played on an object with a child, so its curves and events reach something.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/anim/animation.hpp"
#include "engine/anim/animation_clip.hpp"
#include "engine/engine.hpp"
#include "engine/scene/load_context.hpp"
#include "fuzz_env.hpp"

namespace {
// The object name is the one looked up after loading; the child gives curves a second object to
// reach.
constexpr const char* kScene = R"({"objects":[
  {"name":"animated","components":[{"type":"SpriteRenderer"}],
   "children":[{"name":"child","components":[{"type":"SpriteRenderer"}]}]}]})";
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzEnv::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzEnv::beginRun();
    // With exceptions turned off, malformed JSON comes back as a discarded value, so such input
    // simply ends the run.
    const nlohmann::json j = nlohmann::json::parse(FuzzEnv::text(data, size), nullptr, false);
    if (j.is_discarded()) return 0;
    engine::Engine e;
    FuzzEnv::prepare(e);
    engine::AnimationClip clip;
    engine::LoadContext ctx(e.world().log());
    ctx.file = "fuzz";
    if (!engine::AnimationClip::parse(clip, j, ctx)) return 0;
    if (!e.scenes().loadFromText("fuzz", kScene)) return 0;
    engine::GameObject* go = e.find("animated");
    // The scene is fixed and does not come from the input, so a missing object is a failure and
    // not a refusal.
    FuzzEnv::require(go != nullptr, "the animated object was not built");
    auto* anim = go->addComponent<engine::Animation>();
    anim->addClip(clip);
    anim->play(clip.name);
    e.runFrames(3);
    e.frame(0.5);
    if (engine::AnimationState* st = anim->state(clip.name)) {
        // Samples exactly at the clip's end, a boundary that the frames above need not land on.
        st->time = clip.length;
        anim->sample();
    }
    e.runFrames(2);
    return 0;
}
