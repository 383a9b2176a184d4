/*
 * Tests which links LinkOpener accepts, what it records and how it hands a link to an outside
 * program. Headless openers only record, so the long table of links runs without starting
 * anything. The tests that do start a program use a small script which writes its arguments to a
 * file in a temporary directory. They wait for the child with reapChildren before they look at
 * that file or at the log.
 */
#include "engine/platform/link_opener.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/debug_log.hpp"

namespace engine {
namespace {
namespace fs = std::filesystem;

class LinkOpenerTest : public ::testing::Test {
  protected:
    void SetUp() override { log.startCapture(); }
    void TearDown() override {
        // Children are collected first, since a script still running could write into the
        // directory while it is being removed.
        links.reapChildren(true);
        // The path stays empty in tests that never made an opener, and then nothing is removed.
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    DebugLog log;
    LinkOpener links{log};

    // A stand-in opener that writes its argument count and arguments, one a line, to a file.
    fs::path makeOpener() {
        std::string pattern = (fs::temp_directory_path() / "bb-link-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so the string must be writable and holds the
        // real path afterwards.
        EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        const fs::path script = dir_ / "opener";
        // The argument count comes first, so a link split into several words shows up as a number
        // other than 1.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" +
                                     (dir_ / "args").string() + "'\n";
        // The script can only be started as a program once its owner may execute it.
        fs::permissions(script, fs::perms::owner_all);
        return script;
    }
    std::string argsWritten() {
        // If the script never ran, the file does not open and the result is an empty string.
        std::ifstream in(dir_ / "args");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path dir_;
};

TEST_F(LinkOpenerTest, OnlyAllowedSchemesWithAHostAreOpened) {
    // The link with a zero byte needs its length given: 20 characters up to the slash, the zero
    // and an x make 22. Without it the string would end at the zero and be a link that is allowed.
    struct Case {
        std::string url;
        bool allowed;
    } cases[] = {
        {"https://play.example.com/store/apps/details?id=com.kelvarin.bowballoon", true},
        {"http://example.com", true},
        {"market://details?id=com.kelvarin.bowballoon", true},
        {"HTTPS://EXAMPLE.COM/", true},
        {"javascript:alert(1)", false},
        {"JavaScript://example.com/%0Aalert(1)", false},
        {"file:///etc/passwd", false},
        {"file://localhost/etc/passwd", false},
        {"data:text/html,<script>alert(1)</script>", false},
        {"intent://details#Intent;end", false},
        {"ftp://example.com", false},
        {"", false},
        {"https:", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"https:example.com", false},
        {"//example.com", false},
        {"example.com", false},
        {"-https://example.com", false},
        {" https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\nforged log line", false},
        {std::string("https://example.com/\0x", 22), false},
        // What the parser sees that a check of the text alone missed.
        {"https://a.example@b.example/", false},
        {"https://user:pw@b.example/", false},
        {"https://a.example:8443/", false},
        {"https://a.example/#top", false},
        {"https://a.example\\@b.example/", false},
        {"https://[::1]/", false},
        {"https://127.0.0.1:80@b.example/", false},
        {"https://a..example/", false},
        {"https://b.example/a/../../etc", false},
        {"https://xn--caf-dma.example/\xc3\xa9", false},
        {"https://caf\xc3\xa9.example/", false},
        {"https://b.example/\x80", false},
        {"https://www.kelvarin.example/games", true},
        {"https://play.google.com/store/apps/developer?id=Kelvarin", true},
        {"https://example.com/" + std::string(5000, 'a'), false},
        // Addresses in every spelling the parser takes, and store pages that say more than a
        // package.
        {"https://127.0.0.1/", false},
        {"http://0x7f.1/", false},
        {"http://0x7f000001/", false},
        {"http://2130706433/", false},
        {"http://0177.0.0.1/", false},
        {"http://127.1/", false},
        {"https://1.example/", true},
        {"market://details?id=a.b&x=$(id)", false},
        {"market://details?id=a.b;id", false},
        {"market://details?x=a.b", false},
        {"market://details", false},
        {"market://details?id=a", false},
        {"https://play.example.com/store/apps/details?id=com.a&referrer=x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.substr(0, 60));
        // Hides the fixture's opener, so both lists start empty for each case and hold at most the
        // one link.
        LinkOpener links(log);  // headless: it only records
        log.clearCaptured();
        // The plain check and open must agree on every link.
        EXPECT_EQ(LinkOpener::isAllowedUrl(c.url), c.allowed);
        EXPECT_EQ(links.open(c.url), c.allowed);
        if (c.allowed) {
            EXPECT_EQ(links.opened(), std::vector<std::string>{c.url});
            EXPECT_TRUE(links.refused().empty());
        } else {
            EXPECT_TRUE(links.opened().empty());
            // The refused link is recorded unchanged, even when it holds line breaks or a zero
            // byte.
            EXPECT_EQ(links.refused(), std::vector<std::string>{c.url});
            EXPECT_TRUE(log.contains("refused link"));
            // A line break inside a link must not reach the log, where it would look like a
            // separate entry.
            for (const std::string& line : log.captured())
                EXPECT_EQ(line.find('\n'), std::string::npos);
        }
    }
}

TEST_F(LinkOpenerTest, HeadlessOnlyRecords) {
    // A working opener is set on purpose: if headless mode started it, the args file would appear.
    links.setOpenerCommand(makeOpener().string());
    EXPECT_TRUE(links.open("https://example.com/a"));
    EXPECT_TRUE(links.open("https://example.com/a"));  // each request counts
    // Waits for any child before the check, so a late write cannot be missed.
    links.reapChildren(true);
    EXPECT_EQ(links.opened().size(), 2u);
    EXPECT_FALSE(fs::exists(dir_ / "args"));
}

TEST_F(LinkOpenerTest, WithAWindowTheLinkIsOneArgumentAndNoShellSeesIt) {
    links.setOpenerCommand(makeOpener().string());
    links.setHeadless(false);
    // The link holds a semicolon, command substitutions, backticks and both quotes. Spaces are not
    // allowed in a link, so ${IFS} takes their place: a shell would expand it and create the two
    // files.
    const std::string url = "https://example.com/?q=;touch${IFS}" + (dir_ / "pwned").string() +
                            "&r=$(touch${IFS}" + (dir_ / "pwned2").string() + ")`id`'\"";
    ASSERT_TRUE(links.open(url));
    links.reapChildren(true);
    // One argument, equal to the link character for character, shows that nothing split or
    // expanded it.
    EXPECT_EQ(argsWritten(), "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists(dir_ / "pwned"));
    EXPECT_FALSE(fs::exists(dir_ / "pwned2"));
    EXPECT_EQ(links.opened(), std::vector<std::string>{url});
}

TEST_F(LinkOpenerTest, AMissingOpenerIsLoggedAndTheRequestStillRecorded) {
    links.setOpenerCommand("/nonexistent/bowballoon-opener");
    links.setHeadless(false);
    // The result tells that the link was accepted, not that a program started; the failed start is
    // looked for in the log after reaping.
    EXPECT_TRUE(links.open("https://example.com"));
    links.reapChildren(true);
    EXPECT_TRUE(log.contains("could not start"));
    EXPECT_EQ(links.opened().size(), 1u);
}

// A valid id has at least two parts joined by dots. Each part starts with an ASCII letter and goes
// on with letters, digits or underscores, and the whole is at most 255 characters long.
TEST(LinkOpenerPackageIdTest, JavaStylePackageIds) {
    struct Case {
        std::string id;
        bool valid;
    } cases[] = {
        {"com.kelvarin.bowballoon", true},
        {"a.b", true},
        {"Com.Example_1.App2", true},
        {"com.a_", true},
        {"com", false},
        {"", false},
        {".com.example", false},
        {"com.example.", false},
        {"com..example", false},
        {"com.1example", false},
        {"com._example", false},
        {"com.exa-mple", false},
        {"com.exa mple", false},
        {"com.example/../x", false},
        {"com.exämple", false},
        {"a." + std::string(253, 'b'), true},   // 255 characters
        {"a." + std::string(254, 'b'), false},  // 256
    };
    for (const Case& c : cases) {
        // Cut to 40 characters so that the ids near the length limit do not flood the failure
        // output.
        SCOPED_TRACE(c.id.substr(0, 40));
        EXPECT_EQ(LinkOpener::isValidPackageId(c.id), c.valid);
    }
}

}  // namespace
}  // namespace engine
