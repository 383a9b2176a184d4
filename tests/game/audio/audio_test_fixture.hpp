#pragma once
#include <string>

#include "../core/game_test_fixture.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/scene/game_object.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/audio/game_manager.hpp"
#include "game/audio/music_script.hpp"

namespace game::test {

// A new run for the sound classes as well: no sound manager, no boot object loaded yet, no
// one-shot player. "MainMenu" is an empty stand-in unless a test needs the real one.
class AudioTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        prepareRun();
    }
    void prepareRun() { e.scenes().addScene("MainMenu", R"({"objects":[]})"); }

    // The boot scene as the content has it: a camera and the object "music".
    void boot() {
        load("boot", R"({"objects":[
            {"name":"Main Camera","tag":"MainCamera","components":[{"type":"Camera"}]},
            {"name":"music","components":[{"type":"musicScript"}]}]})");
        e.frame();  // musicScript starts
    }
    musicScript* host() {
        engine::GameObject* m = e.find("music");
        return m ? m->getComponent<musicScript>() : nullptr;
    }
    size_t sourcesOnMusic() { return e.find("music")->getComponents<engine::AudioSource>().size(); }
    size_t played(const std::string& clip) {
        size_t n = 0;
        for (const auto& r : e.system<engine::AudioSystem>()->log()) n += r.clip == clip;
        return n;
    }
};

}  // namespace game::test
