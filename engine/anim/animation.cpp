/*
 * Advances named clips frame by frame, firing the events that each step passes and writing the
 * interpolated curve values into transforms, active flags and component fields. Clips are the
 * authored data, while a parallel list of states, matched by name, holds each one's time and
 * enabled flag. Because clips is public and may change between calls, play, stop by name, sample
 * and update first bring the states in line with it. An update then fires events, checks that the
 * component still lives, and after that stores the new time and applies the curves.
 */
#include "engine/anim/animation.hpp"

#include <algorithm>

#include "engine/core/debug_log.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/time/time.hpp"

namespace engine {
namespace {
// The keyed values at time t, linear between keys and held beyond the ends.
std::vector<float> valueAt(const AnimationCurve& c, float t) {
    const auto& k = c.keys;
    if (k.empty()) return {};
    auto strip = [](const std::vector<float>& key) {
        return std::vector<float>(key.begin() + 1, key.end());
    };
    if (t <= k.front()[0]) return strip(k.front());
    if (t >= k.back()[0]) return strip(k.back());
    // After the end checks t lies strictly inside, so this finds the first key at or after t,
    // given keys in time order. Keys [0, 10] and [2, 20] at t = 0.5 give f = 0.25 and the value
    // 12.5.
    size_t i = 1;
    while (i < k.size() && k[i][0] < t) ++i;
    const auto& a = k[i - 1];
    const auto& b = k[i];
    float span = b[0] - a[0];
    float f = span > 0 ? (t - a[0]) / span : 1.0f;
    std::vector<float> out;
    for (size_t n = 1; n < std::min(a.size(), b.size()); ++n)
        out.push_back(a[n] + (b[n] - a[n]) * f);
    return out;
}

Vec3 withValues(Vec3 v, const std::vector<float>& f) {
    if (f.size() > 0) v.x = f[0];
    if (f.size() > 1) v.y = f[1];
    if (f.size() > 2) v.z = f[2];
    return v;
}
}  // namespace

ENGINE_COMPONENT(Animation) {
    type.field("clips", &Animation::clips)
        .field("clip", &Animation::clip)
        .field("playAutomatically", &Animation::playAutomatically)
        .op("play", [](Animation& a,
                       const nlohmann::json& j) { a.play(operationArgument<std::string>(j)); })
        .op("stop", [](Animation& a, const nlohmann::json&) { a.stop(); });
}

// If the names match in order, just the lengths are refreshed. Otherwise the list is rebuilt, and
// a clip that keeps its name keeps its time, speed and enabled flag, so adding a clip doesn't
// restart the one playing. A rebuild invalidates the AnimationState pointers handed out before.
void Animation::syncStates() {
    bool same = states_.size() == clips.size();
    for (size_t i = 0; same && i < clips.size(); ++i) same = states_[i].name == clips[i].name;
    if (same) {
        for (size_t i = 0; i < clips.size(); ++i) states_[i].length = clips[i].length;
        return;
    }
    std::vector<AnimationState> next;
    for (const AnimationClip& c : clips) {
        AnimationState s;
        if (const AnimationState* old = findState(c.name)) s = *old;
        s.name = c.name;
        s.length = c.length;
        s.wrapMode = c.wrapMode;
        next.push_back(s);
    }
    states_ = std::move(next);
}

AnimationState* Animation::findState(const std::string& name) {
    for (auto& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

const AnimationState* Animation::findState(const std::string& name) const {
    for (auto& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

const AnimationClip* Animation::getClip(const std::string& name) const {
    for (const auto& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

float Animation::clipLength(const std::string& name) const {
    const AnimationClip* c = getClip(name);
    return c ? c->length : 0.0f;
}

void Animation::addClip(const AnimationClip& c) {
    for (auto& existing : clips)
        if (existing.name == c.name) {
            existing = c;
            syncStates();
            return;
        }
    clips.push_back(c);
    syncStates();
}

AnimationState* Animation::state(const std::string& name) {
    syncStates();
    return findState(name);
}

bool Animation::play(const std::string& name) {
    syncStates();
    std::string n = name;
    // An empty name falls back to the default clip, then to the first in the list; with no clips
    // it stays empty and the lookup fails.
    if (n.empty()) n = !clip.empty() ? clip : (clips.empty() ? "" : clips.front().name);
    AnimationState* s = findState(n);
    if (!s) {
        world()->log().warning("The animation state " + n +
                               " could not be played because it couldn't be found!");
        return false;
    }
    for (auto& other : states_)
        if (&other != s) {
            other.enabled = false;
            other.time = 0;
        }
    // A state already enabled keeps its time. A new start sets fresh, so the next update includes
    // events at time 0, which the half-open interval would miss.
    if (!s->enabled) {
        s->enabled = true;
        s->time = 0;
        s->fresh = true;
    }
    return true;
}

void Animation::stop() {
    for (auto& s : states_) {
        s.enabled = false;
        s.time = 0;
    }
}

void Animation::stop(const std::string& name) {
    if (AnimationState* s = state(name)) {
        s->enabled = false;
        s->time = 0;
    }
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s.enabled; });
}

bool Animation::isPlaying(const std::string& name) const {
    const AnimationState* s = findState(name);
    return s && s->enabled;
}

void Animation::sample() {
    syncStates();
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].enabled)
            if (const AnimationClip* c = getClip(states_[i].name)) applyCurves(*c, states_[i].time);
}

void Animation::onEnable() {
    if (playAutomatically && !clip.empty()) play(clip);
}

bool Animation::fire(const AnimationClip& c, float from, float to, bool inclusive) {
    // Due events are copied before the first one runs, since a handler may change the list they
    // came from. Stable sorting keeps list order among equal times.
    std::vector<AnimationEvent> due;
    for (const auto& e : c.events)
        if ((inclusive ? e.time >= from : e.time > from) && e.time <= to) due.push_back(e);
    std::stable_sort(due.begin(), due.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    Ref<Component> self(this);
    for (const auto& e : due) {
        if (!e.call.op.empty())
            e.call.invoke();
        else if (!e.op.empty())
            gameObject()->sendMessage(e.op, e.arg);
        // A handler may destroy this component, so the loop stops before it touches a member
        // again.
        if (!self) return false;
    }
    return true;
}

void Animation::update() {
    syncStates();
    Ref<Component> self(this);
    for (size_t i = 0; i < states_.size(); ++i) {
        if (!states_[i].enabled) continue;
        // Events may change the clips: work on copies and look the state up again after.
        const AnimationClip* found = getClip(states_[i].name);
        if (!found) continue;
        AnimationClip c = *found;
        AnimationState s = states_[i];
        float from = s.time;
        float to = from + world()->time().deltaTime() * s.speed;
        bool inclusive = s.fresh;
        s.fresh = false;
        float len = c.length;
        bool alive = true;
        bool ended = false;
        if (to < from) {
            to = std::max(0.0f, to);  // played backwards: no events
        } else if (c.wrapMode == WrapMode::Loop && len > 0) {
            int guard = 0;
            // With length 2, a step from 1.9 to 2.2 fires (1.9, 2], then [0, 0.2], and the time
            // becomes 0.2. Later laps include their start so that events at 0 fire on each wrap.
            // The guard holds a very short clip or a huge step to 1000 laps a frame.
            while (to >= len && alive && guard++ < 1000) {
                alive = fire(c, from, len, inclusive);
                to -= len;
                from = 0;
                inclusive = true;
            }
            if (alive) alive = fire(c, from, to, inclusive);
        } else if (to >= len) {
            // Events up to the end fire before the stop. ClampForever stays enabled at len, and
            // the next step's interval (len, len] is empty, so end events don't repeat.
            alive = fire(c, from, len, inclusive);
            to = len;
            ended = c.wrapMode != WrapMode::ClampForever;
        } else {
            alive = fire(c, from, to, inclusive);
        }
        if (!alive || !self || !gameObject()->isAlive()) return;
        syncStates();
        AnimationState* now = findState(s.name);
        if (!now || !now->enabled) continue;
        now->fresh = false;
        now->time = to;
        applyCurves(c, to);
        // The last pose is applied before the state is reset, so a finished clip leaves the object
        // at its end values.
        if (ended) {
            now->enabled = false;
            now->time = 0;
        }
    }
}

void Animation::applyCurves(const AnimationClip& c, float t) {
    for (const AnimationCurve& curve : c.curves) {
        GameObject* go = gameObject();
        if (!curve.path.empty()) {
            Transform* child = transform().find(curve.path);
            if (!child) continue;
            go = child->gameObject();
        }
        std::vector<float> v = valueAt(curve, t);
        if (v.empty()) continue;
        Transform& tr = go->transform();
        if (curve.component.empty()) {
            // A curve without a component drives the transform or the active flag. Values for
            // active blend linearly too, so keys 0 and 1 switch the object halfway between them.
            if (curve.property == "localPosition")
                tr.setLocalPosition(withValues(tr.localPosition(), v));
            else if (curve.property == "localScale")
                tr.setLocalScale(withValues(tr.localScale(), v));
            else if (curve.property == "localEulerAngles")
                tr.setLocalEulerAngles(withValues(tr.localEulerAngles(), v));
            else if (curve.property == "active")
                go->setActive(v[0] >= 0.5f);
            continue;
        }
        Component* comp = go->getComponentByName(curve.component);
        const TypeInfo* info = ComponentRegistry::find(curve.component);
        const FieldInfo* field = info ? info->findField(curve.property) : nullptr;
        if (!comp || !field) continue;
        // The field's own reader takes the value as if from scene data, so a single value goes as
        // a plain number and several as an array.
        nlohmann::json value = v.size() == 1 ? nlohmann::json(v[0]) : nlohmann::json(v);
        LoadContext ctx(world()->log());
        ctx.file = "animation " + c.name;
        ctx.field = curve.property;
        field->read(*comp, value, ctx);
    }
}

}  // namespace engine
