/*
 * Formats and parses local dates and times and does arithmetic on them through a count of seconds
 * since 1970-01-01. The clock either adds its elapsed time to a fixed start, with no time zone or
 * daylight saving involved, or asks the system for the local time. Parsing accepts one fixed
 * layout and only real calendar dates.
 */
#include "platform/device/Clock.h"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace engine {
namespace {

std::string twoDigits(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

// Reads exactly len digits at pos. The digits are checked first because from_chars alone would
// accept a minus sign, and would read "1a" as 1.
bool readInt(std::string_view text, std::size_t pos, std::size_t len, int& out) {
    if (pos + len > text.size()) {
        return false;
    }
    const char* first = text.data() + pos;
    for (std::size_t i = 0; i < len; ++i) {
        if (first[i] < '0' || first[i] > '9') {
            return false;
        }
    }
    return std::from_chars(first, first + len, out).ec == std::errc{};
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long long daysFromCivil(int y, int m, int d) {
    const std::chrono::year_month_day ymd{std::chrono::year{y},
                                          std::chrono::month{static_cast<unsigned>(m)},
                                          std::chrono::day{static_cast<unsigned>(d)}};
    return std::chrono::sys_days{ymd}.time_since_epoch().count();
}

} // namespace

std::string LocalDateTime::date() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d/", year);
    return buf + twoDigits(month) + "/" + twoDigits(day);
}

std::string LocalDateTime::timeOfDay() const {
    return twoDigits(hour) + ":" + twoDigits(minute) + ":" + twoDigits(second);
}

std::optional<LocalDateTime> parseLocalDateTime(std::string_view text) {
    LocalDateTime t;
    // The length is tested first, so the indexing after it stays inside the text.
    if (text.size() != 19 || text[4] != '/' || text[7] != '/' || text[10] != ' ' ||
        text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    if (!readInt(text, 0, 4, t.year) || !readInt(text, 5, 2, t.month) ||
        !readInt(text, 8, 2, t.day) || !readInt(text, 11, 2, t.hour) ||
        !readInt(text, 14, 2, t.minute) || !readInt(text, 17, 2, t.second)) {
        return std::nullopt;
    }
    const std::chrono::year_month_day ymd{std::chrono::year{t.year},
                                          std::chrono::month{static_cast<unsigned>(t.month)},
                                          std::chrono::day{static_cast<unsigned>(t.day)}};
    // ok() refuses days the month does not have, such as 2023/02/29. Negative values need no test,
    // since readInt takes digits only.
    if (!ymd.ok() || t.hour > 23 || t.minute > 59 || t.second > 59) {
        return std::nullopt;
    }
    return t;
}

LocalDateTime addSeconds(const LocalDateTime& start, long long seconds) {
    long long total = daysFromCivil(start.year, start.month, start.day) * 86400LL +
                      start.hour * 3600LL + start.minute * 60LL + start.second + seconds;
    long long days = total / 86400;
    long long rest = total % 86400;
    // Division rounds toward zero, so a moment before 1970 leaves a negative rest. A total of -1
    // gives day 0 and rest -1, which becomes day -1 and 86399: 1969/12/31 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    const std::chrono::year_month_day ymd{std::chrono::sys_days{std::chrono::days{days}}};
    LocalDateTime t;
    t.year = static_cast<int>(ymd.year());
    t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    t.hour = static_cast<int>(rest / 3600);
    // A rest of 3725 gives hour 1, then 125 / 60 = 2 minutes and 5 seconds.
    t.minute = static_cast<int>(rest % 3600 / 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

LocalDateTime Clock::now() const {
    if (start_) {
        // The cast drops the fraction: 59.9 seconds elapsed still counts as 59.
        return addSeconds(*start_, static_cast<long long>(elapsed_));
    }
    const std::time_t raw = std::time(nullptr);
    std::tm local{};
    localtime_r(&raw, &local);
    // std::tm counts years from 1900 and months from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

} // namespace engine
