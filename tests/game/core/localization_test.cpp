/*
 * Checks localized texts from the raw "key = value" lines to the string that is shown. Parsing is
 * tested alone; the other tests build a Localization with a small English and German table, or
 * take one from the content folder or from scene data. A lookup goes through the world's one
 * instance, selects the first language if none is selected yet, and falls back to the key when the
 * table lacks it. Selecting a language raises onLocalize, which tells the listeners to fetch their
 * texts again.
 */
#include "game/core/localization.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/debug_log.hpp"
#include "game_test_fixture.hpp"

namespace game::test {
namespace {

TEST(LocalizationParse, LinesBecomeTrimmedKeysAndValues) {
    struct Case {
        const char* text;
        Localization::Table expected;
    };
    // Only the first "=" splits a line, so "a = b = c" has the value "b = c". The literal "\\n" is
    // a backslash and an n, which parse turns into a line break, while a backslash before t or at
    // the end stays as typed. Lines without "=" give no entry, and for a repeated key the first
    // line wins.
    const Case cases[] = {
        {"  gameWin \t=  You win  ", {{"gameWin", "You win"}}},
        {"a = b = c", {{"a", "b = c"}}},
        {"a=x\\ny", {{"a", "x\ny"}}},
        {"a=x\\ty\\", {{"a", "x\\ty\\"}}},
        {"no equals here\n\n# comment\nk=v", {{"k", "v"}}},
        {"k=v\r\nk2 = v2\r\n", {{"k", "v"}, {"k2", "v2"}}},
        {"=empty key\nempty=", {{"", "empty key"}, {"empty", ""}}},
        {"k=first\nk=second", {{"k", "first"}}},
        {"", {}},
    };
    engine::DebugLog log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Localization::parse(log, c.text), c.expected);
    }
}

class LocalizationTest : public GameTest {
  protected:
    // The German table has no "exit", so a lookup of it in German shows the fallback. No language
    // is selected yet when this returns.
    Localization* make(const std::string& name) {
        auto* loc = e.createObject(name)->addComponent<Localization>();
        loc->languages = {std::make_shared<TextAsset>("English", "btnRetry = Retry\nexit=Exit"),
                          std::make_shared<TextAsset>("German", "btnRetry = Nochmal")};
        return loc;
    }
};

TEST_F(LocalizationTest, GetStringSelectsTheFirstLanguageAndFallsBackToTheKey) {
    Localization* loc = make("lang");
    int raised = 0;
    loc->onLocalize.add(loc, [&] { ++raised; });
    EXPECT_EQ(Localization::Get(e.world(), "btnRetry"), "Retry");
    // The first lookup selected language 0 by itself, and that selection raised the event.
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(loc->GetString("missing key"), "missing key");

    loc->SetLanguage(1);
    EXPECT_EQ(loc->GetString("btnRetry"), "Nochmal");
    // A key missing in German gives the key "exit", not the English text "Exit".
    EXPECT_EQ(loc->GetString("exit"), "exit");
    EXPECT_EQ(raised, 2);

    // Only 0 and 1 are valid here. An index outside the list is ignored: the language stays and no
    // event is raised.
    loc->SetLanguage(5);
    loc->SetLanguage(-1);
    EXPECT_EQ(loc->GetString("btnRetry"), "Nochmal");
    EXPECT_EQ(raised, 2);
}

TEST_F(LocalizationTest, ListenersOfGoneComponentsAreSkippedAndCanUnsubscribe) {
    Localization* loc = make("lang");
    auto* other = e.createObject("listener")->addComponent<Localization>();  // removes itself
    int a = 0, b = 0;
    loc->onLocalize.add(loc, [&] { ++a; });
    loc->onLocalize.add(other, [&] { ++b; });
    loc->SetLanguage(0);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    loc->onLocalize.remove(loc);
    loc->SetLanguage(0);
    EXPECT_EQ(a, 1);
}

TEST_F(LocalizationTest, ASecondInstanceRemovesItsOwnObject) {
    Localization* first = make("lang");
    engine::GameObject* second = e.createObject("lang2");
    second->addComponent<Localization>();
    // The whole object goes, not just the surplus component, so nothing else should be put on an
    // object that may carry a second Localization.
    EXPECT_FALSE(second->isAlive());
    EXPECT_EQ(Localization::Instance(e.world()), first);
    EXPECT_TRUE(Localization::IsInstance(e.world()));
}

TEST_F(LocalizationTest, WithoutAnInstanceTheWarningIsLoggedAndNoTextGiven) {
    EXPECT_FALSE(Localization::IsInstance(e.world()));
    EXPECT_TRUE(e.world().log().captured().empty());  // asking IsInstance never searches
    EXPECT_EQ(Localization::Instance(e.world()), nullptr);
    // With no instance the result is empty, unlike a key missing from a table, which gives the
    // key.
    EXPECT_EQ(Localization::Get(e.world(), "btnRetry"), "");
    // Two warnings, one from Instance and one from Get, which looks for the instance again; the
    // failure is not remembered.
    EXPECT_EQ(e.world().log().captured(),
              (std::vector<std::string>{
                  "An instance of Localization is needed in the scene, but there is none.",
                  "An instance of Localization is needed in the scene, but there is none."}));
}

TEST_F(LocalizationTest, InstanceFindsAComponentNoLongerRegistered) {
    Localization* loc = make("lang");
    // Clears only the registration; the component lives on. Instance then finds it by searching
    // the world and registers it again, as the last check shows.
    Localization::instance(e.world()).reset();
    EXPECT_FALSE(Localization::IsInstance(e.world()));
    EXPECT_EQ(Localization::Instance(e.world()), loc);
    EXPECT_TRUE(Localization::IsInstance(e.world()));
}

TEST_F(LocalizationTest, LanguageAssetsLoadFromTheContentFolderOnly) {
    auto english = TextAsset::load(e.world(), "lang/English");
    ASSERT_NE(english, nullptr);
    // The asset's name is the last part of its path, without the folder.
    EXPECT_EQ(english->name, "English");
    EXPECT_EQ(Localization::parse(e.world().log(), english->text).at("btnResume"), "Resume");

    // An absolute path, a path that climbs out with ".." and an asset that does not exist are all
    // answered with null, so callers must check the result.
    for (const char* bad : {"../CMakeLists", "/etc/passwd", "lang/none", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(TextAsset::load(e.world(), bad), nullptr);
    }
}

TEST_F(LocalizationTest, SceneDataGivesTheLanguages) {
    load("menu", R"({"objects":[{"name":"lang","components":[{"type":"Localization",
        "fields":{"languages":[{"asset":"lang/English"}]}}]}]})");
    EXPECT_EQ(Localization::Get(e.world(), "gamePause"), "Paused");
}

}  // namespace
}  // namespace game::test
