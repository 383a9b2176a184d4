/*
 * Drives a whole Engine the way a player would: scenes are built from JSON text, pointer and text
 * events are queued on Input, and engine.frame() lets them take effect before the outcome is
 * checked. Calls bound in a scene end in ClickLog and listeners added in code push their own word,
 * both into the shared list `clicks`, so its order is the order of the calls. UITest lays out a
 * set of overlapping widgets for the hit tests; a test that needs another layout loads its own
 * scene in their place. The tests at the end, on fill amount, canvas scale and rectangles, build
 * their own Engine and read computed values without running a frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/ui_system.hpp"

using namespace engine;

namespace {

// Global rather than a member so that ClickLog and listeners without captures can reach it. It
// outlives each test, hence the clear() in SetUp.
std::vector<std::string> clicks;

// Receives the buttons' bound calls.
class ClickLog : public Component {
  public:
    void hit(std::string who) { clicks.push_back(who); }
    // Takes the new state of a toggle, where hit() takes the fixed "arg" text written in the
    // scene.
    void flag(bool on) { clicks.push_back(on ? "on" : "off"); }
};
// The op names registered here are the strings that the scenes give as "op" in onClick and
// onValueChanged, so a rename has to be made in the JSON as well.
ENGINE_COMPONENT(ClickLog) {
    type.op("hit", &ClickLog::hit).op("flag", &ClickLog::flag);
}

// A 1280x720 canvas (scale 1, origin bottom-left, children placed from its centre).
std::string widget(const std::string& name, float x, float y, float w, float h,
                   const std::string& extra = "", const std::string& children = "") {
    // The pieces are joined as raw JSON. `extra` follows the Image component and so has to begin
    // with a comma, while `children` starts its own array and must not. Names are not escaped, so
    // a quote in one would break the scene.
    return R"({"name":")" + name + R"(","transform":{"position":[)" + std::to_string(x) + "," +
           std::to_string(y) +
           R"(]},"components":[{"type":"RectTransform","fields":{"sizeDelta":[)" +
           std::to_string(w) + "," + std::to_string(h) + R"(]}},{"type":"Image"})" + extra +
           R"(],"children":[)" + children + "]}";
}
// Yields a component fragment with a leading comma, ready to be the `extra` of widget(). The
// button sends its own name to the object "log", so an entry in `clicks` tells which button fired.
std::string button(const std::string& name, bool interactable = true) {
    return R"(,{"type":"Button","fields":{"interactable":)" +
           std::string(interactable ? "true" : "false") +
           R"(,"onClick":[{"target":{"ref":"log"},"op":"hit","arg":")" + name + R"("}]}})";
}

// gtest builds a new fixture object for each test, so each one starts with its own Engine and a
// freshly loaded scene.
class UITest : public ::testing::Test {
  protected:
    void SetUp() override {
        clicks.clear();
        // Capturing starts before the load so that the messages of a failed load can be shown by
        // the check on lastLoadErrors() below.
        engine.world().log().startCapture();
        // Order matters here, since a later sibling lies on top of an earlier one. A spans x -100
        // to 100 and B 0 to 200, so B covers A's right half; Locked lies exactly over Under, and
        // Ghost over Behind. Label, 400 by 400, covers A and B with a Text that must not catch
        // their taps. Anything added here should stay clear of the points the tests tap, such as
        // (0, 300), which is expected to be empty.
        std::string kids =
            widget("A", 0, 0, 200, 100, button("A"),
                   widget("caption", 0, 0, 50, 20)) +  // a child image bubbles to A
            "," +
            widget("B", 100, 0, 200, 100, button("B")) + "," +
            widget("Under", -400, 0, 100, 100, button("Under")) + "," +
            widget("Locked", -400, 0, 100, 100, button("Locked", false)) + "," +
            R"({"name":"Label","components":[{"type":"RectTransform","fields":{"sizeDelta":[400,400]}},
                {"type":"Text","fields":{"text":"over A and B"}}]},)" +
            widget("Grouped", 400, 200, 100, 100,
                   R"(,{"type":"CanvasGroup","fields":{"interactable":false}})",
                   widget("G", 0, 0, 100, 100, button("G"))) +
            "," + widget("Behind", 400, -200, 100, 100, button("Behind")) + "," +
            widget("Ghost", 400, -200, 100, 100,
                   R"(,{"type":"CanvasGroup","fields":{"blocksRaycasts":false,"alpha":0.5}})");
        std::string scene = R"({"objects":[{"name":"log","components":[{"type":"ClickLog"}]},
            {"name":"UICanvas","components":[{"type":"Canvas"},{"type":"RectTransform"}],
             "children":[)" +
                            kids + "]}]}";
        ASSERT_TRUE(engine.scenes().loadFromText("ui", scene));
        // The text after << is evaluated only when the check fails, so front() is not called on an
        // empty capture after a clean load. A fatal failure in SetUp also keeps the test body from
        // running.
        ASSERT_EQ(engine.scenes().lastLoadErrors(), 0) << engine.world().log().captured().front();
        engine.frame();
    }
    void TearDown() override { engine.world().log().stopCapture(); }

    // Screen point of a canvas offset from the centre (the canvas has scale 1).
    static Vec2 at(float x, float y) { return {640 + x, 360 + y}; }
    void tap(Vec2 p) { drag(p, p); }
    // Press, move and release each get a frame of their own, so the UI has handled one step before
    // the next arrives. A tap is the same path with a move that goes nowhere.
    void drag(Vec2 from, Vec2 to) {
        engine.system<Input>()->push(InputEvent::down(from));
        engine.frame();
        engine.system<Input>()->push(InputEvent::move(to));
        engine.frame();
        engine.system<Input>()->push(InputEvent::up(to));
        engine.frame();
    }
    // Gives null both when the path finds no object and when the object lacks the component. Most
    // callers dereference the result at once, so a mistyped path ends in a crash rather than a
    // failed check.
    template <class T>
    T* get(const std::string& path) {
        GameObject* go = engine.find(path);
        return go ? go->getComponent<T>() : nullptr;
    }

    Engine engine;
};

// One tap and the calls it should cause. `offset` counts from the canvas centre and `what` is
// printed when the case fails.
struct TapCase {
    const char* what;
    Vec2 offset;
    std::vector<std::string> clicks;
};

class UITaps : public UITest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(UITaps, ReachTheTopmostButtonOnly) {
    const TapCase& c = GetParam();
    tap(at(c.offset.x, c.offset.y));
    // The bare name is the global list of calls received; c.clicks is the list this case expects.
    EXPECT_EQ(clicks, c.clicks) << c.what;
}

// At (0, 0) three things meet: A, its caption (x -25 to 25) and the left edge of B. B wins,
// because a later sibling lies above an earlier one together with that one's children, and the
// edge counts as inside. At (-10, 0) B is out of reach, so the caption is hit and the click goes
// to A. A locked button still blocks Under below it, whereas Ghost, with blocksRaycasts off, lets
// the tap through to Behind.
INSTANTIATE_TEST_SUITE_P(
    UI, UITaps,
    ::testing::Values(TapCase{"A alone", {-80, 0}, {"A"}},
                      TapCase{"where B, the later sibling, covers A", {20, 0}, {"B"}},
                      TapCase{"on A's child image", {0, 0}, {"B"}},
                      TapCase{"A's child, outside B", {-10, 0}, {"A"}},
                      TapCase{"B alone", {180, 0}, {"B"}}, TapCase{"nothing there", {0, 300}, {}},
                      TapCase{"a locked button swallows the tap", {-400, 0}, {}},
                      TapCase{"a group that is not interactable", {400, 200}, {}},
                      TapCase{"a group that lets hits through", {400, -200}, {"Behind"}}));

TEST_F(UITest, ChildImageBubblesToItsButton) {
    // With B inactive the caption is the topmost image at (0, 0). It has no Button of its own, so
    // the click has to climb to its parent.
    get<Button>("UICanvas/B")->gameObject()->setActive(false);
    tap(at(0, 0));
    EXPECT_EQ(clicks, std::vector<std::string>{"A"});
}

TEST_F(UITest, PressAndReleaseMustBeOnTheSameButton) {
    // The press lands on A and the release on B, at x 180 where A no longer reaches. Neither
    // button may fire, not even the one under the release.
    drag(at(-80, 0), at(180, 0));
    EXPECT_TRUE(clicks.empty());
    drag(at(-80, 0), at(-70, 10));  // a wobble on the same button still clicks
    EXPECT_EQ(clicks, std::vector<std::string>{"A"});
}

TEST_F(UITest, AClickArrivesInTheFrameOfTheRelease) {
    // Both events are queued before a frame runs. The first frame acts on the press alone and the
    // second on the release, so even a touch shorter than a frame is seen as a full click.
    engine.system<Input>()->push(InputEvent::down(at(-80, 0)));
    engine.system<Input>()->push(InputEvent::up(at(-80, 0)));
    engine.frame();
    EXPECT_TRUE(clicks.empty());
    engine.frame();
    EXPECT_EQ(clicks, std::vector<std::string>{"A"});
}

TEST_F(UITest, ButtonsTurnedOffIgnoreTaps) {
    // Two separate switches are tried one at a time: the interactable flag, then the enabled state
    // of the component. The flag is set back in between so that the second tap tests the enabled
    // state alone.
    get<Button>("UICanvas/A")->interactable = false;
    tap(at(-80, 0));
    get<Button>("UICanvas/A")->interactable = true;
    get<Button>("UICanvas/A")->setEnabled(false);
    tap(at(-80, 0));
    EXPECT_TRUE(clicks.empty());
}

TEST_F(UITest, ListenersAreAddedAndRemovedAtRunTime) {
    Button* a = get<Button>("UICanvas/A");
    int first = a->addListener([] { clicks.push_back("first"); });
    int second = a->addListener([] { clicks.push_back("second"); });
    EXPECT_NE(first, second);
    tap(at(-80, 0));
    // Calls bound in the scene run first, then the listeners in the order they were added.
    EXPECT_EQ(clicks, (std::vector<std::string>{"A", "first", "second"}));

    clicks.clear();
    EXPECT_TRUE(a->removeListener(first));
    // An id is good for one removal; the second attempt finds nothing and reports false.
    EXPECT_FALSE(a->removeListener(first));
    tap(at(-80, 0));
    EXPECT_EQ(clicks, (std::vector<std::string>{"A", "second"}));

    clicks.clear();
    a->removeAllListeners();
    tap(at(-80, 0));
    EXPECT_EQ(clicks, std::vector<std::string>{"A"}) << "scene-bound calls stay";
}

TEST_F(UITest, AListenerRemovedDuringAClickIsNotCalled) {
    Button* a = get<Button>("UICanvas/A");
    // Captured by reference because the id is known only after the second addListener(), while the
    // first listener already needs it. It is set by the time the tap runs the listeners.
    int victim = 0;
    // Changes the listener list while it is being walked. The removed listener must not run
    // although its turn was still to come, and the one added here has to wait for a later click,
    // so "late" is not in the result.
    a->addListener([&] {
        a->removeListener(victim);
        a->addListener([] { clicks.push_back("late"); });
        clicks.push_back("remover");
    });
    victim = a->addListener([] { clicks.push_back("victim"); });
    tap(at(-80, 0));
    EXPECT_EQ(clicks, (std::vector<std::string>{"A", "remover"}));
}

TEST_F(UITest, ClonesTakeBoundCallsButNotListeners) {
    Button* a = get<Button>("UICanvas/A");
    a->addListener([] { clicks.push_back("listener"); });
    GameObject* copy = engine.instantiate(a->gameObject(), &engine.find("UICanvas")->transform());
    // Moves the copy to an empty spot, y 250 to 350, above Label, which ends at y 200. Left in
    // place, it would share its rectangle with the original and the tap could not tell them apart.
    copy->transform().setLocalPosition({0, 300, 0});
    engine.frame();
    tap(at(0, 300));
    EXPECT_EQ(clicks, std::vector<std::string>{"A"});
}

TEST_F(UITest, PointerOverUI) {
    engine.system<Input>()->push(InputEvent::move(at(-80, 0)));
    engine.frame();
    EXPECT_TRUE(engine.system<UISystem>()->isPointerOverUI());
    engine.system<Input>()->push(InputEvent::move(at(0, 300)));
    engine.frame();
    EXPECT_FALSE(engine.system<UISystem>()->isPointerOverUI());
}

TEST_F(UITest, CanvasGroupAlphaMultipliesAndClamps) {
    auto* ghost = get<CanvasGroup>("UICanvas/Ghost");
    // The 0.5 comes from the CanvasGroup in the scene and reaches the Image on the same object
    // through effectiveAlpha().
    EXPECT_FLOAT_EQ(get<Image>("UICanvas/Ghost")->effectiveAlpha(), 0.5f);
    ghost->setAlpha(3);
    EXPECT_FLOAT_EQ(ghost->alpha(), 1);
    ghost->setAlpha(-1);
    EXPECT_FLOAT_EQ(ghost->alpha(), 0);
}

TEST_F(UITest, DrawOrderIsCanvasOrderThenHierarchy) {
    // "top" is listed first but has sortingOrder 5, so its "t" is drawn last. Within "low" a
    // parent comes before its children and a whole subtree before the next sibling, which gives p,
    // c, q.
    ASSERT_TRUE(engine.scenes().loadFromText("two", R"({"objects":[
      {"name":"top","components":[{"type":"Canvas","fields":{"sortingOrder":5}}],
       "children":[{"name":"t","components":[{"type":"Image"}]}]},
      {"name":"low","components":[{"type":"Canvas"}],
       "children":[{"name":"p","components":[{"type":"Image"}],
                    "children":[{"name":"c","components":[{"type":"Image"}]}]},
                   {"name":"q","components":[{"type":"Image"}]}]}]})"));
    std::vector<std::string> names;
    for (Graphic* g : engine.system<UISystem>()->graphicsInDrawOrder())
        names.push_back(g->gameObject()->name());
    EXPECT_EQ(names, (std::vector<std::string>{"p", "c", "q", "t"}));
}

TEST_F(UITest, ToggleFlipsAndTellsItsState) {
    // Of the two bound calls the first has no "arg" and receives the new state, while the second
    // keeps its fixed text. One flip to on therefore logs "on" and then "fixed".
    ASSERT_TRUE(engine.scenes().loadFromText("toggles", R"({"objects":[
      {"name":"log","components":[{"type":"ClickLog"}]},
      {"name":"UICanvas","components":[{"type":"Canvas"}],"children":[
        {"name":"ToggleMusic","components":[{"type":"RectTransform"},{"type":"Image"},
          {"type":"Toggle","fields":{"isOn":false,"graphic":{"ref":"UICanvas/ToggleMusic/check"},
            "onValueChanged":[{"target":{"ref":"log"},"op":"flag"},
                              {"target":{"ref":"log"},"op":"hit","arg":"fixed"}]}}],
         "children":[{"name":"check","components":[{"type":"Image"}]}]}]}]})"));
    engine.frame();
    auto* t = get<Toggle>("UICanvas/ToggleMusic");
    ASSERT_NE(t, nullptr);
    Image* check = get<Image>("UICanvas/ToggleMusic/check");
    EXPECT_FALSE(check->enabled());
    std::string sender;
    // The sender is read inside the listener because it is set only while the toggle is notifying;
    // after the tap it is null again, as checked below.
    t->addListener([&](bool) { sender = Toggle::sender(engine.world())->gameObject()->name(); });

    tap(at(0, 0));
    EXPECT_TRUE(t->isOn());
    EXPECT_TRUE(check->enabled());
    EXPECT_EQ(clicks, (std::vector<std::string>{"on", "fixed"}));
    EXPECT_EQ(sender, "ToggleMusic");
    EXPECT_EQ(Toggle::sender(engine.world()), nullptr);

    clicks.clear();
    // The first call turns the toggle off silently. The second then asks for the state it already
    // has, which is no change and so notifies nobody.
    t->setIsOnWithoutNotify(false);
    t->setIsOn(false);
    EXPECT_TRUE(clicks.empty());
    tap(at(0, 0));
    EXPECT_EQ(clicks, (std::vector<std::string>{"on", "fixed"}));
}

TEST_F(UITest, ScrollDragMovesContentAndCancelsTheClick) {
    // The content is 800 tall and centred at y -300, so it spans -700 to 100 and its top meets the
    // top of the 200 tall view. The row sits 300 above the content's centre, which puts it at y 0,
    // under the tap.
    ASSERT_TRUE(engine.scenes().loadFromText("scroll", R"({"objects":[
      {"name":"log","components":[{"type":"ClickLog"}]},
      {"name":"UICanvas","components":[{"type":"Canvas"}],"children":[
        {"name":"view","components":[{"type":"RectTransform","fields":{"sizeDelta":[200,200]}},
           {"type":"Image"},
           {"type":"ScrollRect","fields":{"content":{"ref":"UICanvas/view/content"},
                                          "horizontal":false}}],
         "children":[{"name":"content","transform":{"position":[0,-300]},
            "components":[{"type":"RectTransform","fields":{"sizeDelta":[200,800]}}],
            "children":[{"name":"row","transform":{"position":[0,300]},
               "components":[{"type":"RectTransform","fields":{"sizeDelta":[200,50]}},
                 {"type":"Image"},
                 {"type":"Button","fields":{"onClick":[{"target":{"ref":"log"},"op":"hit","arg":"row"}]}}]}]}]}]}]})"));
    engine.frame();
    auto* content = get<RectTransform>("UICanvas/view/content");
    tap(at(0, 0));
    EXPECT_EQ(clicks, std::vector<std::string>{"row"});

    clicks.clear();
    drag(at(0, 0), at(30, 50));
    EXPECT_TRUE(clicks.empty()) << "a drag is not a click";
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0) << "not scrollable sideways";
    // Starting at -300, a drag 50 upwards gives -250; on a canvas of scale 1 the content follows
    // the pointer one to one.
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, -250);

    drag(at(0, 0), at(0, 2000));
    // The content's bottom is its y minus 400 and the view's bottom is -100, so movement ends at y
    // 300 however far the pointer goes.
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 300) << "stops where the content's bottom "
                                                           "meets the viewport's";
    tap(at(0, 0));
    EXPECT_TRUE(clicks.empty()) << "the row is scrolled out of the viewport";
}

TEST_F(UITest, InputFieldShowsItsTextWithinTheLimit) {
    GameObject* go = engine.createObject("field", &engine.find("UICanvas")->transform());
    auto* label = go->addComponent<Text>();
    auto* field = go->addComponent<InputField>();
    field->textComponent = label;
    field->characterLimit = 3;
    // The limit counts characters, not bytes: the accented letter takes two bytes in UTF-8, so
    // three characters are kept in four bytes. Cutting at three bytes would give a different text.
    field->setText("h\xC3\xA9llo");
    EXPECT_EQ(field->text(), "h\xC3\xA9l");
    EXPECT_EQ(label->text, "h\xC3\xA9l");
}

// A tap focuses the field; then the typed text, backspaces included, edits it within the limit,
// and a press elsewhere ends the typing.
TEST_F(UITest, AFocusedInputFieldTakesTypedText) {
    GameObject* go = engine.createObject("field", &engine.find("UICanvas")->transform());
    go->transform().setLocalPosition({0, -250, 0});
    // The field covers y -270 to -230, below Label, which ends at -200, so the taps at (0, -250)
    // meet the field's own Image.
    go->addComponent<RectTransform>()->sizeDelta = {300, 40};
    go->addComponent<Image>();
    auto* field = go->addComponent<InputField>();
    field->textComponent = engine.createObject("label", &go->transform())->addComponent<Text>();
    field->characterLimit = 5;
    Input* input = engine.system<Input>();
    auto type = [&](const std::string& text) {
        input->push(InputEvent::typed(text));
        engine.frame();
    };
    type("ignored");
    EXPECT_EQ(field->text(), "") << "not focused";
    EXPECT_FALSE(input->textWanted());

    tap(at(0, -250));
    ASSERT_TRUE(field->isFocused());
    EXPECT_TRUE(input->textWanted());
    // The cases run in order on the same field, each starting from the text the previous one left.
    // From "h", the input "ab\bcd" goes through "ha", "hab", "ha" and "hac" to "hacd"; of "xyz"
    // only the x then still fits.
    struct Case {
        std::string typed, text;
    } cases[] = {
        {"h\xC3\xA9", "h\xC3\xA9"},  // two characters, three bytes
        {"\b", "h"},                 // a backspace takes the whole last character
        {"ab\bcd", "hacd"},          // in order within one frame
        {"\t\x7f", "hacd"},          // control characters are no text
        {"xyz", "hacdx"},            // up to the limit of five characters
        {"\b\b\b\b\b\b", ""},        // more backspaces than text
    };
    for (const Case& c : cases) {
        type(c.typed);
        EXPECT_EQ(field->text(), c.text) << c.typed;
        EXPECT_EQ(field->textComponent->text, c.text);
    }
    tap(at(0, 300));  // nothing there: the typing ends
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(input->textWanted());
    type("late");
    EXPECT_EQ(field->text(), "");

    tap(at(0, -250));
    EXPECT_TRUE(input->textWanted());
    go->setActive(false);  // a hidden field lets go of the keyboard
    EXPECT_FALSE(input->textWanted());
}

TEST(UIImage, FillAmountIsClamped) {
    Engine engine;
    GameObject* go = engine.createObject("bar");
    auto* img = go->addComponent<Image>();
    // NaN is listed because its comparisons are false, so a clamp made of plain comparisons could
    // let it through; it has to come out as 0. Infinity simply meets the upper bound.
    struct Case {
        float in, out;
    } cases[] = {{-0.5f, 0}, {0, 0}, {0.3f, 0.3f}, {1, 1}, {1.7f, 1}, {NAN, 0}, {INFINITY, 1}};
    for (auto c : cases) {
        img->setFillAmount(c.in);
        EXPECT_FLOAT_EQ(img->fillAmount(), c.out) << c.in;
    }
    engine.world().log().startCapture();
    // The same limit has to hold for a value read from a scene, where 3 becomes 1 without the test
    // calling setFillAmount().
    ASSERT_TRUE(engine.scenes().loadFromText("bar", R"({"objects":[{"name":"bar",
      "components":[{"type":"Image","fields":{"type":"Filled","fillMethod":"Horizontal",
                                                "fillAmount":3}}]}]})"));
    engine.world().log().stopCapture();
    auto* loaded = engine.find("bar")->getComponent<Image>();
    EXPECT_FLOAT_EQ(loaded->fillAmount(), 1);
    EXPECT_EQ(loaded->type, ImageType::Filled);
    EXPECT_EQ(loaded->fillMethod, FillMethod::Horizontal);
}

struct ScaleCase {
    int w, h;
    float match;
    float factor;
};

TEST(UICanvas, ScalesWithTheScreen) {
    // The reference size is 1280 by 720. At 640 by 720 the width ratio is 0.5 and the height ratio
    // 1; match 0 takes the width, match 1 the height, and 0.5 their geometric mean, the root of
    // 0.5 or 0.7071, not the average 0.75. A screen of size zero falls back to 1.
    const ScaleCase cases[] = {{1280, 720, 0.5f, 1},          {2560, 1440, 0.5f, 2},
                               {640, 720, 0, 0.5f},           {640, 720, 1, 1},
                               {640, 720, 0.5f, 0.70710677f}, {0, 0, 0.5f, 1}};
    for (const auto& c : cases) {
        Engine engine(EngineConfig{.width = c.w, .height = c.h});
        auto* canvas = engine.createObject("c")->addComponent<Canvas>();
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.factor, 1e-5) << c.w << "x" << c.h << " " << c.match;
    }
}

TEST(UIRectTransform, PlacesRectanglesFromAnchorsPivotAndScale) {
    Engine engine(EngineConfig{.width = 2560, .height = 1440});  // canvas 1280x720, scale 2
    GameObject* root = engine.createObject("UICanvas");
    root->addComponent<Canvas>();
    auto make = [&](const char* name, GameObject* parent) {
        GameObject* go = engine.createObject(name, &parent->transform());
        return go->addComponent<RectTransform>();
    };
    RectTransform* stretch = make("stretch", root);
    stretch->anchorMin = {0, 0};
    stretch->anchorMax = {1, 1};
    stretch->sizeDelta = {-20, -20};
    // With the anchors on opposite corners sizeDelta is added to the parent's size: 1280 - 20 is
    // 1260 and 720 - 20 is 700. The centred pivot splits the 20 evenly, leaving 10 on each side.
    // The screen rectangle is this one times 2.
    EXPECT_EQ(stretch->canvasRect(), Rect(10, 10, 1260, 700));
    EXPECT_EQ(stretch->screenRect(), Rect(20, 20, 2520, 1400));

    RectTransform* corner = make("corner", stretch->gameObject());
    corner->anchorMin = corner->anchorMax = corner->pivot = {0, 0};
    corner->sizeDelta = {10, 10};
    corner->setAnchoredPosition({5, 5});
    // Anchor and pivot are both at the bottom left, so the offset (5, 5) counts from the corner of
    // the parent's rectangle at (10, 10).
    EXPECT_EQ(corner->canvasRect(), Rect(15, 15, 10, 10));

    RectTransform* scaled = make("scaled", root);
    scaled->transform().setLocalScale({2, 2, 1});
    RectTransform* child = make("child", scaled->gameObject());
    child->sizeDelta = {10, 10};
    child->setAnchoredPosition({10, 0});
    // The parent's scale of 2 doubles both offset and size: the centre is at 640 + 20 = 660 and
    // the width is 20, so the left edge is at 650.
    EXPECT_EQ(child->canvasRect(), Rect(650, 350, 20, 20));

    child->setSize({30, 40});
    // size() and rect() are in the child's own units, before the parent's scale, and rect() is
    // measured from the pivot, hence the negative corner.
    EXPECT_EQ(child->size(), Vec2(30, 40));
    EXPECT_EQ(child->rect(), Rect(-15, -20, 30, 40));
}

}  // namespace
