/*
 * Builds a hero stage as scene JSON and gives tests a fixture to play on it. Calling stage() loads
 * the scene and sets the hero pointer, which the position, animation and aiming helpers rely on,
 * so it comes first in a test. Touch helpers take world points, turn them into screen points
 * through the stage's camera, queue an input event and run one frame to have it handled. Results
 * are read back from tags, the audio log or an event counter placed in the scene.
 */
#pragma once
#include <string>
#include <vector>

#include "../core/game_test_fixture.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/time/time.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/audio/game_manager.hpp"
#include "game/core/event_manager.hpp"
#include "game/hero/hero_bower.hpp"
#include "game/popups/common_lib_toastand_dialog.hpp"

namespace game::test {

// A level stage without a level controller: camera, bus, arrow budget (arrowNumber 3, so 6
// arrows), ground, the aim overlay, the hero's HUD and the hero from the content's templates.
inline std::string heroStage(const std::vector<std::string>& extra = {}) {
    // The aim's arrowContainer and the hero share one position, so moving one means moving the
    // other. The literal leaves the objects array open for the extras.
    std::string s = R"({"objects":[
      {"name":"gameCamera","tag":"MainCamera","components":[{"type":"Camera","fields":{"orthographicSize":2.3}}]},
      {"name":"EventManager","components":[{"type":"EventManager"}]},
      {"name":"UICanvas","components":[{"type":"LevelManager","fields":{"arrowNumber":3}}]},
      {"name":"physicsSettings","components":[{"type":"PhysicsSettings2D","fields":{"ignoreLayerCollisions":[[8,9]]}}]},
      {"name":"ground","tag":"ground","transform":{"position":[0,-2,0]},
       "components":[{"type":"BoxCollider2D","fields":{"size":[40,0.4]}}]},
      {"template":"hero/CanvasArrow","name":"CanvasArrow",
       "modify":[{"path":"arrowContainer","transform":{"position":[-3.5,-1.2,0]}}]},
      {"template":"hero/HeroHud","name":"HeroHud"},
      {"template":"hero/Hero","name":"hero","transform":{"position":[-3.5,-1.2,0]},
       "components":[{"type":"Hero_Bower","fields":{
         "CanvasArrow":{"ref":"CanvasArrow"},
         "pb":{"ref":"CanvasArrow/powerBarBack/powerBar","component":"Image"},
         "powerHint":{"ref":"HeroHud/powerHintPanel/powerHint","component":"Text"},
         "angleHint":{"ref":"HeroHud/angleHintPanel/angleHint","component":"Text"},
         "fireEffect":{"ref":"hero/fireEffect","component":"ParticleSystem"}}}]})";
    // Each extra must be one complete JSON object without a comma of its own; the comma is added
    // here.
    for (const auto& o : extra) s += "," + o;
    return s + "]}";
}

// Counts one event of the bus.
class EventCounter : public engine::Component {
  public:
    // Grows in step with senders, so count equals senders.size().
    int count = 0;
    std::vector<engine::Ref<engine::GameObject>> senders;
    void listen(const std::string& name) {
        // Needs world(), so the component must already be attached to an object, as countEvents
        // does.
        EventManager::StartListening(*world(), name, MyEvent::bind<&EventCounter::heard>(this));
    }
    void heard(engine::GameObject* sender, const MyEvent::Param&) {
        ++count;
        senders.emplace_back(sender);
    }
};

class HeroTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        e.world().time().setTimeScale(1);
    }

    // Each call loads the scene again and replaces hero, so object pointers taken from an earlier
    // stage must not be reused. The assert leaves only this function, not the calling test.
    void stage(const std::vector<std::string>& extra = {}) {
        load("stage", heroStage(extra));
        e.runFrames(2);  // the hero starts
        hero = e.find("hero")->getComponent<Hero_Bower>();
        ASSERT_NE(hero, nullptr);
    }

    engine::Vec2 screenOf(engine::Vec3 world) {
        // Looked up on each call, so the result follows the camera of the current scene and its
        // current view.
        engine::Camera* cam = e.find("gameCamera")->getComponent<engine::Camera>();
        return cam->worldToScreenPoint(world).xy();
    }
    engine::Vec3 heroPos() { return hero->transform().position(); }
    // Touch down at `from`, up at `to` (world points), one frame apart.
    void press(engine::Vec3 world) {
        // The event is queued before the frame so that this very frame can handle it.
        e.system<engine::Input>()->push(engine::InputEvent::down(screenOf(world)));
        e.frame();
    }
    void moveTo(engine::Vec3 world) {
        e.system<engine::Input>()->push(engine::InputEvent::move(screenOf(world)));
        e.frame();
    }
    void release(engine::Vec3 world) {
        e.system<engine::Input>()->push(engine::InputEvent::up(screenOf(world)));
        e.frame();
    }
    // Takes three frames, one for each event; the arrow may still need more to appear.
    void shoot(engine::Vec3 from, engine::Vec3 to) {
        press(from);
        moveTo(to);
        release(to);
    }
    // Shot arrows alive in the scene, oldest first.
    std::vector<engine::GameObject*> arrows() {
        std::vector<engine::GameObject*> out;
        for (engine::GameObject* g : e.findGameObjectsWithTag("bowArrow")) out.push_back(g);
        return out;
    }
    // Matches any clip whose name contains the fragment and counts the whole log, so compare with
    // an earlier count to isolate one action.
    size_t played(const std::string& fragment) {
        size_t n = 0;
        for (const auto& r : e.system<engine::AudioSystem>()->log())
            n += r.clip.find(fragment) != std::string::npos;
        return n;
    }
    // The counter lives on an object in the current scene and hears only events sent after this
    // call, so stage first and then count.
    EventCounter* countEvents(const std::string& name) {
        auto* c = e.createObject("eventCounter")->addComponent<EventCounter>();
        c->listen(name);
        return c;
    }
    // Gives an empty string when the hero has no skeleton, so a comparison fails instead of
    // crashing.
    std::string animation() { return hero->skeleton ? hero->skeleton->currentAnimation() : ""; }

    Hero_Bower* hero = nullptr;
};

}  // namespace game::test
