/*
 * Checks how commits to the player's database work with the one process-wide store sync. A ticket
 * posting makes the sync hold the frame until its copy has finished, while a commit made during
 * the life of a BackgroundCommits asks for a copy but holds nothing. Once the sync has been
 * refused, using the database throws a StoreError. The fixture turns the sync on before the
 * database opens and finishes the copies its own setup asked for.
 */
#include "player/DurableCommits.h"

#include "platform/core/Log.h"
#include "platform/device/StoreSync.h"
#include "player/Database.h"
#include "player/StoreError.h"
#include "player/StoreErrorReason.h"
#include "player/TicketInPlayStore.h"
#include "player/TicketPosting.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// The process's sync, on for one test (from before the store's first connection, as in the
// browser) and off again after it.
struct SyncOn {
    SyncOn() { engine::storeSync().enable(); }
    // Assigning a fresh object also drops wanted copies and a refusal, so neither leaks into the
    // next test.
    ~SyncOn() { engine::storeSync() = engine::StoreSync(); }
    SyncOn(const SyncOn&) = delete;
    SyncOn& operator=(const SyncOn&) = delete;
};

class DurableCommitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setSdlOutput(false);
        db.insertRecord(Database::TABLE_SETTINGS, {{Database::SETTINGS_USER, "Ann"},
                                                   {Database::SETTINGS_LAST_LOGIN_DATE, "x"},
                                                   {Database::SETTINGS_TOTAL_AMOUNT, "100"}});
        copyAll();
    }

    // Lands every copy the sync wants.
    static void copyAll() {
        while (engine::storeSync().copyWanted()) {
            engine::storeSync().copyStarted();
            engine::storeSync().copyFinished("");
        }
    }

    // Declaration order matters: the sync is on before db opens, and is reset only after db is
    // destroyed.
    SyncOn on;
    enginetest::TempDir folder;
    Database db{folder.str(), true};
};

TEST_F(DurableCommitsTest, APostingIsShownOnlyOnceCopied) {
    postTicketBought(db, 75, 25, "bought", "million", "2026/12/23", "10:00:00");
    EXPECT_TRUE(engine::storeSync().holdsFrame());
    copyAll();
    EXPECT_FALSE(engine::storeSync().holdsFrame());
}

TEST_F(DurableCommitsTest, BackgroundCommitsAreCopiedWithoutHoldingAFrame) {
    const auto ticket = postTicketBought(db, 75, 25, "bought", "million", "2026/12/23", "10:00:00");
    // The purchase's own copy is finished first, so a held frame below could come only from
    // keepMainDraw.
    copyAll();
    {
        const BackgroundCommits kept;
        TicketInPlayStore(db).keepMainDraw(ticket, 0, {});
    }
    EXPECT_FALSE(engine::storeSync().holdsFrame());
    EXPECT_TRUE(engine::storeSync().copyWanted());
}

TEST_F(DurableCommitsTest, RefusedStorageIsAFolderThatCannotBeWritten) {
    engine::storeSync().refuse("IndexedDB is turned off");
    try {
        db.getSettings();
        FAIL() << "a refused storage was used";
    } catch (const StoreError& error) {
        EXPECT_EQ(storeErrorReason(error), "the game's data folder cannot be written");
    }
}

} // namespace
