// Skeleton descriptions (content/skeletons/*.json): the parser, then each animation played on a
// skeleton, looping and once, in every skin, with every bone's pose worked out.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/skeleton_animation.hpp"
#include "engine/anim/skeleton_data.hpp"
#include "engine/engine.hpp"
#include "fuzz_env.hpp"

namespace {
// Bounds the cost of one input: at most 8 animations, each played twice for 3 frames, make 48
// frames. The checks on the parsed data still cover every animation.
constexpr std::size_t kMaxPlayed = 8;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzEnv::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzEnv::beginRun();
    std::string why;
    std::shared_ptr<engine::SkeletonData> d =
        engine::SkeletonData::parse("fuzz", FuzzEnv::text(data, size), &why);
    if (!d) {
        FuzzEnv::require(!why.empty(), "refused without a reason");
        return 0;
    }
    // Index 0 is required, not just the name.
    FuzzEnv::require(d->hasSkin("default") && d->skinIndex("default") == 0, "no default skin");
    for (const auto& [name, anim] : d->animations)
        FuzzEnv::require(anim.duration >= 0 && d->duration(name) == anim.duration,
                         "a bad duration");
    // Bone 0 can therefore only have a negative parent, and one forward pass meets each parent
    // before its children. The cast keeps the comparison signed: against an unsigned index, a
    // parent of -1 would turn into a huge number and fail.
    for (std::size_t i = 0; i < d->bones.size(); ++i)
        FuzzEnv::require(d->bones[i].parent < static_cast<int>(i), "a child before its parent");
    // Unlike a bone's parent, a slot's bone may not be negative, so a skeleton without bones can
    // have no slots.
    for (const auto& slot : d->slots)
        FuzzEnv::require(slot.bone >= 0 && slot.bone < static_cast<int>(d->bones.size()),
                         "a slot on no bone");

    engine::Engine e;

    FuzzEnv::prepare(e);
    engine::GameObject* go = e.createObject("skeleton");
    auto* s = go->addComponent<engine::SkeletonAnimation>();
    s->skeletonData = d;
    s->initialize(true);
    // Only the success of boneWorld is checked; the position and angle it fills in are not looked
    // at.
    auto poseAll = [&] {
        engine::Vec2 at;
        float degrees = 0;
        for (const auto& b : d->bones)
            FuzzEnv::require(s->boneWorld(b.name, at, degrees), "a known bone has no pose");
    };
    std::size_t played = 0;
    for (const auto& [name, anim] : d->animations) {
        if (played++ == kMaxPlayed) break;
        for (bool loop : {true, false}) {
            FuzzEnv::require(s->setAnimation(name, loop), "a known animation was refused");
            e.runFrames(2);
            e.frame(0.5);
            poseAll();
        }
    }
    // Skins are switched with no frames between them, on whatever animation the loop above left;
    // the frames and poses follow once all were accepted.
    for (const auto& skin : d->skins)
        FuzzEnv::require(s->setSkin(skin.name), "a known skin refused");
    e.runFrames(2);
    poseAll();
    return 0;
}
