/*
 * Shows and hides a panel by switching its object on or off around a clip that clipRoutine steps
 * by hand. Showing activates the object before the clip starts, while hiding waits for the clip to
 * end.
 */
#include "game/popups/c_panel.hpp"

#include <algorithm>

#include "engine/scene/component_registry.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/time/time.hpp"

namespace game {

ENGINE_COMPONENT(CPanel) {
    type.field("hide", &CPanel::hide)
        .field("show", &CPanel::show)
        .op("PlayClip", &CPanel::PlayClip);
}

void CPanel::setIsPlaying(bool v) {
    // Only a real change may reach the shared count: setting true twice would add 2, and the
    // single false at the end would leave it at 1.
    if (v == _isPlaying) return;
    _isPlaying = v;
    uiAnimation(*world()) += v ? 1 : -1;
}

void CPanel::awake() {
    anim = getComponent<engine::Animation>();
}

void CPanel::onEnable() {
    freez = false;
}

void CPanel::SetVisible(bool visible, bool immediate) {
    if (gameObject()->activeSelf() == visible) return;
    currentClip.clear();
    if (visible) {
        gameObject()->setActive(true);
        if (show.empty()) return;
        currentClip = show;
    } else {
        if (hide.empty()) {
            gameObject()->setActive(false);
            return;
        }
        currentClip = hide;
    }
    if (immediate) {
        if (anim)
            if (engine::AnimationState* s = anim->state(currentClip))
                s->time = anim->clipLength(currentClip);
        return;
    }
    startCoroutine(clipRoutine(currentClip));
}

void CPanel::PlayClip(std::string clip) {
    if (!isPlaying()) startCoroutine(clipRoutine(std::move(clip)));
}

engine::Routine CPanel::clipRoutine(std::string clip) {
    setIsPlaying(true);
    const float length = anim ? anim->clipLength(clip) : 0;
    engine::AnimationState* state = nullptr;
    if (anim && anim->play(clip)) state = anim->state(clip);
    if (state) state->time = 0;
    float position = 0;
    while (state && position < length) {
        // Stepped by hand in unscaled time: the state must not also advance by itself.
        state->enabled = true;
        // The cap keeps one long frame from jumping over much of the clip.
        position += std::min(world()->time().unscaledDeltaTime(),
                             static_cast<float>(engine::Time::kMaxDeltaTime));
        state->time = position;
        anim->sample();
        state->enabled = false;
        co_await engine::nextFrame();
        // Looked up again after each frame, since the animation may have gone meanwhile; a null
        // state ends the loop.
        state = anim ? anim->state(clip) : nullptr;
    }
    setIsPlaying(false);
    // Reached even when the animation or clip is missing, so a panel without a playable hide clip
    // still disappears.
    if (clip == hide) gameObject()->setActive(false);
}

}  // namespace game
