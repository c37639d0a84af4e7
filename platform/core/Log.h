#pragma once
// The debug log. Lines reach the terminal through SDL's log from the terminal level up
// (warnings and errors unless the player asked for more); sinks get every line (the --log file,
// tests' capture). The log is one of the engine's process-wide services.

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    static void info(std::string_view text) { write(LogLevel::Info, text); }
    static void warning(std::string_view text) { write(LogLevel::Warning, text); }
    static void error(std::string_view text) { write(LogLevel::Error, text); }
    static void write(LogLevel level, std::string_view text);

    // Adds a sink; returns its id for removeSink. SDL's log is the default sink and can be
    // switched off (tests keep their output quiet).
    static int addSink(Sink sink);
    static void removeSink(int id);
    // How many sinks are in place (tests check a run leaves none behind).
    static std::size_t sinkCount();
    static void setSdlOutput(bool enabled);
    // The lowest level SDL's log (the terminal) shows; Warning unless changed.
    static void setTerminalLevel(LogLevel lowest);
};

// Collects every line written while it lives; the tests' window onto the debug log.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> lines() const;
    std::vector<std::string> texts() const;
    bool contains(std::string_view fragment) const;
    std::size_t count(std::string_view exactText) const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
    int id_;
};

} // namespace engine
