// Scene data: the text is a scene file, built and run for a few frames.
#include <cstddef>
#include <cstdint>

#include "engine/engine.hpp"
#include "fuzz_env.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzEnv::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzEnv::beginRun();
    engine::Engine e;
    FuzzEnv::prepare(e);
    if (!e.scenes().loadFromText("fuzz", FuzzEnv::text(data, size))) return 0;
    // Starts, updates and physics steps, then one long frame (several fixed steps at once), then
    // whatever scene switch the objects asked for.
    e.runFrames(4);
    e.frame(0.5);
    e.runFrames(2);
    return 0;
}
