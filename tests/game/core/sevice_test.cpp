/*
 * Checks Sevice: the store and developer links for each platform, the buttons that open them, the
 * force of a collision and the app's version. The link functions get the platform as text, so
 * every platform can be tested on one machine. The buttons take it from the world's AppInfo
 * service instead, and LinkOpener keeps a list of what was opened for the test to read.
 */
#include "game/core/sevice.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/app_info.hpp"
#include "engine/platform/link_opener.hpp"
#include "game/core/game_test_fixture.hpp"

namespace game::test {
namespace {

using SeviceTest = GameTest;

struct LinkCase {
    const char* platform;
    // With no package given, the link leads to the app's own page.
    std::optional<std::string> package;
    // Chooses between a link for the store's app, such as "market:", and the https page of the
    // same entry.
    bool native;
    std::string link;
};

TEST_F(SeviceTest, AppLinksFollowThePlatform) {
    const auto& app = e.world().service<engine::AppInfo>();
    // Read from the service and not written out, so the expected links follow the configured id.
    const std::string own = app.packageId();
    // Only the Android links contain the package name. On the iPhone the number in appIdIphone
    // identifies the app, even when another package is given.
    const LinkCase cases[] = {
        {"Android", std::nullopt, true, "market://details?id=" + own},
        {"Android", "", true, "market://details?id=" + own},
        {"Android", "com.maker.other_game", true, "market://details?id=com.maker.other_game"},
        {"Android", "com.maker.other_game", false,
         "https://play.google.com/store/apps/details?id=com.maker.other_game"},
        {"IPhonePlayer", "com.maker.other_game", true,
         "itms-apps://itunes.apple.com/app/id" + Sevice::appIdIphone},
        {"IPhonePlayer", std::nullopt, false,
         "https://itunes.apple.com/app/id" + Sevice::appIdIphone},
        {"Linux", std::nullopt, true, "https://www.kelvarin.example/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Sevice::GetAppLink(app, c.platform, c.package, c.native), c.link)
            << c.platform << " " << c.package.value_or("(absent)") << " " << c.native;
}

TEST_F(SeviceTest, AHostilePackageNameGivesNoLink) {
    // A package name must be at least two parts joined by single dots, the first not starting with
    // a digit. So "nodots", "com..x" and "1com.x" fail, as do names with spaces, quotes, slashes
    // or line breaks, while the underscore in "com.maker.other_game" is accepted.
    const char* hostile[] = {
        "com.x&id=evil", "com.x\" --new-window", "com.x;rm -rf ~", "../../etc/passwd", "com..x",
        "nodots",        "com.x\nhttp://a",      "1com.x"};
    for (const char* p : hostile)
        for (const char* platform : {"Android", "IPhonePlayer", "Linux"})
            EXPECT_EQ(Sevice::GetAppLink(e.world().service<engine::AppInfo>(), platform,
                                         std::string(p), true),
                      "")
                << platform << " " << p;
}

TEST_F(SeviceTest, DeveloperLinks) {
    EXPECT_EQ(Sevice::GetDevLink("Android"),
              "https://play.google.com/store/apps/developer?id=Kelvarin");
    EXPECT_NE(Sevice::GetDevLink("IPhonePlayer").find("developer"), std::string::npos);
    EXPECT_EQ(Sevice::GetDevLink("Linux"), "https://www.kelvarin.example/games");
}

TEST_F(SeviceTest, ButtonsOpenTheLinks) {
    // Set before the clicks, because the buttons ask for the platform when they build their links.
    e.world().service<engine::AppInfo>().setPlatformName("Android");
    auto* s = e.createObject("svc")->addComponent<Sevice>();
    s->RateIt();
    s->MoreGameClick();
    // Stops the test here if a link is missing, since the lines below index the list.
    ASSERT_EQ(e.world().service<engine::LinkOpener>().opened().size(), 2u);
    EXPECT_EQ(e.world().service<engine::LinkOpener>().opened()[0],
              "market://details?id=" + e.world().service<engine::AppInfo>().packageId());
    EXPECT_EQ(e.world().service<engine::LinkOpener>().opened()[1],
              "https://play.google.com/store/apps/developer?id=Kelvarin");
}

TEST_F(SeviceTest, ImpactForceSumsTheNormalImpulses) {
    engine::Collision2D c;
    EXPECT_FLOAT_EQ(Sevice::ImpactForce(c), 0);
    // 1.25 + 2.0 = 3.25. A collision without contacts, as above, sums to 0.
    c.contacts.resize(2);
    c.contacts[0].normalImpulse = 1.25f;
    c.contacts[1].normalImpulse = 2.0f;
    EXPECT_FLOAT_EQ(Sevice::ImpactForce(c), 3.25f);
}

TEST_F(SeviceTest, VersionName) {
    e.world().service<engine::AppInfo>().setVersion("2.3.1");
    EXPECT_EQ(Sevice::getVetsionName(e.world()), "2.3.1");
}

}  // namespace
}  // namespace game::test
