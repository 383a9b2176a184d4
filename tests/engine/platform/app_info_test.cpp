/*
 * Tests the version, package id, platform and language that AppInfo reports, with their defaults
 * and setters. The language comes from the LANG variable unless code has set one, so the fixture
 * saves that variable before each test and puts it back afterwards.
 */
#include "engine/platform/app_info.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>

#include "engine/core/debug_log.hpp"

namespace engine {
namespace {

class AppInfoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The optional keeps an unset variable apart from an empty one, so tear-down can restore
        // either. The text is copied because later setenv calls may change what getenv returned.
        if (const char* lang = std::getenv("LANG")) lang_ = lang;
    }
    void TearDown() override {
        if (lang_)
            ::setenv("LANG", lang_->c_str(), 1);
        else
            ::unsetenv("LANG");
    }
    std::optional<std::string> lang_;
    DebugLog log;
    // Built from log, so it must be declared after it.
    AppInfo info{log};
};

TEST_F(AppInfoTest, DefaultsAndSetters) {
    EXPECT_EQ(info.version(), "1.0.0");
    EXPECT_EQ(info.packageId(), "com.kelvarin.bowballoon");
    EXPECT_EQ(info.platformName(), "Linux");

    info.setVersion("2.3.4");
    info.setPackageId("org.example.game");
    info.setPlatformName("Android");
    EXPECT_EQ(info.version(), "2.3.4");
    EXPECT_EQ(info.packageId(), "org.example.game");
    EXPECT_EQ(info.platformName(), "Android");

    log.startCapture();
    // A refused id is logged and the earlier one stays.
    info.setPackageId("not a package");
    EXPECT_TRUE(log.contains("refused package id"));
    EXPECT_EQ(info.packageId(), "org.example.game");
}

TEST_F(AppInfoTest, LanguageFromTheLocale) {
    struct Case {
        const char* locale;
        const char* language;
    } cases[] = {
        {"en_US.UTF-8", "English"},
        {"de_DE.UTF-8", "German"},
        {"fr", "French"},
        {"pt_BR", "Portuguese"},
        {"zh_CN.GB2312", "Chinese"},
        {"sr_RS@latin", "SerboCroatian"},
        {"nb_NO.UTF-8", "Norwegian"},
        {"JA_jp", "Japanese"},
        {"C", "English"},
        {"POSIX", "English"},
        {"", "English"},
        {"xx_YY", "English"},
        {"C.UTF-8", "English"},
    };
    // The language code counts in either case, and region, encoding and modifier are ignored.
    // Unknown codes, "C", "POSIX" and an empty locale fall back to English.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(AppInfo::languageFromLocale(c.locale), c.language);
    }
}

TEST_F(AppInfoTest, SystemLanguageReadsLangUnlessSet) {
    ::setenv("LANG", "it_IT.UTF-8", 1);
    EXPECT_EQ(info.systemLanguage(), "Italian");
    ::unsetenv("LANG");
    // The variable is read on each call, so the change shows on the same object.
    EXPECT_EQ(info.systemLanguage(), "English");
    info.setSystemLanguage("Korean");
    ::setenv("LANG", "it_IT.UTF-8", 1);
    // A language set by code wins over LANG, even when LANG changes later.
    EXPECT_EQ(info.systemLanguage(), "Korean");
}

}  // namespace
}  // namespace engine
