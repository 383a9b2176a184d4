/*
 * Tests the loader that gets the app list from a local server or from the cache file store.dat. A
 * typical case prepares the server and the file, loads a scene with the loader, runs frames until
 * no request is pending, then compares the held list, the loaded flag, the request count and the
 * file. Held and loaded are separate things: a stale or partly read list can be held without
 * counting as loaded. The LoadListAdsRules tests check the parsing, address and encoding helpers
 * without a scene.
 */
#include "game/promo/load_list_ads.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/platform/app_info.hpp"
#include "engine/platform/random.hpp"
#include "game/promo/ad.hpp"
#include "game/promo/promo_fixture.hpp"

namespace game::test {
namespace {

// A null list reads as an empty one here, so where the difference matters a test has to check
// Appdata() itself.
std::vector<int> ids(const std::shared_ptr<AppData>& d) {
    std::vector<int> out;
    if (d)
        for (const App& a : d->listApp) out.push_back(a.Id());
    return out;
}
// A downloaded list is shuffled, so its ids are compared as a sorted copy; duplicates survive the
// sorting, unlike in a real set.
std::vector<int> sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}

class LoadListAdsTest : public PromoTest {};

// Two kinds of failure are told apart. A reply that is not accepted as a whole (too large, status
// 500, cut off) leaves no list. An accepted body that does not parse leaves a list with the
// entries read before the fault, such as {1} when the second entry's id is 7.5. In both, the list
// is not loaded and not cached. The running app's own entry is checked for its members before it
// is skipped, so one without an icon still fails the document.
TEST_F(LoadListAdsTest, ReadsTheDocumentStrictly) {
    const std::string self = e.world().service<engine::AppInfo>().packageId();
    const std::string a = entry(1, "One", "com.maker.one"), b = entry(2, "Two", "com.maker.two");
    struct Case {
        std::string what;
        std::string body;
        int status;
        bool loaded;
        std::optional<std::vector<int>> held;  // ids, in order unless loaded (then as a set)
        bool cached;
        bool cut = false;  // the server sends `body` of a longer promised length, then hangs up
    } cases[] = {
        {"valid",
         R"({"other":1,"appsads":[)" + a + "," + b + "," + entry(3, "<b>3</b>", "com.maker.three") +
             "]}",
         200, true, std::vector<int>{1, 2, 3}, true},
        {"only the running app", R"({"appsads":[)" + entry(9, "Me", self) + "]}", 200, true,
         std::vector<int>{}, true},
        {"the running app skipped, duplicates kept",
         R"({"appsads":[)" + a + "," + entry(9, "Me", self) + "," + a + "]}", 200, true,
         std::vector<int>{1, 1}, true},
        {"id as text, sign and blanks",
         R"({"appsads":[{"id":" +7 ","name1":"x","packageName":"com.a.b","icon":"i","priority":"-3"}]})",
         200, true, std::vector<int>{7}, true},
        {"empty list", R"({"appsads":[]})", 200, true, std::vector<int>{}, true},
        {"a fraction part-way",
         R"({"appsads":[)" + a +
             R"(,{"id":7.5,"name1":"x","packageName":"com.a.b","icon":"i","priority":1},)" + b +
             "]}",
         200, false, std::vector<int>{1}, false},
        {"a fraction as text",
         R"({"appsads":[{"id":"7.0","name1":"x","packageName":"com.a.b","icon":"i","priority":1}]})",
         200, false, std::vector<int>{}, false},
        {"letters part-way",
         R"({"appsads":[)" + a + "," + b +
             R"(,{"id":"7a","name1":"x","packageName":"com.a.b","icon":"i","priority":1}]})",
         200, false, std::vector<int>{1, 2}, false},
        {"beyond 32 bits",
         R"({"appsads":[{"id":2147483648,"name1":"x","packageName":"com.a.b","icon":"i","priority":1}]})",
         200, false, std::vector<int>{}, false},
        {"missing member",
         R"({"appsads":[)" + a + R"(,{"id":3,"name1":"x","icon":"i","priority":1}]})", 200, false,
         std::vector<int>{1}, false},
        {"the running app without a member",
         R"({"appsads":[{"id":3,"name1":"x","packageName":")" + self + R"(","priority":1}]})", 200,
         false, std::vector<int>{}, false},
        {"null",
         R"({"appsads":[{"id":3,"name1":null,"packageName":"com.a.b","icon":"i","priority":1}]})",
         200, false, std::vector<int>{}, false},
        {"name of the wrong type",
         R"({"appsads":[{"id":3,"name1":5,"packageName":"com.a.b","icon":"i","priority":1}]})", 200,
         false, std::vector<int>{}, false},
        {"not JSON", "appsads: 1", 200, false, std::vector<int>{}, false},
        {"no list", R"({"apps":[]})", 200, false, std::vector<int>{}, false},
        {"list not an array", R"({"appsads":{}})", 200, false, std::vector<int>{}, false},
        {"10 MB", std::string(10 * 1024 * 1024, ' '), 200, false, std::nullopt, false},
        {"500", R"({"appsads":[])" + a + "]}", 500, false, std::nullopt, false},
        {"truncated", R"({"appsads":[)" + a + ",", 200, false, std::nullopt, false, true},
        {"connection dropped before a byte", "", 200, false, std::nullopt, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The order matters: the new server comes first, then the new run, then startServer, which
        // writes the server's address into the world that the run has just made.
        freshServer();
        // The promised length is 1000 bytes more than is sent, so even the empty body counts as
        // cut short and not as a complete empty reply.
        if (c.cut)
            server->truncate(kListPath, c.body.size() + 1000, c.body);
        else
            server->serve(kListPath, c.body, "application/json", c.status);
        freshRun();
        startServer();
        // The data folder outlives a run. A list cached by the case before carries the same day
        // and would be taken without a request.
        e.world().dataFolder().remove("store.dat");
        LoadListAds* l = loadLoaderScene();
        settle();
        // One request in the failing cases too: a bad reply is not asked for again.
        EXPECT_EQ(server->hits(kListPath), 1);
        EXPECT_EQ(l->isListLoaded(), c.loaded);
        // No value means that no list object may exist; an empty vector means one must exist and
        // hold no entries.
        if (!c.held) {
            EXPECT_FALSE(l->Appdata());
        } else {
            ASSERT_TRUE(l->Appdata());
            EXPECT_EQ(l->Appdata()->id, kToday);
            // Only a fully read list is shuffled. What is left of a failed one keeps the
            // document's order, so it is compared unsorted.
            EXPECT_EQ(c.loaded ? sorted(ids(l->Appdata())) : ids(l->Appdata()), *c.held);
        }
        auto file = cacheBytes();
        EXPECT_EQ(file.has_value(), c.cached);
        if (file) {
            // Full equality, order included, shows that the list was shuffled before it was
            // written and not after.
            auto back = AppDataCache::decode(*file);
            ASSERT_TRUE(back);
            EXPECT_EQ(*back, *l->Appdata()) << "the cache holds the shuffled list as held";
        }
    }
}

// The cached day is 9 against today's 10, so a request goes out, and the stale entries stay held
// when it times out.
TEST_F(LoadListAdsTest, AStallingServerEndsAtTheTimeoutAndFramesRunMeanwhile) {
    server->stall(kListPath, 20);
    startServer();
    // Overrides the fixture's 1500 ms for this world; it has to be set before the scene starts the
    // request.
    LoadListAds::listLimits(e.world()).totalTimeoutMs = 500;
    writeCache(AppDataCache::encode(listOf(9, {4, 5})));
    LoadListAds* l = loadLoaderScene();
    // settle() sleeps about a millisecond per frame, so a wait of 500 ms leaves room for far more
    // than the 20 frames asked for below.
    long before = e.clock().frame;
    settle();
    EXPECT_GT(e.clock().frame - before, 20) << "the frames went on while the request waited";
    EXPECT_TRUE(e.world().log().contains("timed out"));
    EXPECT_FALSE(l->isListLoaded());
    EXPECT_EQ(ids(l->Appdata()), (std::vector<int>{4, 5})) << "the stale list, in stored order";
}

// A file of the same day is used without a request. A readable but older one is held as a fallback
// until a download replaces it. One that cannot be decoded is moved to store.dat.corrupt with its
// bytes unchanged, and the list is downloaded. The cache stores just the day of the month, so a
// file from the 10th of another month cannot be told from today's and is taken as well.
TEST_F(LoadListAdsTest, TakesTheCacheOrSetsItAside) {
    const std::string doc = R"({"appsads":[)" + entry(1, "One", "com.maker.one") + "," +
                            entry(2, "Two", "com.maker.two") + "]}";
    const std::string sameDay = AppDataCache::encode(listOf(kToday, {4, 5, 6}));
    const std::string stale = AppDataCache::encode(listOf(kToday - 1, {4, 5, 6}));
    // Bytes 12 to 15 hold the entry count, lowest byte first: ff ff ff 7f reads as 2147483647. The
    // decoder has to refuse it by its cap, as the file holds three entries.
    std::string hugeCount = sameDay;
    hugeCount[12] = '\xff';
    hugeCount[13] = '\xff';
    hugeCount[14] = '\xff';
    hugeCount[15] = '\x7f';
    // The name is "App 4", so its length field starts as 5. Clearing byte 24 and setting byte 26
    // leaves 0x00ff0000.
    std::string longText = AppDataCache::encode(listOf(kToday, {4}));
    longText[24] = '\x00';  // the name's length: 0x00ff0000 bytes, far past its cap
    longText[26] = '\xff';
    struct Case {
        std::string what;
        std::string file;
        bool serverUp;
        int hits;
        bool loaded;
        std::vector<int> held;  // sorted when loaded
        bool setAside;
        std::string fileAfter;  // "" for "the new download"
    } cases[] = {
        {"same day", sameDay, true, 0, true, {4, 5, 6}, false, sameDay},
        {"same day of another month, server down",
         sameDay,
         false,
         0,
         true,
         {4, 5, 6},
         false,
         sameDay},
        {"stale, server down", stale, false, 1, false, {4, 5, 6}, false, stale},
        {"stale, server up", stale, true, 1, true, {1, 2}, false, ""},
        {"corrupt", "not a cache at all", true, 1, true, {1, 2}, true, ""},
        {"empty", std::string(), true, 1, true, {1, 2}, true, ""},
        {"truncated", sameDay.substr(0, sameDay.size() - 3), true, 1, true, {1, 2}, true, ""},
        {"trailing bytes", sameDay + "x", true, 1, true, {1, 2}, true, ""},
        {"entry count far above its cap", hugeCount, true, 1, true, {1, 2}, true, ""},
        {"a text past its cap", longText, true, 1, true, {1, 2}, true, ""},
        {"day 0", AppDataCache::encode(listOf(0, {4})), true, 1, true, {1, 2}, true, ""},
        {"another version", "BBPL\x02" + sameDay.substr(5), true, 1, true, {1, 2}, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshServer();
        // A server that is "down" still answers, with status 500, so the attempt can be counted in
        // hits.
        server->serve(kListPath, doc, "application/json", c.serverUp ? 200 : 500);
        freshRun();
        startServer();
        // Left over from an earlier case, the set-aside copy would make the exists check below
        // pass or fail wrongly.
        e.world().dataFolder().remove("store.dat.corrupt");
        writeCache(c.file);
        LoadListAds* l = loadLoaderScene();
        settle();
        EXPECT_EQ(server->hits(kListPath), c.hits);
        EXPECT_EQ(l->isListLoaded(), c.loaded);
        EXPECT_EQ(c.loaded ? sorted(ids(l->Appdata())) : ids(l->Appdata()), c.held);
        EXPECT_EQ(e.world().dataFolder().exists("store.dat.corrupt"), c.setAside);
        if (c.setAside) {
            EXPECT_EQ(e.world().dataFolder().read("store.dat.corrupt"), c.file);
        }
        auto after = cacheBytes();
        ASSERT_TRUE(after);
        // The downloaded list is in shuffled order, so there are no fixed bytes to expect; the
        // decoded file is compared with the list in memory instead.
        if (c.fileAfter.empty()) {
            EXPECT_EQ(AppDataCache::decode(*after), *l->Appdata());
        } else {
            EXPECT_EQ(*after, c.fileAfter) << "the cache file is left as it was";
        }
    }
}

// startServer() is not called, so the world gets no list address from the fixture. A few frames
// are enough, because no request is made that would have to be waited for.
TEST_F(LoadListAdsTest, NoServerAndNoCacheShowsNothingQuietly) {
    LoadListAds* l = loadLoaderScene();
    e.runFrames(5);
    EXPECT_FALSE(l->isListLoaded());
    EXPECT_FALSE(l->Appdata());
    EXPECT_EQ(e.system<engine::WebClient>()->pending(), 0);
    EXPECT_FALSE(cacheBytes());
}

// The second scene brings another MapManager with its own loader while the first is alive; the
// first has to remain the instance.
TEST_F(LoadListAdsTest, ASecondCatalogueDoesNotLoadAgain) {
    server->serve(kListPath, R"({"appsads":[)" + entry(1, "One", "com.maker.one") + "]}");
    startServer();
    LoadListAds* l = loadLoaderScene();
    settle();
    ASSERT_TRUE(l->isListLoaded());
    load(
        "menu2",
        R"({"objects":[{"name":"MapManager","components":[{"type":"MapManager"},{"type":"LoadListAds"}]}]})");
    settle();
    EXPECT_EQ(server->hits(kListPath), 1);
    // Needed beside the hit count: the first load left a cache of today, from which a second
    // loader could fill itself without any request.
    EXPECT_EQ(MapManager::instance(e.world())->getComponent<LoadListAds>(), l);
}

// A number is judged by how it is written, so 7.0 is refused although its value is whole. Blanks
// around the text and one leading sign are accepted. Values just past the 32-bit limits, like
// 2147483648, give no value instead of wrapping round to a negative one.
TEST(LoadListAdsRules, ReadsIntegersThroughTheirText) {
    struct Case {
        nlohmann::json v;
        std::optional<std::int32_t> want;
    } cases[] = {
        {7, 7},
        {"7", 7},
        {" -7\t", -7},
        {"+7", 7},
        {-2147483648LL, std::numeric_limits<std::int32_t>::min()},
        {2147483647, 2147483647},
        {2147483648LL, std::nullopt},
        {"2147483648", std::nullopt},
        {7.0, std::nullopt},
        {7.5, std::nullopt},
        {"7.5", std::nullopt},
        {"7a", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"+-7", std::nullopt},
        {"0x10", std::nullopt},
        {nullptr, std::nullopt},
        {true, std::nullopt},
        {nlohmann::json::array(), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(LoadListAds::readInt(c.v), c.want) << c.v.dump();
}

// The fixed path is added when the address has no path or just a slash, without doubling that
// slash. An address with a path of its own is kept as it is, and an empty one stays empty, which
// means there is no list to ask for.
TEST(LoadListAdsRules, TheListAddressGetsItsFixedPath) {
    EXPECT_EQ(LoadListAds::listAddress(""), "");
    EXPECT_EQ(LoadListAds::listAddress("http://127.0.0.1:8080"),
              "http://127.0.0.1:8080/base/game1.txt");
    EXPECT_EQ(LoadListAds::listAddress("http://h/"), "http://h/base/game1.txt");
    EXPECT_EQ(LoadListAds::listAddress("https://h/base/game1.txt"), "https://h/base/game1.txt");
    EXPECT_EQ(LoadListAds::listAddress("http://h/other.json"), "http://h/other.json");
}

TEST(LoadListAdsRules, TheCacheGivesBackWhatWasWritten) {
    AppData d;
    d.id = 31;
    // The explicit length 4 keeps the zero byte inside the name, which an encoding that ends texts
    // at a zero would lose. The icon is exactly as long as the cap, so the cap itself must still
    // be accepted.
    d.listApp.emplace_back(std::numeric_limits<std::int32_t>::min(), std::string("n\0ul", 4),
                           "com.a.b", std::string(AppDataCache::kMaxIcon, 'i'),
                           std::numeric_limits<std::int32_t>::max());
    d.listApp.emplace_back(0, "", "", "", -1);
    auto back = AppDataCache::decode(AppDataCache::encode(d));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, d);
}

// More lenient than the list reader: a member that is not a text, or a document that is not an
// object, leaves the fields empty and does not fail the record.
TEST(LoadListAdsRules, AdRecordsTakeTextsByName) {
    Ad ad = Ad::CreateFromJSON(R"({"id":"4","app_name":"Bow","ad_priority":3,"app_note":"n"})");
    EXPECT_EQ(ad.id, "4");
    EXPECT_EQ(ad.app_name, "Bow");
    EXPECT_EQ(ad.ad_priority, "") << "not a text";
    EXPECT_EQ(ad.app_note, "n");
    EXPECT_EQ(Ad::CreateFromJSON("[1]").id, "");
}

TEST_F(LoadListAdsTest, ShufflesWithTheSharedRandomSource) {
    LoadListAds* l = loadLoaderScene();
    // The test and the loader share this list, so the in-place shuffle shows through d.
    auto d = std::make_shared<AppData>(listOf(kToday, {1, 2, 3}));
    l->setAppdata(d);
    // One draw is used per entry. Swapping 0 and 2 turns 1, 2, 3 into 3, 2, 1; the draws 1 and 2
    // then swap an entry with itself and change nothing.
    e.world().service<engine::Random>().script({2, 1, 2});  // i = 0 takes j = 2; then i = j
    l->ShuffleListAPP();
    EXPECT_EQ(ids(d), (std::vector<int>{3, 2, 1}));
    auto one = std::make_shared<AppData>(listOf(kToday, {1}));
    l->setAppdata(one);
    l->ShuffleListAPP();
    EXPECT_EQ(ids(one), (std::vector<int>{1}));
}

}  // namespace
}  // namespace game::test
