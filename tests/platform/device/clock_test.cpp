/*
 * Covers the local date and time: reading it from text, printing it, adding seconds and letting a
 * fixed clock run on with the engine. The tables concentrate on the edges of the calendar, such as
 * month ends and leap days. The tests for adding seconds read their start from text and print the
 * result, so they rely on the parsing and printing tested before them.
 */
#include "platform/device/Clock.h"

#include "support/EngineFixture.h"

#include "platform/device/Device.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using engine::LocalDateTime;

TEST(ClockParseTest, ReadsOnlyValidDatesInTheExactFormat) {
    struct Case {
        const char* text;
        // Empty when the text has to be refused.
        std::optional<LocalDateTime> expected;
    };
    // 2028 is a leap year as a multiple of 4, and 2000 as a multiple of 400, but 1900 is a
    // multiple of 100 and not of 400. In the malformed rows the widths and separators count: "+2"
    // fills two places and would pass a number reader that accepts signs.
    const Case cases[] = {
        {"2026/12/23 10:00:00", LocalDateTime{2026, 12, 23, 10, 0, 0}},
        {"2028/02/29 23:59:59", LocalDateTime{2028, 2, 29, 23, 59, 59}},
        {"2000/02/29 00:00:00", LocalDateTime{2000, 2, 29, 0, 0, 0}},
        {"2026/02/29 10:00:00", std::nullopt}, // not a leap year
        {"1900/02/29 10:00:00", std::nullopt},
        {"2026/04/31 10:00:00", std::nullopt},
        {"2026/13/01 10:00:00", std::nullopt},
        {"2026/00/10 10:00:00", std::nullopt},
        {"2026/12/23 24:00:00", std::nullopt},
        {"2026/12/23 10:60:00", std::nullopt},
        {"2026/12/23 10:00:60", std::nullopt},
        {"2026-12-23 10:00:00", std::nullopt},
        {"2026/12/23T10:00:00", std::nullopt},
        {"2026/1/23 10:00:00", std::nullopt},
        {"2026/12/23 10:00", std::nullopt},
        {"2026/12/23 10:00:00 ", std::nullopt},
        {"2026/+2/23 10:00:00", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::parseLocalDateTime(c.text), c.expected) << "'" << c.text << "'";
    }
}

TEST(ClockParseTest, DateAndTimeOfDayPrintWithLeadingZeros) {
    const LocalDateTime t{2026, 3, 7, 9, 5, 1};
    EXPECT_EQ(t.date(), "2026/03/07");
    EXPECT_EQ(t.timeOfDay(), "09:05:01");
}

TEST(ClockAddSecondsTest, CrossesDayMonthAndYearEnds) {
    struct Case {
        const char* start;
        // May be negative, which moves back in time.
        long long seconds;
        const char* expected;
    };
    // One row by hand: from 23:59:30 on 31 January, 30 of the 45 seconds reach midnight and 15
    // remain, giving 00:00:15 on 1 February. In 2028, 365 days from 1 January end on 31 December,
    // because that year has 366.
    const Case cases[] = {
        {"2026/12/23 10:00:00", 0, "2026/12/23 10:00:00"},
        {"2026/12/23 10:00:00", 59, "2026/12/23 10:00:59"},
        {"2026/12/23 23:59:59", 1, "2026/12/24 00:00:00"},
        {"2026/01/31 23:59:30", 45, "2026/02/01 00:00:15"},
        {"2026/02/28 12:00:00", 86400, "2026/03/01 12:00:00"},
        {"2028/02/28 12:00:00", 86400, "2028/02/29 12:00:00"},
        {"2026/04/30 23:00:00", 3600, "2026/05/01 00:00:00"},
        {"2026/12/31 23:59:59", 1, "2027/01/01 00:00:00"},
        {"2026/12/31 00:00:00", 2 * 86400, "2027/01/02 00:00:00"},
        {"2026/01/01 00:00:00", 365LL * 86400, "2027/01/01 00:00:00"},
        {"2028/01/01 00:00:00", 365LL * 86400, "2028/12/31 00:00:00"},
        {"2027/01/01 00:00:00", -1, "2026/12/31 23:59:59"},
        {"2026/03/01 00:00:00", -86400, "2026/02/28 00:00:00"},
    };
    for (const Case& c : cases) {
        const auto start = engine::parseLocalDateTime(c.start);
        // Stops here on a mistyped start, since the next line dereferences the optional.
        ASSERT_TRUE(start) << c.start;
        const LocalDateTime later = engine::addSeconds(*start, c.seconds);
        EXPECT_EQ(later.date() + " " + later.timeOfDay(), c.expected)
            << c.start << " + " << c.seconds;
    }
}

TEST(ClockTest, AFixedClockMovesOnWithTheEnginesUnscaledTime) {
    enginetest::EngineFixture fx;
    fx.engine().device().setClock(
        engine::Clock(*engine::parseLocalDateTime("2026/12/31 23:59:58")));
    // Stops scaled time, so a clock that followed it would still read 58 seconds below.
    fx.engine().time().timeScale = 0.0f;
    // 60 frames make one second, from 58 to 59; the second batch crosses midnight and the year end
    // together.
    fx.frames(60);
    EXPECT_EQ(fx.engine().device().now().timeOfDay(), "23:59:59");
    fx.frames(60);
    EXPECT_EQ(fx.engine().device().now().date(), "2027/01/01");
    EXPECT_EQ(fx.engine().device().now().timeOfDay(), "00:00:00");
    EXPECT_TRUE(fx.engine().device().clock().fixed());
}

} // namespace
