/*
 * Follows PlayerPrefs from a fresh install through typed storage to damaged and unreadable files.
 * Tests either set values and call newRun(), so that later reads must come from prefs.json, or
 * plant file text with writeRaw() before the first read. They then check both what the getters
 * return and what is left on disk. The common rule is that a value or file which cannot be
 * understood reads as the default, yet its content is kept.
 */
#include "engine/storage/player_prefs.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/storage/temp_data_folder.hpp"

namespace engine {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;
using storage_test::TempDataFolderTest;

using PlayerPrefsTest = TempDataFolderTest;

TEST_F(PlayerPrefsTest, FreshInstallReadsDefaultsAndWritesNothing) {
    EXPECT_EQ(prefs().getInt("COUNT_WIN", 1), 1);
    EXPECT_EQ(prefs().getInt("levelPassed"), 0);
    EXPECT_EQ(prefs().getFloat("buttonTran"), 0.0f);
    EXPECT_EQ(prefs().getString("sceneNext", "MainMenu"), "MainMenu");
    EXPECT_FALSE(prefs().hasKey("levelPassed"));
    // With nothing changed, save() succeeds without creating even the folder.
    EXPECT_TRUE(prefs().save());
    EXPECT_FALSE(fs::exists(folder_));
}

TEST_F(PlayerPrefsTest, ValuesSurviveANewRunInAReadableTypedFile) {
    prefs().setInt("levelPassed", 3);
    prefs().setInt("levelPassed", 9);
    prefs().setFloat("buttonTran", 0.2f);
    prefs().setString("sceneNext", "level12");
    prefs().setString("name", "Zoë \"quoted\"\nline ✓");
    // No save() was called, so the setters themselves have already put the file on disk.
    EXPECT_EQ(listing(), (std::set<std::string>{"prefs.json"}));

    newRun();
    EXPECT_EQ(prefs().getInt("levelPassed"), 9);
    EXPECT_EQ(prefs().getFloat("buttonTran"), 0.2f);
    EXPECT_EQ(prefs().getString("sceneNext", "MainMenu"), "level12");
    EXPECT_EQ(prefs().getString("name"), "Zoë \"quoted\"\nline ✓");
    EXPECT_TRUE(prefs().hasKey("sceneNext"));
    EXPECT_FALSE(prefs().hasKey("scenenext"));  // keys keep their case

    const std::string text = readRaw("prefs.json");
    const json doc = json::parse(text);
    // Each entry is an object whose single member names the type, which keeps an int 9 apart from
    // a float 9.
    EXPECT_EQ(doc["levelPassed"], json({{"int", 9}}));
    EXPECT_EQ(doc["sceneNext"], json({{"string", "level12"}}));
    // Compared as text because parsing would hide the digits: 0.2f widened to double prints as
    // 0.20000000298023224, while the file should stay readable.
    EXPECT_NE(text.find("{\"float\":0.2}"), std::string::npos) << text;
}

TEST_F(PlayerPrefsTest, FloatsComeBackBitForBit) {
    // These are edge values of the format: 16777217 is 2^24 + 1 and already rounds to 16777216 as
    // a float, FLT_TRUE_MIN is the smallest subnormal, and -0.0 differs from 0.0 only in its sign
    // bit.
    const float values[] = {0.2f,        0.5f,    1.0f,         1.3411459f, 1.0f / 3.0f, -0.0f,
                            16777217.0f, FLT_MIN, FLT_TRUE_MIN, FLT_MAX,    -FLT_MAX,    1e-7f};
    for (std::size_t i = 0; i < std::size(values); ++i)
        prefs().setFloat("f" + std::to_string(i), values[i]);
    newRun();
    for (std::size_t i = 0; i < std::size(values); ++i) {
        SCOPED_TRACE(values[i]);
        // Bits are compared because == treats -0.0 and 0.0 as equal. The default 9 is not among
        // the values, so a lost key cannot pass.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(prefs().getFloat("f" + std::to_string(i), 9.f)),
                  std::bit_cast<std::uint32_t>(values[i]));
    }
}

TEST_F(PlayerPrefsTest, NonFiniteFloatsAreRefusedAndKeepTheStoredValue) {
    prefs().setFloat("buttonTran", 0.5f);
    // JSON has no notation for NaN or infinity, so both calls must leave the 0.5 in place.
    prefs().setFloat("buttonTran", NAN);
    prefs().setFloat("buttonTran", INFINITY);
    EXPECT_TRUE(log().contains("not a finite number"));
    newRun();
    EXPECT_EQ(prefs().getFloat("buttonTran"), 0.5f);
}

TEST_F(PlayerPrefsTest, ValuesOfTheWrongTypeOrShapeReadAsDefaultAndAreKept) {
    writeRaw("prefs.json", R"({
        "floatAsInt": {"float": 3},
        "intAsText": {"int": "3"},
        "bare": 5,
        "tooBig": {"int": 3000000000},
        "tooSmall": {"int": -2147483649},
        "fraction": {"int": 1.5},
        "twoTypes": {"int": 3, "float": 2},
        "unknownType": {"double": 2},
        "textAsNumber": {"string": 7},
        "floatTooBig": {"float": 1e39},
        "min": {"int": -2147483648},
        "max": {"int": 2147483647}
    })");
    // A value answers only to the getter of its own type: "min" has a key, yet getFloat gives the
    // default. "floatAsInt" reads as 3.0 because the type name decides, not the missing decimal
    // point. Out of range means no valid value at all: 3000000000 is above 2147483647, and 1e39 is
    // above the float maximum of about 3.4e38.
    struct Case {
        const char* key;
        std::int32_t asInt;  // -1: the default
        float asFloat;       // -1: the default
        bool has;
    } cases[] = {
        {"floatAsInt", -1, 3.0f, true},  {"intAsText", -1, -1, false},
        {"bare", -1, -1, false},         {"tooBig", -1, -1, false},
        {"tooSmall", -1, -1, false},     {"fraction", -1, -1, false},
        {"twoTypes", -1, -1, false},     {"unknownType", -1, -1, false},
        {"textAsNumber", -1, -1, false}, {"floatTooBig", -1, -1, false},
        {"min", INT32_MIN, -1, true},    {"max", INT32_MAX, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(prefs().getInt(c.key, -1), c.asInt);
        EXPECT_EQ(prefs().getFloat(c.key, -1.0f), c.asFloat);
        EXPECT_EQ(prefs().getString(c.key, "default"), "default");
        EXPECT_EQ(prefs().hasKey(c.key), c.has);
    }
    EXPECT_TRUE(log().contains("\"bare\" is not a valid typed value"));

    // Writing another key leaves what could not be read as it was.
    prefs().setInt("levelPassed", 2);
    const json doc = json::parse(readRaw("prefs.json"));
    EXPECT_EQ(doc["bare"], 5);
    EXPECT_EQ(doc["tooBig"], json({{"int", 3000000000LL}}));
    EXPECT_EQ(doc["levelPassed"], json({{"int", 2}}));
    EXPECT_FALSE(fs::exists(folder_ / "prefs.json.corrupt"));
}

TEST_F(PlayerPrefsTest, CorruptFileIsKeptAsideReadAsAbsentAndTheNextWriteWorks) {
    // Valid JSON is not enough: the array, the string and null fail because the top level must be
    // an object. 1e400 overflows a double, and "{} {}" has content after the end of the document.
    const std::string corrupt[] = {
        "not json",       "",           "[1, 2]", "\"text\"", "{\"levelPassed\": ",
        "{\"a\": 1e400}", "\xff\xfe{}", "null",   "{} {}",
    };
    for (const std::string& text : corrupt) {
        SCOPED_TRACE(text);
        // Emptied for each text so that numbering starts over and the new copy is number 2 every
        // time.
        fs::remove_all(folder_);
        writeRaw("prefs.json.corrupt", "older corrupt copy");
        writeRaw("prefs.json", text);
        newRun();
        log().clearCaptured();

        EXPECT_EQ(prefs().getInt("levelPassed", 7), 7);
        EXPECT_TRUE(log().contains("corrupt"));
        // The older copy stays; this one gets the next number.
        EXPECT_EQ(readRaw("prefs.json.corrupt"), "older corrupt copy");
        EXPECT_EQ(readRaw("prefs.json-2.corrupt"), text);
        // The damaged file is moved, not copied, which frees the name for the next write.
        EXPECT_FALSE(fs::exists(folder_ / "prefs.json"));

        prefs().setInt("levelPassed", 4);
        newRun();
        EXPECT_EQ(prefs().getInt("levelPassed", 7), 4);
        EXPECT_EQ(readRaw("prefs.json-2.corrupt"), text);
    }
}

TEST_F(PlayerPrefsTest, AFileThatCannotBeReadIsNeverReplaced) {
    // Something that exists but is not a readable file: a write would replace it.
    fs::create_directories(folder_);
    // A fifo exists but is not a regular file, and a plain blocking open for reading would wait
    // for a writer.
    ASSERT_EQ(::mkfifo((folder_ / "prefs.json").c_str(), 0600), 0);

    EXPECT_EQ(prefs().getInt("levelPassed", 7), 7);
    prefs().setInt("levelPassed", 4);
    EXPECT_EQ(prefs().getInt("levelPassed", 7), 4);  // kept for this run
    // The new value lives in memory only, so save() must not report success.
    EXPECT_FALSE(prefs().save());
    EXPECT_TRUE(log().contains("could not be read"));
    EXPECT_TRUE(fs::is_fifo(folder_ / "prefs.json"));
    EXPECT_EQ(listing(), (std::set<std::string>{"prefs.json"}));
}

TEST_F(PlayerPrefsTest, DeleteKeyAndDeleteAll) {
    prefs().setInt("a", 1);
    prefs().setString("b", "two");
    prefs().deleteKey("a");
    // Deleting a key that was never set is harmless and leaves the others alone.
    prefs().deleteKey("never");
    newRun();
    EXPECT_FALSE(prefs().hasKey("a"));
    EXPECT_EQ(prefs().getString("b"), "two");

    prefs().deleteAll();
    newRun();
    EXPECT_FALSE(prefs().hasKey("b"));
    // The file stays and holds an empty object; deleteAll() does not remove it.
    EXPECT_EQ(json::parse(readRaw("prefs.json")), json::object());
}

TEST_F(PlayerPrefsTest, SwitchingTheDataFolderReadsTheNewFolder) {
    prefs().setInt("levelPassed", 5);
    data().set(base_ / "other");
    // There is no newRun() here: the same prefs object has to notice the switch and drop the 5 it
    // read from the first folder.
    EXPECT_EQ(prefs().getInt("levelPassed"), 0);
    prefs().setInt("levelPassed", 1);
    data().set(folder_);
    EXPECT_EQ(prefs().getInt("levelPassed"), 5);
}

}  // namespace
}  // namespace engine
