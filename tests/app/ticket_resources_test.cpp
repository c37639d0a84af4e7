// A ticket that cannot open is never paid for: everything its scene and code load (templates,
// pictures, sounds, clips, however deep) is proved to load before the purchase is posted. The
// real binary on a copy of the assets with one part broken.

#include "support/GameBinary.h"
#include "support/LinkedAssets.h"
#include "support/TempDir.h"

#include "player/StoreQueries.h"

#include <SQLiteCpp/Database.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;

// Each case runs the game once on its own assets folder and then reads the store and the log file
// it left. A refused purchase must leave the seeded balance, an empty log table and the broken
// resource's name in the log. The unbroken case shows that the same script does buy a ticket, so
// the others cannot pass merely because the taps missed.
TEST(TicketResources, ATicketWithABrokenPartIsNotCharged) {
    struct Case {
        const char* label;
        const char* file;        // below assets/
        const char* replacement; // nullptr: the file is missing
        // Written without an extension, the way scenes and code name resources; empty for the
        // unbroken case, which skips that check.
        const char* named;       // what the log names
    };
    const Case cases[] = {
        {"cell template missing", "Prefabs/AmountP.json", nullptr, "Prefabs/AmountP"},
        {"ticket canvas template broken", "Prefabs/TicketCanvas.json", "{ not json",
         "Prefabs/TicketCanvas"},
        {"cell's clip missing", "Animations/AmountWin.json", nullptr, "Animations/AmountWin"},
        {"a cover picture missing", "Sprites/MillionLottery/cover (1).png", nullptr,
         "Sprites/MillionLottery/cover (1)"},
        {"the win glow missing", "Sprites/UI/winGlow.png", nullptr, "Sprites/UI/winGlow"},
        {"nothing broken", nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const enginetest::TempDir work;
        const auto assets = enginetest::linkedAssets(work / "assets");
        if (c.file != nullptr) {
            // The old entry goes first even when a replacement follows, so the broken text lands
            // in a new file. remove returns false when nothing was there, so a mistyped path in
            // the table stops the test.
            ASSERT_TRUE(std::filesystem::remove(assets / c.file)) << c.file;
            if (c.replacement != nullptr) {
                work.write(std::string("assets/") + c.file, c.replacement);
            }
        }
        // SQLite can create the database file but not the folder around it.
        std::filesystem::create_directories(work / "data");
        {
            // The enclosing block closes this connection before the game process opens the same
            // file.
            SQLite::Database db((work / "data" / "scratch.db").string(),
                                SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
            db.exec("create table settings (user TEXT,lastlogindate TEXT,totalamount INTEGER);"
                    "create table log (id INTEGER PRIMARY KEY AUTOINCREMENT, datelog TEXT,"
                    "timelog TEXT,amountp INTEGER,amountn INTEGER,info TEXT);"
                    "insert into settings values ('Ann', '2026/12/23', 100);");
        }
        work.write("script.txt",
                   "frames 5\ntap ButtonNPAads\ntap ButtonMillion\nframes 10\nquit\n");
        enginetest::GameRun run;
        run.dataDir = work / "data";
        run.script = work / "script.txt";
        run.log = work / "log.txt";
        run.output = work / "output.txt";
        run.arguments = {"--assets", assets.string()};
        // The exit code is not checked; the verdict rests on the store and the log.
        enginetest::runGame(run);

        const auto db = work / "data" / "scratch.db";
        const std::string log = enginetest::readWholeFile(run.log);
        if (c.file == nullptr) {
            // The ticket costs 25, so 100 becomes 75.
            EXPECT_EQ(inspect::number(db, "select totalamount from settings"), 75) << log;
            continue;
        }
        EXPECT_EQ(inspect::number(db, "select totalamount from settings"), 100);
        EXPECT_EQ(inspect::number(db, "select count(*) from log"), 0);
        EXPECT_THAT(log, HasSubstr(c.named));
    }
}

} // namespace
