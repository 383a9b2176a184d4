/*
 * Tests the popup that shows other apps, and the list and icon helpers shared with other views,
 * against a test server. The order matters: the server starts, the loader scene is loaded and
 * settles, then a list is handed over through setAppdata, and only then is the popup opened. The
 * popup builds its grid once from the list it finds, while icons arrive later by coroutine, so
 * layout is checked before pictures.
 */
#include "game/promo/dialog_apps.hpp"

#include <gtest/gtest.h>

#include "engine/platform/app_info.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/promo/promo_fixture.hpp"
#include "game/promo/promo_views.hpp"

namespace game::test {
namespace {

class DialogAppsTest : public PromoTest {
  protected:
    void SetUp() override {
        PromoTest::SetUp();
        e.world().service<engine::AppInfo>().setPlatformName("Android");
        server->serve("/red.png", test_support::pngBytes(8, 8, {1, 0, 0, 1}), "image/png");
        server->serve("/green.png", test_support::pngBytes(8, 8, {0, 1, 0, 1}), "image/png");
        // Answers as a proper image, but with a body that cannot be decoded. "/missing.png" is not
        // served at all, so the two kinds of icon failure are tested apart.
        server->serve("/broken.png", "not a picture", "image/png");
        startServer();
        loader = loadLoaderScene();
        settle();  // the loader has started (and found no list) before the tests give it one
    }
    // A list with n entries whose icons alternate red, green, failing and broken.
    void giveList(int n) {
        // Builds a fresh record and replaces the loader's whole list with it. With n = 0 the
        // record exists but its list is empty, which is not the same as having no record.
        auto d = std::make_shared<AppData>();
        d->id = kToday;
        const char* icons[] = {"/red.png", "/green.png", "/missing.png", "/broken.png"};
        // i % 4 picks the icon: item 0 is red, 1 green, 2 missing, 3 broken, and 4 red again. The
        // tags in the name are there to show that labels do not interpret them.
        for (int i = 0; i < n; ++i)
            d->listApp.emplace_back(i, "<b>App</b> " + std::to_string(i),
                                    "com.maker.app" + std::to_string(i), server->url(icons[i % 4]),
                                    0);
        loader->setAppdata(d);
    }
    // Returns the first match, so a test that opens the popup again must first let the old one be
    // destroyed, as the loop over the cases without a list does.
    engine::GameObject* popup() {
        engine::Transform& c = e.find("UICanvas")->transform();
        for (int i = 0; i < c.childCount(); ++i)
            if (c.child(i)->gameObject()->getComponent<DialogApps>())
                return c.child(i)->gameObject();
        return nullptr;
    }
    // Reads the grid as nested children, one vector per row, so entry i of the list is at [i /
    // 5][i % 5]. An empty grid gives an empty result.
    std::vector<std::vector<engine::GameObject*>> rows(engine::GameObject* p) {
        std::vector<std::vector<engine::GameObject*>> out;
        engine::Transform* g = p->transform().find("board/grid");
        for (int r = 0; r < g->childCount(); ++r) {
            out.emplace_back();
            for (int i = 0; i < g->child(r)->childCount(); ++i)
                out.back().push_back(g->child(r)->child(i)->gameObject());
        }
        return out;
    }
    static engine::RawImage* icon(engine::GameObject* item) {
        return item->transform().find("Image")->gameObject()->getComponent<engine::RawImage>();
    }
    static engine::Text* label(engine::GameObject* item) {
        return item->transform().find("Text")->gameObject()->getComponent<engine::Text>();
    }
    LoadListAds* loader = nullptr;
};

TEST_F(DialogAppsTest, BuildsRowsOfFiveWithIconsFromTheServer) {
    giveList(12);
    DialogApps::show(e.world());
    engine::GameObject* p = popup();
    ASSERT_TRUE(p);
    e.frame();
    EXPECT_TRUE(p->getComponent<engine::Animation>()->isPlaying("ShowPopup_Zoom"));
    auto grid = rows(p);
    // Twelve entries fill two rows of five and leave two over for the third.
    ASSERT_EQ(grid.size(), 3u);
    EXPECT_EQ(grid[0].size(), 5u);
    EXPECT_EQ(grid[1].size(), 5u);
    EXPECT_EQ(grid[2].size(), 2u);
    EXPECT_EQ(label(grid[2][1])->text, "<b>App</b> 11") << "in list order";
    EXPECT_FALSE(label(grid[2][1])->richText) << "names from the server are plain text";
    EXPECT_LT(grid[0][0]->transform().localPosition().x, grid[0][1]->transform().localPosition().x);
    // The + 1 tolerates small differences in height within a row: the second item must not lie a
    // unit or more above the first. Rows are compared by the position of the row objects
    // themselves.
    EXPECT_GT(grid[0][0]->transform().localPosition().y + 1,
              grid[0][1]->transform().localPosition().y);
    EXPECT_GT(grid[0][0]->transform().parent()->localPosition().y,
              grid[1][0]->transform().parent()->localPosition().y);

    settle();
    e.runSeconds(1.1);  // the random wait of up to a second
    // The tint an icon has from the template. It stays until a picture is set, and then turns
    // white so that the picture keeps its own colours.
    engine::Color grey{0.55f, 0.55f, 0.55f, 1};
    for (int i = 0; i < 12; ++i) {
        // Item 7, for example, is in row 1, column 2, and 7 % 4 = 3 gives it the broken icon.
        engine::RawImage* img = icon(grid[i / 5][i % 5]);
        switch (i % 4) {
            case 0:
            case 1:
                ASSERT_TRUE(img->texture()) << i;
                // The pixel is packed as red, green, blue, alpha from the highest byte down, so
                // opaque red reads 0xFF0000FF.
                EXPECT_EQ(img->texture()->getPixel32(2, 2), i % 4 == 0 ? 0xFF0000FFu : 0x00FF00FFu);
                EXPECT_EQ(img->color, engine::Color::white());
                break;
            default:  // a failed download or a body that is no image keeps the template's look
                EXPECT_FALSE(img->texture()) << i;
                EXPECT_EQ(img->color, grey);
        }
    }
    EXPECT_TRUE(e.world().log().contains("HTTP 404"));
    EXPECT_TRUE(e.world().log().contains("is not a usable image"));
}

TEST_F(DialogAppsTest, ATouchOpensTheStorePageOfAWellFormedPackageOnly) {
    giveList(2);
    // Spaces, a semicolon and a slash do not belong in a package name. The item is still shown and
    // can be touched, but its touch must open nothing.
    loader->Appdata()->listApp[1].setPackage("com.maker.x; rm -rf /");
    DialogApps::show(e.world());
    engine::GameObject* p = popup();
    e.frame();
    auto grid = rows(p);
    grid[0][0]->getComponent<engine::Button>()->invokeClick();
    // Touches are not merged: each one opens its own link after its own wait, so the same address
    // is expected twice.
    grid[0][0]->getComponent<engine::Button>()->invokeClick();
    grid[0][1]->getComponent<engine::Button>()->invokeClick();
    e.runSeconds(0.4);
    EXPECT_TRUE(e.world().service<engine::LinkOpener>().opened().empty())
        << "the link opens 0.5 s after the touch";
    e.runSeconds(0.2);
    EXPECT_EQ(e.world().service<engine::LinkOpener>().opened(),
              (std::vector<std::string>{"market://details?id=com.maker.app0",
                                        "market://details?id=com.maker.app0"}));
    EXPECT_TRUE(p) << "touching an item does not close the popup";
}

TEST_F(DialogAppsTest, WithoutAListItSaysSoAndClosesAnyway) {
    struct Case {
        std::string what;
        int entries;  // -1: no record
        // Tells whether the opening clip plays: it does for an empty list, but not when there is
        // no record.
        bool clip;
    } cases[] = {{"no record yet", -1, false}, {"an empty list", 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the three entries that the previous round handed over while its popup was open.
        loader->setAppdata(nullptr);
        if (c.entries >= 0) giveList(c.entries);
        DialogApps::show(e.world());
        engine::Ref<engine::GameObject> p = popup();
        e.frame();
        EXPECT_EQ(p->getComponent<engine::Animation>()->isPlaying("ShowPopup_Zoom"), c.clip);
        EXPECT_TRUE(rows(p.get()).empty());
        // The board says there is nothing to show, in the game's words.
        engine::Transform* note = p->transform().find("board/empty");
        ASSERT_NE(note, nullptr);
        EXPECT_TRUE(note->gameObject()->activeSelf());
        EXPECT_EQ(note->gameObject()->getComponent<engine::Text>()->text,
                  "No other games to show yet.");
        // A list that arrives while the popup is open must not fill the grid; it is used only by a
        // popup opened afterwards.
        giveList(3);
        e.runFrames(3);
        EXPECT_TRUE(rows(p.get()).empty()) << "the grid does not follow the list later";
        p->getComponent<DialogApps>()->hide();
        // The popup goes half a second after hide: it is still there at 0.45 s and gone at 0.55 s.
        // The next round needs it gone, because popup() would otherwise find this one.
        e.runSeconds(0.45);
        EXPECT_TRUE(p);
        e.runSeconds(0.1);
        EXPECT_FALSE(p);
    }
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

class PromoViewsTest : public PromoTest {};

TEST_F(PromoViewsTest, TheSharedListAndIconsForOtherViews) {
    EXPECT_EQ(PromoViews::sharedList(e.world()), nullptr) << "no loader";
    server->serve("/red.png", test_support::pngBytes(4, 4, {1, 0, 0, 1}), "image/png");
    startServer();
    // The added objects begin with a comma because they continue the object list of the loader
    // scene. The images start grey, so white can only come from a picture that was loaded.
    LoadListAds* l = loadLoaderScene(R"(,{"name":"tile","components":[{"type":"RectTransform"},
        {"type":"RawImage","fields":{"color":[0.5,0.5,0.5,1]}}]},
      {"name":"tile2","components":[{"type":"RectTransform"},
        {"type":"RawImage","fields":{"color":[0.5,0.5,0.5,1]}}]})");
    settle();
    EXPECT_EQ(PromoViews::sharedList(e.world()), nullptr) << "no list yet";
    l->setAppdata(std::make_shared<AppData>(listOf(kToday, {3, 1, 2})));
    // Points into the loader's own record and is not a copy, so reordering through it changes what
    // Appdata() returns. It is null both without a loader and without a list.
    std::vector<App>* list = PromoViews::sharedList(e.world());
    ASSERT_TRUE(list);
    // The comparison with > puts the highest priority first, and a stable sort leaves entries of
    // equal priority in their list order.
    std::stable_sort(list->begin(), list->end(),
                     [](const App& a, const App& b) { return a.Priority() > b.Priority(); });
    EXPECT_EQ(l->Appdata()->listApp.front().Id(), 3) << "a sort is seen by every later reader";

    auto* raw = e.find("tile")->getComponent<engine::RawImage>();
    auto* bad = e.find("tile2")->getComponent<engine::RawImage>();
    // Each image runs the coroutine that fills it. The second address is not served, so that image
    // keeps no texture and the failure appears only in the log.
    raw->startCoroutine(PromoViews::showIcon(raw, server->url("/red.png")));
    bad->startCoroutine(PromoViews::showIcon(bad, server->url("/nothing.png")));
    settle();
    ASSERT_TRUE(raw->texture());
    EXPECT_EQ(raw->texture()->getPixel32(0, 0), 0xFF0000FFu);
    EXPECT_EQ(raw->color, engine::Color::white());
    EXPECT_FALSE(bad->texture());
    EXPECT_TRUE(e.world().log().contains("HTTP 404"));
}

}  // namespace
}  // namespace game::test
