// Skeleton descriptions (content/skeletons/*.json): the parser, then each animation played on a
// skeleton, looping and once, in every skin.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/skeleton_animation.hpp"
#include "engine/anim/skeleton_data.hpp"
#include "engine/engine.hpp"
#include "fuzz_env.hpp"

namespace {
constexpr std::size_t kMaxPlayed = 8;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzEnv::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzEnv::beginRun();
    std::shared_ptr<engine::SkeletonData> d =
        engine::SkeletonData::parse("fuzz", FuzzEnv::text(data, size));
    if (!d) return 0;
    FuzzEnv::require(d->hasSkin("default"), "no default skin");
    for (const auto& [name, seconds] : d->animations)
        FuzzEnv::require(seconds >= 0 && d->duration(name) == seconds, "a bad duration");

    engine::Engine e;

    FuzzEnv::prepare(e);
    engine::GameObject* go = e.createObject("skeleton");
    auto* s = go->addComponent<engine::SkeletonAnimation>();
    s->skeletonData = d;
    s->initialize(true);
    std::size_t played = 0;
    for (const auto& [name, seconds] : d->animations) {
        if (played++ == kMaxPlayed) break;
        for (bool loop : {true, false}) {
            FuzzEnv::require(s->setAnimation(name, loop), "a known animation was refused");
            e.runFrames(2);
            e.frame(0.5);
        }
    }
    for (const auto& skin : d->skins) FuzzEnv::require(s->setSkin(skin), "a known skin refused");
    e.runFrames(2);
    return 0;
}
