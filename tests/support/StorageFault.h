#pragma once
// A failing disk under SQLite, for tests: while it lives, every connection opened goes through a
// thin layer over SQLite's own file system, and while armed that layer refuses what a full, a
// failing or a locked-down disk refuses (writes and syncs, or creating a journal). The game's
// store meets SQLite's real I/O results on its real code path.

#include <cstddef>
#include <ostream>

namespace enginetest {

class StorageFault {
public:
    enum class Kind {
        DiskFull,         // writes fail with SQLITE_FULL (ENOSPC)
        IoError,          // writes and syncs fail with SQLITE_IOERR (EIO)
        JournalForbidden, // a journal cannot be created (EACCES), so nothing can be written
    };

    StorageFault();
    ~StorageFault();
    StorageFault(const StorageFault&) = delete;
    StorageFault& operator=(const StorageFault&) = delete;

    void arm(Kind kind);
    void disarm();
    // How many calls were refused since the last arm.
    std::size_t refusals() const;
};

const char* kindName(StorageFault::Kind kind);

// Test output names the kind rather than its number.
inline std::ostream& operator<<(std::ostream& out, StorageFault::Kind kind) {
    return out << kindName(kind);
}

} // namespace enginetest
