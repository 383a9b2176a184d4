// Touch scripts (--input): the parser, then a good script replayed against the main menu.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/input/touch_script.hpp"
#include "fuzz_env.hpp"

namespace {
// With kFrameSeconds this caps a replay at 120 x 0.1 = 12 seconds of game time. A longer script is
// cut off there, which is not a failure.
constexpr int kMaxFrames = 120;
constexpr double kFrameSeconds = 0.1;

void checkScript(const engine::TouchScript& s) {
    if (!s.ok()) {
        FuzzEnv::require(s.events().empty(), "a refused script still has events");
        return;
    }
    // Equal times are allowed: 0.5, 0.5, 0.7 passes, while 0.5, 0.4 fails. The finite check is
    // needed because infinity would pass both comparisons.
    double last = 0;
    for (const auto& ev : s.events()) {
        FuzzEnv::require(std::isfinite(ev.time) && ev.time >= 0, "an event time is not valid");
        FuzzEnv::require(ev.time >= last, "event times go back");
        FuzzEnv::require(std::isfinite(ev.event.position.x) && std::isfinite(ev.event.position.y),
                         "an event position is not finite");
        FuzzEnv::require(ev.line > 0, "an event has no line");
        last = ev.time;
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzEnv::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzEnv::beginRun();
    const engine::TouchScript script = engine::TouchScript::fromText(FuzzEnv::text(data, size));
    checkScript(script);
    // An engine is built only for a script that has something to replay. The script is declared
    // before the engine, so it outlives it.
    if (!script.ok() || script.events().empty()) return 0;

    engine::Engine e;

    FuzzEnv::prepare(e);
    if (!e.scenes().loadNow("MainMenu")) return 0;
    auto* input = e.system<engine::Input>();
    FuzzEnv::require(input != nullptr, "no input system");
    // The script has already passed ok(), so a refusal here means that the parser and the input
    // system disagree.
    FuzzEnv::require(input->play(script), "a good script was refused");
    for (int i = 0; i < kMaxFrames && !input->scriptFinished() && !e.quitRequested(); ++i)
        e.frame(kFrameSeconds);
    return 0;
}
