/*
 * Opens a file and registers a log sink that shares ownership of the stream state, so writes and
 * failure() meet under one mutex.
 */
#include "platform/core/LogFile.h"

#include "platform/core/Log.h"
#include "platform/core/SystemError.h"

#include <cerrno>
#include <fstream>
#include <mutex>

namespace engine {

struct LogFile::Stream {
    std::mutex mutex;
    std::ofstream out;
    std::string failure;
};

LogFile::LogFile(const std::filesystem::path& file) : stream_(std::make_shared<Stream>()) {
    // A stream can fail without setting errno, and a stale value would then give a false reason.
    errno = 0;
    stream_->out.open(file, std::ios::trunc);
    if (!stream_->out) {
        stream_->failure = errno != 0 ? systemErrorReason(errno) : "it cannot be opened";
        return;
    }
    sink_ = Log::addSink([stream = stream_](const LogLine& line) {
        const std::lock_guard lock(stream->mutex);
        errno = 0;
        stream->out << line.text << '\n';
        stream->out.flush();
        // The stream's error state is never cleared, so later lines fail too; the first reason
        // stays.
        if (!stream->out && stream->failure.empty()) {
            stream->failure = errno != 0 ? systemErrorReason(errno) : "the write failed";
        }
    });
}

std::string LogFile::failure() const {
    const std::lock_guard lock(stream_->mutex);
    return stream_->failure;
}

LogFile::~LogFile() {
    if (sink_ != 0) {
        Log::removeSink(sink_);
    }
}

} // namespace engine
