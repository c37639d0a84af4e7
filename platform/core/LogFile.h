#pragma once
// The debug log written to a file (the --log option): every line, flushed as it is written, for
// as long as this lives. Its sink leaves the log when it goes, on every path out of a run, so
// nothing ever writes through a file that is gone.

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class LogFile {
public:
    // Opens (and empties) the file; isOpen() tells whether that worked. A file that cannot be
    // opened adds no sink.
    explicit LogFile(const std::filesystem::path& file);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    bool isOpen() const { return sink_ != 0; }
    // Why the file could not be opened, or a line not written (the first time it happened); ""
    // while all went in. A file that opens can still refuse every write (a full disk,
    // /dev/full).
    std::string failure() const;

private:
    struct Stream;
    // Shared with the sink: a line another thread is writing as this goes still has its file.
    std::shared_ptr<Stream> stream_;
    int sink_ = 0;
};

} // namespace engine
