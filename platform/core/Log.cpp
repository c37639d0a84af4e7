/*
 * Passes each line to SDL's log and to the registered sinks. All settings sit in one shared state
 * behind its mutex; write copies what it needs under that lock and delivers after releasing it, on
 * the caller's thread. LogCapture is itself a sink, with a second mutex for its lines.
 */
#include "platform/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <map>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::map<int, Log::Sink> sinks;
    // Ids start at 1, which leaves 0 free to mean "no sink", as LogFile uses it.
    int nextId = 1;
    bool sdlOutput = true;
    LogLevel terminalLevel = LogLevel::Warning;
};

LogState& state() {
    // Built on first use, so a log call made during static initialisation finds it ready.
    static LogState s;
    return s;
}

} // namespace

void Log::write(LogLevel level, std::string_view text) {
    auto& s = state();
    // Copies, so the sinks run without the lock: the mutex is not recursive, and a sink that added
    // or removed one would otherwise deadlock.
    std::vector<Sink> sinks;
    bool sdl = false;
    {
        std::lock_guard lock(s.mutex);
        // The map is ordered by id, so sinks get a line in the order they were added.
        for (const auto& [id, sink] : s.sinks) {
            sinks.push_back(sink);
        }
        // Relies on LogLevel running from Info up to Error: at Warning (1), an Info line (0) stays
        // off the terminal.
        sdl = s.sdlOutput && static_cast<int>(level) >= static_cast<int>(s.terminalLevel);
    }
    const LogLine line{level, std::string(text)};
    if (sdl) {
        const auto priority = level == LogLevel::Error     ? SDL_LOG_PRIORITY_ERROR
                              : level == LogLevel::Warning ? SDL_LOG_PRIORITY_WARN
                                                           : SDL_LOG_PRIORITY_INFO;
        // The text goes in as an argument, so a percent sign in it is not read as a format.
        SDL_LogMessage(SDL_LOG_CATEGORY_APPLICATION, priority, "%s", line.text.c_str());
    }
    for (const auto& sink : sinks) {
        sink(line);
    }
}

int Log::addSink(Sink sink) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    const int id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

std::size_t Log::sinkCount() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.sinks.size();
}

void Log::removeSink(int id) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}

void Log::setSdlOutput(bool enabled) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.sdlOutput = enabled;
}

void Log::setTerminalLevel(LogLevel lowest) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.terminalLevel = lowest;
}

// The sink captures this, so the object must stay where it is. id_ is declared last, so the mutex
// and the lines exist before the first line can arrive.
LogCapture::LogCapture()
    : id_(Log::addSink([this](const LogLine& line) {
          std::lock_guard lock(mutex_);
          lines_.push_back(line);
      })) {}

LogCapture::~LogCapture() {
    Log::removeSink(id_);
}

std::vector<LogLine> LogCapture::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<std::string> LogCapture::texts() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    out.reserve(lines_.size());
    for (const auto& l : lines_) {
        out.push_back(l.text);
    }
    return out;
}

bool LogCapture::contains(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.text.find(fragment) != std::string::npos;
    });
}

// Compares whole texts, where contains accepts a part: "load" does not count a line "load failed".
std::size_t LogCapture::count(std::string_view exactText) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(
        lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == exactText; }));
}

void LogCapture::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

} // namespace engine
