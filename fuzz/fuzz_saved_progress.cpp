// Saved progress as the game reads it: the bytes are the preference file and every save file at
// once, then each scene of the game runs a few frames on top of them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/engine.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/storage/player_prefs.hpp"
#include "fuzz_env.hpp"
#include "game/core/const.hpp"

namespace {
const char* const kScenes[] = {"boot", "MainMenu", "LevelMenu", "LoadingScene", "level1"};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzEnv::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzEnv::beginRun();
    const std::string bytes = FuzzEnv::text(data, size);
    engine::DebugLog log;
    FuzzEnv::quiet(log);
    auto storage = FuzzEnv::newStorage(log);
    for (const std::string& file :
         {std::string(engine::PlayerPrefs::kFileName), game::Const::FILELEVEL, game::Const::FILEMAP,
          game::Const::FILECOMMON})
        FuzzEnv::require(storage->folder().writeAtomic(file, bytes), "cannot write " + file);
    storage.reset();

    engine::Engine e;

    FuzzEnv::prepare(e);
    for (const char* scene : kScenes) {
        if (!e.scenes().hasScene(scene) || !e.scenes().loadNow(scene)) continue;
        e.runFrames(3);
        e.frame(0.5);
        e.runFrames(2);
    }
    return 0;
}
