/*
 * Tests the menu strip that fills its slots from the downloaded app list, or with bonuses when its
 * scene gives it a bonus table. The strip polls about once a second for a loaded list, then each
 * slot shows its icon and, after a random wait, its text. Tests therefore let the list arrive with
 * settle(), run time past the next poll, and settle again where icons are downloaded. Clicks are
 * checked through the link opener and the effects they leave in the world.
 */
#include "game/promo/main_menu_ads.hpp"

#include <gtest/gtest.h>

#include "engine/platform/app_info.hpp"
#include "engine/platform/random.hpp"
#include "engine/storage/player_prefs.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/text.hpp"
#include "game/promo/appaditem.hpp"
#include "game/promo/promo_fixture.hpp"

namespace game::test {
namespace {

// Four slots, each with an icon and a name.
std::string stripScene(const std::string& bonus) {
    // Every slot is written with a leading comma; the first is cut off by substr(1) when the slots
    // become the strip's children. The strip object keeps its own leading comma, because
    // loadLoaderScene appends it to a list of objects.
    std::string slots, refs;
    for (int i = 0; i < 4; ++i) {
        std::string n = "slot" + std::to_string(i);
        slots +=
            R"(,{"name":")" + n + R"(","components":[{"type":"RectTransform"},{"type":"Button"},
          {"type":"appaditem"},{"type":"Animation","fields":{"playAutomatically":false,"clip":"p",
            "clips":[{"name":"p","length":0.2,"curves":[]}]}}],"children":[
          {"name":"Image","components":[{"type":"RectTransform"},{"type":"RawImage","fields":{"color":[0.5,0.5,0.5,1]}}]},
          {"name":"Text","components":[{"type":"RectTransform"},{"type":"Text","fields":{"text":"-"}}]}]})";
        refs += std::string(i ? "," : "") + R"({"ref":"strip/)" + n + R"("})";
    }
    // The bonus text is pasted in right after listApp, inside the same fields object, so it has to
    // be empty or start with a comma.
    return R"(,{"name":"strip","components":[{"type":"MainMenuAds","fields":{"listApp":[)" + refs +
           "]" + bonus + "}}],\"children\":[" + slots.substr(1) + "]}";
}

class MainMenuAdsTest : public PromoTest {
  protected:
    void SetUp() override {
        PromoTest::SetUp();
        // The store link expected below has the Android form, so the platform is set before a
        // scene is loaded.
        e.world().service<engine::AppInfo>().setPlatformName("Android");
        server->serve("/red.png", test_support::pngBytes(8, 8, {1, 0, 0, 1}), "image/png");
        startServer();
        // Built after startServer(), since the icon addresses are those of the running server.
        // Three apps for four slots leave slot 3 without an entry.
        std::string doc = R"({"appsads":[)";
        for (int i = 0; i < 3; ++i)
            doc += std::string(i ? "," : "") + entry(i, "App " + std::to_string(i),
                                                     "com.maker.app" + std::to_string(i),
                                                     server->url("/red.png"), i);
        server->serve(kListPath, doc + "]}");
    }
    int effects() {
        int n = 0;
        // Matches by the start of the name, so a copy with an ending added to it counts too;
        // destroyed effects do not.
        for (const auto& go : e.objects())
            if (go->isAlive() && go->name().rfind("TouchMagic", 0) == 0) ++n;
        return n;
    }
    MainMenuAds* strip() { return e.find("strip")->getComponent<MainMenuAds>(); }
    engine::GameObject* slot(int i) { return strip()->listApp[i].get(); }
    engine::GameObject* part(int i, const char* name) {
        return slot(i)->transform().find(name)->gameObject();
    }
};

TEST_F(MainMenuAdsTest, FillsItsSlotsWithIconsAndNamesOnceTheListIsReady) {
    LoadListAds* l = loadLoaderScene(stripScene(""));
    settle();
    ASSERT_TRUE(l->isListLoaded());
    // Changed after the list has arrived but before the strip polls it, so slot 2 is filled with a
    // package name that cannot be valid. The list was shuffled, so this may be any of the three
    // apps; later checks read the list and not the document's order.
    l->Appdata()->listApp[2].setPackage("com.maker.x; rm -rf /");
    e.runSeconds(1.1);  // the next poll
    ASSERT_TRUE(strip()->loaded);
    // Filling the slots starts the icon downloads, which need frames of their own before the waits
    // for the names can be run through.
    settle();
    e.runSeconds(2.2);  // the random wait, then the name a second later
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto* raw = part(i, "Image")->getComponent<engine::RawImage>();
        ASSERT_TRUE(raw->texture());
        // The served picture is solid opaque red, so a single pixel shows that the texture is the
        // downloaded one.
        EXPECT_EQ(raw->texture()->getPixel32(1, 1), 0xFF0000FFu);
        EXPECT_EQ(slot(i)->getComponent<appaditem>()->getImg(), raw->texture());
        EXPECT_TRUE(part(i, "Text")->activeSelf());
        EXPECT_EQ(part(i, "Text")->getComponent<engine::Text>()->text,
                  l->Appdata()->listApp[i].Name());
    }
    EXPECT_EQ(part(3, "Text")->getComponent<engine::Text>()->text, "-")
        << "a slot past the list keeps its scene state";

    // Both slots are clicked and time runs past their 0.2 s clip before the links are read.
    // Exactly one link may be there, the one of slot 1.
    slot(1)->getComponent<engine::Button>()->invokeClick();
    slot(2)->getComponent<engine::Button>()->invokeClick();
    e.runSeconds(0.6);
    EXPECT_EQ(e.world().service<engine::LinkOpener>().opened(),
              std::vector<std::string>{"market://details?id=" + l->Appdata()->listApp[1].Package()})
        << "a bad package opens nothing";
}

TEST_F(MainMenuAdsTest, WaitsForAReadyList) {
    // A stale cache and a failing server: the list is there but not ready, so nothing fills.
    server->serve(kListPath, "{}", "application/json", 500);
    // The day before today makes the cache stale, and the 500 set above replaces the good list
    // from SetUp. The 2.5 s cover more than one poll, so the strip has had its chances to fill and
    // must have declined on the loaded flag, as the list itself exists.
    writeCache(AppDataCache::encode(listOf(kToday - 1, {1, 2})));
    LoadListAds* l = loadLoaderScene(stripScene(""));
    settle();
    e.runSeconds(2.5);
    EXPECT_TRUE(l->Appdata());
    EXPECT_FALSE(strip()->loaded);
    EXPECT_EQ(part(0, "Text")->getComponent<engine::Text>()->text, "-");
}

// The bonuses cover slot 3 as well, which has no app in the list, so they do not depend on an
// entry being there.
TEST_F(MainMenuAdsTest, TheFirstStripWithABonusTableIsAllBonusesClaimedOnce) {
    LoadListAds* l = loadLoaderScene(stripScene(
        R"(,"listBous":[{"name":"Coins","img":{"asset":"sprites/star_on"},"MinBonus":10,"MaxBonus":11}],"taked":{"asset":"sprites/heart"})"));
    settle();
    ASSERT_TRUE(l->isListLoaded());
    e.runSeconds(1.1);
    EXPECT_TRUE(strip()->isFullBonus);
    // The stored 1 records that the bonus strip has been shown; it is written when the strip
    // fills, before anything is claimed.
    EXPECT_EQ(e.world().prefs().getInt("friststartads"), 1);
    e.runSeconds(1.6);
    for (int i = 0; i < 4; ++i) {
        // The upper bound is exclusive: from 10 up to but not including 11 leaves 10 as the one
        // possible amount, which makes the random text predictable.
        EXPECT_EQ(part(i, "Text")->getComponent<engine::Text>()->text, "X10 Coins");
        EXPECT_TRUE(part(i, "Text")->activeSelf());
    }
    auto* button = slot(0)->getComponent<engine::Button>();
    button->invokeClick();
    button->invokeClick();  // the claim dropped the action: nothing more
    e.runSeconds(0.6);
    EXPECT_TRUE(e.world().service<engine::LinkOpener>().opened().empty())
        << "a bonus opens no store page";
    // The picture set in the scene as taked replaces the bonus icon on the claimed slot; the two
    // are compared by name.
    EXPECT_EQ(part(0, "Image")->getComponent<engine::RawImage>()->texture()->name(),
              strip()->taked->name());
    EXPECT_EQ(effects(), 1);
    EXPECT_EQ(e.world().prefs().getInt("friststartads"), 1) << "claiming stores nothing";
}

// Prefs are as untouched as in the bonus test, so the missing table alone is what makes the strip
// show apps. Slot i takes entry i of the shuffled list, and the slot past its end gets no app.
TEST_F(MainMenuAdsTest, WithoutABonusTableEverySlotWithAnEntryIsAnApp) {
    LoadListAds* l = loadLoaderScene(stripScene(""));
    settle();
    ASSERT_TRUE(l->isListLoaded());
    e.runSeconds(1.1);
    ASSERT_TRUE(strip()->loaded);
    EXPECT_FALSE(strip()->isFullBonus);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(slot(i)->getComponent<appaditem>()->getApp());
        EXPECT_EQ(*slot(i)->getComponent<appaditem>()->getApp(), l->Appdata()->listApp[i]);
    }
    EXPECT_FALSE(slot(3)->getComponent<appaditem>()->getApp());
}

TEST_F(MainMenuAdsTest, EnabledAgainTheStripShowsItsSlotsAgain) {
    loadLoaderScene(stripScene(""));
    settle();
    e.runSeconds(1.1);
    ASSERT_TRUE(strip()->loaded);
    settle();
    e.runSeconds(2.2);
    ASSERT_TRUE(part(0, "Text")->activeSelf());
    engine::GameObject* stripObject = e.find("strip");
    stripObject->setActive(false);
    e.frame();
    stripObject->setActive(true);
    // Checked before another frame runs, so the slots must be reset during the activation itself:
    // the icon object is visible at once and the text is hidden.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(part(i, "Image")->activeSelf());
        EXPECT_FALSE(part(i, "Text")->activeSelf()) << "hidden until the icon is fetched again";
    }
    // No time for a poll is needed this time, as the strip is already loaded; just the new icon
    // fetch and the wait for the names have to pass.
    settle();
    e.runSeconds(2.2);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(part(i, "Text")->activeSelf()) << i;
}

}  // namespace
}  // namespace game::test
