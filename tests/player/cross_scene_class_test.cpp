/*
 * Checks the static state that scenes hand to each other, and the settings record it points to.
 * The record is held by shared pointer, so a change through one owner shows through the other, and
 * it lives until the last owner lets go.
 */
#include "player/CrossSceneClass.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CrossSceneClassTest : public ::testing::Test {
protected:
    // Static members outlive a test, so they are reset on both sides: before, against leftovers
    // from elsewhere, and after, for whatever runs next.
    void SetUp() override { CrossSceneClass::reset(); }
    void TearDown() override { CrossSceneClass::reset(); }
};

TEST_F(CrossSceneClassTest, StartsAsAtProcessStart) {
    CrossSceneClass::settings = std::make_shared<SettingsClass>();
    CrossSceneClass::alreadyBeenHomeScreen = true;
    CrossSceneClass::screenWidtch = 1081;

    CrossSceneClass::reset();

    EXPECT_EQ(CrossSceneClass::settings, nullptr);
    EXPECT_FALSE(CrossSceneClass::alreadyBeenHomeScreen);
    EXPECT_EQ(CrossSceneClass::screenWidtch, 0);
}

// The ticket scene must see the home screen's own record, not a snapshot of it, and the record
// must outlive the home screen that made it.
TEST_F(CrossSceneClassTest, SettingsIsSharedWithTheHomeScreenAndOutlivesIt) {
    auto homeRecord = std::make_shared<SettingsClass>();
    homeRecord->name = "Ann";
    homeRecord->amount = 500;
    CrossSceneClass::settings = homeRecord;

    homeRecord->amount -= 25;
    EXPECT_EQ(CrossSceneClass::settings->amount, 475);

    // Drops the home screen's share; the static pointer is now the sole owner.
    homeRecord.reset();
    ASSERT_NE(CrossSceneClass::settings, nullptr);
    EXPECT_EQ(CrossSceneClass::settings->name, "Ann");
    EXPECT_EQ(CrossSceneClass::settings->amount, 475);
}

TEST(SettingsClassTest, FreshRecordHasNoNameNoDateAndZeroBalance) {
    const SettingsClass fresh;
    EXPECT_FALSE(fresh.name.has_value());
    EXPECT_FALSE(fresh.lastLogin.has_value());
    EXPECT_EQ(fresh.amount, 0);
}

} // namespace
