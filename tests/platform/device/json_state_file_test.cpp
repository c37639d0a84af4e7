/*
 * Checks how one JSON state file is loaded and saved, above all when something is wrong with it.
 * Loading parses the file and hands the document to a reader callback, which rejects unsuitable
 * content by throwing. A missing file is a normal start, bad content is moved to a ".bad" name so
 * that saving can go on, and a path that cannot be read as a file blocks saving. Failures come
 * back as false plus a log line, not as exceptions.
 */
#include "platform/device/JsonStateFile.h"

#include "platform/core/Log.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using engine::JsonStateFile;
using nlohmann::json;

// Accepts only an object with a text "name", as a service's reader would.
void readName(const json& doc, std::string& name) {
    // Throwing is how a reader refuses a document. A missing "name" or one that is no string
    // throws as well, from at and get, so readName needs no checks of its own for those.
    if (!doc.is_object()) {
        throw std::invalid_argument("not an object");
    }
    name = doc.at("name").get<std::string>();
}

// Returns false like a failed load, but without a log line, since a first run has no file yet.
TEST(JsonStateFileTest, AMissingFileIsAQuietFreshStart) {
    enginetest::TempDir folder;
    engine::LogCapture log;
    JsonStateFile file(folder.path() / "state.json", "Test");
    std::string name;
    EXPECT_FALSE(file.load([&](const json& doc) { readName(doc, name); }));
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(file.writable());
}

TEST(JsonStateFileTest, SavedStateReadsBackAndNoTemporaryFileStays) {
    enginetest::TempDir folder;
    JsonStateFile file(folder.path() / "state.json", "Test");
    ASSERT_TRUE(file.save({{"name", "Ann"}}));
    EXPECT_FALSE(folder.exists("state.json.tmp"));

    std::string name;
    // A second instance has to get the name from disk, so nothing the first one keeps in memory
    // can make the check pass.
    JsonStateFile again(folder.path() / "state.json", "Test");
    EXPECT_TRUE(again.load([&](const json& doc) { readName(doc, name); }));
    EXPECT_EQ(name, "Ann");
}

TEST(JsonStateFileTest, OddTextRoundTrips) {
    // Covers characters JSON must escape, multi-byte UTF-8, and a text of 100,004 bytes whose last
    // character takes four of them.
    const std::string cases[] = {
        "He said \"hi\" and left",
        "back\\slash, new\nline, tab\t",
        "emoji \xF0\x9F\x8E\x89 and Greek \xCE\xB1\xCE\xB2\xCE\xB3",
        std::string(100000, 'x') + "\xF0\x9F\x98\x80",
        "",
    };
    for (const auto& text : cases) {
        enginetest::TempDir folder;
        JsonStateFile file(folder.path() / "state.json", "Test");
        ASSERT_TRUE(file.save({{"name", text}}));
        std::string name;
        JsonStateFile again(folder.path() / "state.json", "Test");
        ASSERT_TRUE(again.load([&](const json& doc) { readName(doc, name); }));
        EXPECT_EQ(name, text) << text.substr(0, 40);
    }
}

// The bytes FF and FE cannot occur in UTF-8, and the JSON library by default throws when it writes
// such text. Save must cope with that; what replaces the bytes is left open, so only the 4
// characters before and the 6 after them are compared.
TEST(JsonStateFileTest, TextThatIsNotUtf8IsStoredWithoutFailing) {
    enginetest::TempDir folder;
    JsonStateFile file(folder.path() / "state.json", "Test");
    EXPECT_TRUE(file.save({{"name", std::string("bad \xFF\xFE bytes")}}));
    std::string name;
    JsonStateFile again(folder.path() / "state.json", "Test");
    ASSERT_TRUE(again.load([&](const json& doc) { readName(doc, name); }));
    EXPECT_EQ(name.substr(0, 4), "bad ");
    EXPECT_EQ(name.substr(name.size() - 6), " bytes");
}

// Some contents fail in the parser, others, such as the array and the number 42, parse well and
// are refused by readName. Both routes must end the same way: load returns false and the bytes
// move unchanged to state.json.bad.
TEST(JsonStateFileTest, ABadFileIsMovedAsideIntactAndLogged) {
    const std::string cases[] = {
        "",                         // empty
        "{\"name\": \"Ann\"",       // cut short
        "not json at all",          // garbage
        "[1, 2, 3]",                // valid JSON, wrong shape
        "{\"name\": 42}",           // wrong type
        "{\"name\": \"Ann\"} tail", // trailing rubbish
    };
    for (const auto& content : cases) {
        enginetest::TempDir folder;
        folder.write("state.json", content);
        engine::LogCapture log;
        JsonStateFile file(folder.path() / "state.json", "Test");
        std::string name;

        EXPECT_FALSE(file.load([&](const json& doc) { readName(doc, name); })) << content;
        EXPECT_FALSE(folder.exists("state.json")) << content;
        ASSERT_TRUE(folder.exists("state.json.bad")) << content;
        EXPECT_EQ(folder.read("state.json.bad"), content);
        // An assertion rather than an expectation, because the next line reads the first entry.
        ASSERT_EQ(log.lines().size(), 1u) << content;
        EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Error);
        EXPECT_TRUE(log.contains("state.json.bad"));
        // With the bad content out of the way, a new state can be saved without losing it.
        EXPECT_TRUE(file.writable());
    }
}

TEST(JsonStateFileTest, TheLogNeverQuotesABadFile) {
    // The file may hold an access token; a parse error must not echo it.
    enginetest::TempDir folder;
    // The stray word directly after the value makes the parser fail right there. The library's own
    // message quotes text near the error, so passing it on to the log would show part of the
    // value.
    folder.write("state.json", "{\"token\": \"secret-4711\" oops}");
    engine::LogCapture log;
    JsonStateFile file(folder.path() / "state.json", "Test");
    // This reader accepts anything, so the false result has to come from the parser.
    EXPECT_FALSE(file.load([](const json&) {}));
    EXPECT_TRUE(log.contains("not valid JSON"));
    EXPECT_FALSE(log.contains("4711"));
}

// When the ".bad" name is taken, the next file gets a numbered one, here ".bad.2", and both
// survive.
TEST(JsonStateFileTest, AnEarlierBadFileIsNeverReplaced) {
    enginetest::TempDir folder;
    folder.write("state.json.bad", "first");
    folder.write("state.json", "second");
    JsonStateFile file(folder.path() / "state.json", "Test");
    EXPECT_FALSE(file.load([](const json&) {}));
    EXPECT_EQ(folder.read("state.json.bad"), "first");
    EXPECT_EQ(folder.read("state.json.bad.2"), "second");
}

TEST(JsonStateFileTest, SomethingThatIsNotAFileIsLeftAloneAndNeverOverwritten) {
    enginetest::TempDir folder;
    // A directory under the file's name can be neither read nor replaced as a state file. Load
    // then turns writable off, and the save below is refused instead of touching what is there.
    std::filesystem::create_directory(folder.path() / "state.json");
    folder.write("state.json/keep", "mine");
    engine::LogCapture log;
    JsonStateFile file(folder.path() / "state.json", "Test");

    EXPECT_FALSE(file.load([](const json&) {}));
    EXPECT_FALSE(file.writable());
    EXPECT_FALSE(file.save({{"name", "Ann"}}));
    EXPECT_EQ(folder.read("state.json/keep"), "mine");
    EXPECT_TRUE(log.contains("cannot read state file"));
}

TEST(JsonStateFileTest, AFailedSaveIsLoggedAndReportedNotThrown) {
    enginetest::TempDir folder;
    folder.write("blocker", "a file where the folder should be");
    engine::LogCapture log;
    // The parent "blocker" is a regular file, so the folder for state.json cannot be made.
    JsonStateFile file(folder.path() / "blocker" / "state.json", "Test");
    // Starts as true so that the false below must have come from save.
    bool saved = true;
    EXPECT_NO_THROW(saved = file.save({{"name", "Ann"}}));
    EXPECT_FALSE(saved);
    EXPECT_TRUE(log.contains("cannot write state file"));
}

TEST(JsonStateFileTest, AMissingDataFolderIsMade) {
    enginetest::TempDir folder;
    JsonStateFile file(folder.path() / "new" / "state.json", "Test");
    EXPECT_TRUE(file.save({{"name", "Ann"}}));
    EXPECT_TRUE(folder.exists("new/state.json"));
}

} // namespace
