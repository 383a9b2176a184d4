/*
 * Provides the screen and the helpers on which the popup tests are built. PopupTest loads a scene
 * with an event bus and a canvas and attaches a HintEar, which records the hint messages sent over
 * that bus. Popups and toasts are found as children of "UICanvas", where components that are no
 * longer alive are passed over.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/input/input.hpp"
#include "engine/platform/link_opener.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/core/event_manager.hpp"
#include "game/core/game_test_fixture.hpp"
#include "game/core/sevice.hpp"
#include "game/popups/toast_control.hpp"

namespace game::test {

// Hears "UpdateHint" as the hint counter would and keeps the parameters.
class HintEar : public engine::Component {
  public:
    std::vector<std::string> heard;
    void onEnable() override {
        EventManager::StartListening(*world(), "UpdateHint", MyEvent::bind<&HintEar::hint>(this));
    }
    void onDisable() override {
        // Names the same method and object as onEnable, so that the entry made there is the one
        // withdrawn.
        EventManager::StopListening(*world(), "UpdateHint", MyEvent::bind<&HintEar::hint>(this));
    }
    // A message without a parameter is kept as an empty string, so it still counts as heard.
    void hint(engine::GameObject*, const MyEvent::Param& p) { heard.push_back(p.value_or("")); }
};

// A screen with the bus, a canvas for popups, the arrow label of a level and an ear for hints.
class PopupTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // A flag left up would keep ExitApp from asking, so it is lowered both before and after a
        // test.
        Sevice::isDialogRateShow(e.world()) = false;
        load("screen", R"({"objects":[
          {"name":"EventManager","components":[{"type":"EventManager"}]},
          {"name":"UICanvas","components":[{"type":"Canvas"}],"children":[
            {"name":"arrowIcon","components":[{"type":"RectTransform"}],"children":[
              {"name":"label","components":[{"type":"RectTransform"},{"type":"Text"}]}]}]}]})");
        // Can only follow the load, because the object it is added to comes from the scene.
        ear = e.find("EventManager")->addComponent<HintEar>();
    }
    void TearDown() override {
        Sevice::isDialogRateShow(e.world()) = false;
        GameTest::TearDown();
    }
    // The newest child of "UICanvas" carrying a T.
    template <class T>
    T* latest() {
        engine::Transform& canvas = e.find("UICanvas")->transform();
        // Runs from the last child to the first: with three children it visits 2, 1, 0, and with
        // none the body is skipped.
        for (int i = canvas.childCount(); i-- > 0;)
            if (auto* d = canvas.child(i)->gameObject()->getComponent<T>(); d && d->isAlive())
                return d;
        return nullptr;
    }
    std::vector<std::string> toasts() {
        std::vector<std::string> out;
        // Goes forward through the children, so the oldest toast comes first and the newest last.
        for (engine::Transform* t : e.find("UICanvas")->transform().children())
            if (auto* toast = t->gameObject()->getComponent<ToastControl>())
                if (toast->isAlive()) out.push_back(toast->textStr);
        return out;
    }
    void back() {
        // Press and release are queued together and handled in one frame, so the key is not still
        // held when a test calls this again.
        e.system<engine::Input>()->push(engine::InputEvent::keyDown(engine::Key::Back));
        e.system<engine::Input>()->push(engine::InputEvent::keyUp(engine::Key::Back));
        e.frame();
    }
    // A path that leads nowhere and an object without a Text both give "(none)", so a failed
    // lookup appears as a mismatch and not as a crash.
    static std::string caption(engine::GameObject* root, const std::string& path) {
        engine::Transform* t = root->transform().find(path);
        auto* text = t ? t->gameObject()->getComponentInChildren<engine::Text>(true) : nullptr;
        return text ? text->text : "(none)";
    }
    HintEar* ear = nullptr;
};

}  // namespace game::test
