/*
 * Runs ScratchStateSaver against a real store in a temporary folder: states go in through save,
 * flush or destruction settles them, and a separate TicketInPlayStore reads the row back. The
 * fixture buys a ticket and keeps its main draw first, so each test starts with a drawn ticket in
 * play. A failed write is collected through takeFailure.
 */
#include "player/ScratchStateSaver.h"

#include "StoreQueries.h"
#include "platform/core/Log.h"
#include "player/TicketPosting.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ScratchStateSaverTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setSdlOutput(false);
        db.insertRecord(Database::TABLE_SETTINGS, {{Database::SETTINGS_USER, "Ann"},
                                                   {Database::SETTINGS_LAST_LOGIN_DATE, "x"},
                                                   {Database::SETTINGS_TOTAL_AMOUNT, "100"}});
        ticket = postTicketBought(db, 75, 25, "bought", "million", "2026/12/23", "10:00:00");
        TicketInPlayStore(db).keepMainDraw(ticket, 0, {});
    }
    // The bonus flag is true only at 0xFF, so the final state differs from earlier ones in more
    // than its bytes.
    static std::vector<KeptCellState> state(std::uint8_t bits) {
        return {{"Amount1", false, {bits, bits}}, {"AmountBonus", bits == 0xFF, {bits}}};
    }

    // Declared before db, so the folder outlives the database stored in it.
    enginetest::TempDir folder;
    Database db{folder.str(), true};
    std::int64_t ticket = 0;
};

TEST_F(ScratchStateSaverTest, WhatIsHandedOverLastIsWhatTheStoreHolds) {
    ScratchStateSaver saver(TicketInPlayStore(db), ticket);
    for (int bits = 0; bits < 256; bits += 15) {
        saver.save(state(static_cast<std::uint8_t>(bits)));
    }
    saver.save(state(0xFF));
    saver.flush();
    EXPECT_EQ(TicketInPlayStore(db).inPlay()->uncovered, state(0xFF));
    EXPECT_EQ(saver.takeFailure(), std::nullopt);
}

TEST_F(ScratchStateSaverTest, StoppingWritesWhatIsStillPending) {
    {
        // No flush here: leaving the block destroys the saver, and the state must be stored by
        // then.
        ScratchStateSaver saver(TicketInPlayStore(db), ticket);
        saver.save(state(0x0F));
    }
    EXPECT_EQ(TicketInPlayStore(db).inPlay()->uncovered, state(0x0F));
}

TEST_F(ScratchStateSaverTest, AFailedWriteIsReportedOnceAndTheNextOneGoesThrough) {
    ScratchStateSaver saver(TicketInPlayStore(db), ticket);
    inspect::refuseWrites(folder.dbFile(), "update on ticket", "disk full");
    saver.save(state(0x01));
    saver.flush();
    const auto failure = saver.takeFailure();
    ASSERT_TRUE(failure.has_value());
    EXPECT_NE(failure->find("disk full"), std::string::npos) << *failure;
    // Taking the failure clears it, so a second call gives nothing.
    EXPECT_EQ(saver.takeFailure(), std::nullopt);

    inspect::exec(folder.dbFile(), "drop trigger refuse");
    saver.save(state(0x03));
    saver.flush();
    EXPECT_EQ(saver.takeFailure(), std::nullopt);
    EXPECT_EQ(TicketInPlayStore(db).inPlay()->uncovered, state(0x03));
}

} // namespace
