/*
 * Writes log lines to a file through a sink that shares ownership of the stream, because
 * Log::write may still be calling its copy of the sink after removeSink returns.
 */
#include "platform/core/LogFile.h"

#include "platform/core/Log.h"

#include <fstream>
#include <mutex>

namespace engine {

struct LogFile::Stream {
    std::mutex mutex;
    std::ofstream out;
};

LogFile::LogFile(const std::filesystem::path& file) : stream_(std::make_shared<Stream>()) {
    stream_->out.open(file, std::ios::trunc);
    if (!stream_->out) {
        return;
    }
    sink_ = Log::addSink([stream = stream_](const LogLine& line) {
        // Log calls sinks outside its own lock, so two threads can arrive here together.
        const std::lock_guard lock(stream->mutex);
        stream->out << line.text << '\n';
        stream->out.flush();
    });
}

LogFile::~LogFile() {
    if (sink_ != 0) {
        Log::removeSink(sink_);
    }
}

} // namespace engine
