/*
 * Hosts the sources behind the GameManager and starts the game from the boot scene. The first
 * start in a world keeps the object across scenes, loads the main menu, sizes the camera and
 * launches recycle, which runs on for as long as the object does. PlayAudioClip closes the gate
 * isPlayfx, and releaseGate opens it after the clip's length. One-shot sources are queued in
 * asgroups, which recycle trims from the front.
 */
#include "game/audio/music_script.hpp"

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/world.hpp"

namespace game {

ENGINE_COMPONENT(musicScript) {
    type.field("isPlayfx", &musicScript::isPlayfx);
}

namespace {
constexpr float kRatio = 1.3411459f;  // 1030 / 768
constexpr size_t kMaxSources = 30;
constexpr int kRecycleCount = 15;
}  // namespace

std::optional<float> musicScript::cameraSizeFor(int width, int height) {
    if (height == 0) return std::nullopt;
    float ratio = static_cast<float>(width) / static_cast<float>(height);
    // 1024 x 768 is about 1.33 and gives 2.3; 1920 x 1080 is about 1.78 and gives 2.0.
    return ratio < kRatio ? 2.3f : 2.0f;
}

void musicScript::start() {
    if (loaded(*world())) return;  // a later boot object stays inert
    engine::World& e = *world();
    e.dontDestroyOnLoad(gameObject());
    startCoroutine(loadNext());

    auto size = cameraSizeFor(world()->screen().width(), world()->screen().height());
    engine::Camera* cam = engine::Camera::main(*world());
    if (!size)
        world()->log().log("screen has no height: camera size left as it is");
    else if (!cam)
        world()->log().log("no main camera to size");
    else
        cam->orthographicSize = *size;

    loaded(*world()) = true;
    asgroups.clear();
    startCoroutine(recycle());
}

engine::Routine musicScript::loadNext() {
    co_await world()->scenes().loadSceneAsync("MainMenu");
}

engine::Routine musicScript::recycle() {
    for (;;) {
        co_await engine::waitSeconds(0.1);
        // Trimming starts at 31 sources and removes 15, which leaves 16. The wait comes before
        // this test, so each pass gives up control.
        if (asgroups.size() <= kMaxSources) continue;
        for (int i = 0; i < kRecycleCount && !asgroups.empty(); ++i) {
            // A source already gone is only dropped from the list, but still counts as one of the
            // 15.
            if (engine::AudioSource* src = asgroups.front().get()) world()->destroy(src);
            asgroups.erase(asgroups.begin());
        }
    }
}

engine::Routine musicScript::releaseGate(float seconds) {
    co_await engine::waitSeconds(seconds);
    isPlayfx = false;
}

engine::AudioSource* musicScript::PlayAudioClip(const std::shared_ptr<engine::AudioClip>& clip,
                                                bool isloop) {
    if (!clip || isPlayfx) return nullptr;
    isPlayfx = true;
    if (isloop) {
        // Looping sources are never recycled, so one that already holds a clip of this name is
        // used again; otherwise each repeat would add another for good.
        for (engine::AudioSource* src :
             gameObject()->getComponentsInChildren<engine::AudioSource>(false)) {
            if (src->clip && src->clip->name() == clip->name()) {
                startCoroutine(releaseGate(clip->length()));
                src->play();
                return src;
            }
        }
    }
    auto* src = gameObject()->addComponent<engine::AudioSource>();
    startCoroutine(releaseGate(clip->length()));
    src->clip = clip;
    src->minDistance = 1;
    src->maxDistance = 50;
    src->rolloffMode = engine::AudioRolloffMode::Linear;
    src->loop = isloop;
    src->play();
    // Looping sources stay out of the list, or recycle could destroy music that is still playing.
    if (!isloop) asgroups.emplace_back(src);
    return src;
}

}  // namespace game
