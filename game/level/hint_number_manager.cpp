/*
 * Shows the stored hint count and applies changes that arrive as "UpdateHint" events. The save
 * file holds the count and the component keeps no copy, so each change reads the stored number,
 * adds to it, writes it back and then redraws the label. start() fixes the scene name, which
 * decides whether hints are counted at all.
 */
#include "game/level/hint_number_manager.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstdint>

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/storage/save_file_store.hpp"
#include "engine/tween/tweens.hpp"
#include "game/core/const.hpp"
#include "game/core/event_manager.hpp"
#include "game/core/event_name.hpp"
#include "game/core/stored_number.hpp"

namespace game {

ENGINE_COMPONENT(HintNumberManager) {
    type.field("text", &HintNumberManager::text)
        .field("panel", &HintNumberManager::panel)
        .field("imgGreen", &HintNumberManager::imgGreen)
        .field("imgRed", &HintNumberManager::imgRed)
        .field("sceneName", &HintNumberManager::sceneName);
}

namespace {
// A whole number as the event carries it: optional blanks and sign around decimal digits.
std::optional<std::int64_t> wholeNumber(const MyEvent::Param& param) {
    if (!param) return std::nullopt;
    const std::string& s = *param;
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    // from_chars reads a minus but rejects a plus, so the plus is stepped over first: " +3 " gives
    // 3.
    if (b < e && s[b] == '+') ++b;
    std::int32_t v = 0;
    auto [ptr, ec] = std::from_chars(s.data() + b, s.data() + e, v);
    // Requiring ptr to reach the end refuses "3a", and b == e refuses blank text. Numbers beyond
    // 32 bits fail through ec.
    if (ec != std::errc() || ptr != s.data() + e || b == e) return std::nullopt;
    return v;
}
}  // namespace

void HintNumberManager::onEnable() {
    EventManager::StartListening(*world(), EventName::UpdateHint,
                                 MyEvent::bind<&HintNumberManager::UpdateHint>(this));
}

void HintNumberManager::onDisable() {
    EventManager::StopListening(*world(), EventName::UpdateHint,
                                MyEvent::bind<&HintNumberManager::UpdateHint>(this));
}

void HintNumberManager::start() {
    // This replaces whatever scene data put in the field, and UpdateHint() relies on it later.
    sceneName = world()->scenes().activeSceneName();
    if (sceneName == kFreeScene) {
        if (auto* t = text.get()) t->text = "∞";
        return;
    }
    showCount(storedHints(world()->saveFiles()));
}

int HintNumberManager::storedHints(engine::SaveFileStore& saves) {
    return StoredNumber::count(
        saves.log(), saves.loadInt(Const::FILECOMMON, Const::KEY_HH, Const::DEFAULT_HINTS),
        Const::DEFAULT_HINTS, "hint count");
}

void HintNumberManager::showCount(int n) {
    if (auto* t = text.get()) t->text = std::to_string(n);
    if (auto* p = panel.get()) p->setSprite(n <= 0 ? imgRed : imgGreen);
}

void HintNumberManager::UpdateHint(engine::GameObject*, const MyEvent::Param& param) {
    if (sceneName != kFreeScene) {
        auto add = wholeNumber(param);
        if (!add) {
            world()->log().error("UpdateHint: \"" + param.value_or("") +
                                 "\" is not a whole number");
            return;
        }
        // Adding in 64 bits keeps a large stored count from overflowing before the clamp. With 2
        // stored and "-5" received, the sum is -3 and 0 is saved.
        std::int64_t sum = static_cast<std::int64_t>(storedHints(world()->saveFiles())) + *add;
        // Never below none: a count below 0 would read back as absent, that is as the default.
        int n = static_cast<int>(std::clamp<std::int64_t>(sum, 0, INT_MAX));
        world()->saveFiles().saveInt(Const::FILECOMMON, Const::KEY_HH, n);
        showCount(n);
    }
    // The pop also plays in the free scene, where no count changed.
    pop();
}

void HintNumberManager::pop() {
    engine::Image* p = panel.get();
    if (!p) return;
    // A zero duration jumps the panel to four times its size, then the second tween eases it back
    // to normal.
    engine::Tweens::scale(&p->transform(), 4.0f, 0)->setEase(engine::Ease::OutExpo);
    engine::Tweens::scale(&p->transform(), 1.0f, 1.5f)->setEase(engine::Ease::OutExpo);
}

}  // namespace game
