/*
 * Checks the components that put localized texts into Text widgets. TextLocalizer follows each
 * language change for as long as it lives, and LanguageChanger sets its text when it starts. SetUp
 * loads a scene whose Localization has no languages yet; useLanguages adds them later, so the
 * tests can see the texts before and after. A change runs from SetLanguage through onLocalize to
 * the localizers.
 */
#include "game/core/text_localizer.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/text.hpp"
#include "game/core/language_changer.hpp"
#include "game/core/localization.hpp"
#include "game_test_fixture.hpp"

namespace game::test {
namespace {

class TextLocalizerTest : public GameTest {
  protected:
    void SetUp() override {
        // Has to come first: it makes the data folder and starts the log capture that the
        // fixture's other functions build on.
        GameTest::SetUp();
        load("menu", R"({"objects":[
            {"name":"lang","components":[{"type":"Localization"}]},
            {"name":"title","components":[{"type":"Text","fields":{"text":"?"}},
                {"type":"TextLocalizer","fields":{"key":"gamePause"}}]},
            {"name":"blank","components":[{"type":"Text","fields":{"text":"?"}},
                {"type":"TextLocalizer"}]},
            {"name":"bare","components":[{"type":"TextLocalizer","fields":{"key":"gamePause"}}]},
            {"name":"caption","components":[{"type":"Text","fields":{"text":"?"}},
                {"type":"LanguageChanger","fields":{"id":"exit"}}]}]})");
        loc = Localization::Instance(e.world());
        ASSERT_NE(loc, nullptr);
    }
    // Only for objects that have a Text; a wrong name or a missing widget would dereference null.
    std::string textOf(const std::string& name) {
        return e.find(name)->getComponent<engine::Text>()->text;
    }
    void useLanguages() {
        loc->languages = {std::make_shared<TextAsset>("English", "gamePause = Paused\nexit = Exit"),
                          std::make_shared<TextAsset>("German", "gamePause = Pause")};
        // The localizers have already asked for texts while the list was empty, so the tables must
        // be built again from the new assets.
        loc->Generate();
    }
    Localization* loc = nullptr;
};

TEST_F(TextLocalizerTest, FollowsEveryLanguageChange) {
    EXPECT_EQ(textOf("title"), "gamePause");  // no languages yet: the key itself
    useLanguages();
    loc->SetLanguage(1);
    EXPECT_EQ(textOf("title"), "Pause");
    loc->SetLanguage(0);
    EXPECT_EQ(textOf("title"), "Paused");

    e.destroy(e.find("title"));
    loc->SetLanguage(1);  // the destroyed localizer unsubscribed
    // No frame has run since the destroy, so unsubscribing happens at once. The empty list also
    // shows that "blank" and "bare" left no listener behind.
    EXPECT_TRUE(loc->onLocalize.empty());
}

TEST_F(TextLocalizerTest, WithoutAKeyOrAWidgetItRemovesItself) {
    EXPECT_EQ(textOf("blank"), "");  // shown once, as the empty key's text
    // Only the component goes; the object and its Text stay.
    EXPECT_EQ(e.find("blank")->getComponent<TextLocalizer>(), nullptr);
    EXPECT_EQ(e.find("bare")->getComponent<TextLocalizer>(), nullptr);
}

TEST_F(TextLocalizerTest, TheLanguageChangerSetsItsTextWhenItStarts) {
    useLanguages();
    // Loading alone does not set this text, so languages added before the first frame are still in
    // time.
    EXPECT_EQ(textOf("caption"), "?");
    e.frame();
    EXPECT_EQ(textOf("caption"), "Exit");
}

}  // namespace
}  // namespace game::test
