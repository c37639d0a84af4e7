#pragma once
// The local wall clock. The real one reads the system's local time; a fixed start
// (--clock "yyyy/MM/dd HH:mm:ss") moves on with the engine's unscaled time, so a scripted run
// sees the same dates every time.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct LocalDateTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    // "yyyy/MM/dd"
    std::string date() const;
    // "HH:mm:ss", 24-hour clock
    std::string timeOfDay() const;
    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

// Parses "yyyy/MM/dd HH:mm:ss"; none when the text is not a valid date and time.
std::optional<LocalDateTime> parseLocalDateTime(std::string_view text);
// The date and time `seconds` later (whole seconds, calendar-correct).
LocalDateTime addSeconds(const LocalDateTime& start, long long seconds);

class Clock {
public:
    // The system clock.
    Clock() = default;
    // A fixed start moved on by elapsed().
    explicit Clock(LocalDateTime start) : start_(start) {}

    LocalDateTime now() const;
    // The engine tells the clock how much unscaled time has passed since the run began.
    void setElapsed(double seconds) { elapsed_ = seconds; }
    bool fixed() const { return start_.has_value(); }

private:
    std::optional<LocalDateTime> start_;
    double elapsed_ = 0.0;
};

} // namespace engine
