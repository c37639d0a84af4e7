#pragma once
// Takes write permission off a file or folder for as long as it lives. Root writes through
// permission bits (and CI runs as root), so the path is made immutable as well where the file
// system allows it; writable() tells whether either held.

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <system_error>

namespace enginetest {

class ReadOnlyPath {
public:
    explicit ReadOnlyPath(std::filesystem::path path) : path_(std::move(path)) {
        std::filesystem::permissions(path_, WRITE_BITS, std::filesystem::perm_options::remove);
        immutable_ = setImmutable(true);
    }
    ~ReadOnlyPath() {
        if (immutable_) {
            setImmutable(false);
        }
        std::error_code ignored;
        std::filesystem::permissions(path_, WRITE_BITS, std::filesystem::perm_options::add,
                                     ignored);
    }
    ReadOnlyPath(const ReadOnlyPath&) = delete;
    ReadOnlyPath& operator=(const ReadOnlyPath&) = delete;

    // Whether this user can still write there (a folder: make a file in it; a file: open it
    // for writing).
    bool writable() const {
        if (std::filesystem::is_directory(path_)) {
            const std::filesystem::path probe = path_ / "probe";
            const bool made = static_cast<bool>(std::ofstream(probe));
            std::error_code ignored;
            std::filesystem::remove(probe, ignored);
            return made;
        }
        return static_cast<bool>(std::ofstream(path_, std::ios::app));
    }

private:
    static constexpr auto WRITE_BITS = std::filesystem::perms::owner_write |
                                       std::filesystem::perms::group_write |
                                       std::filesystem::perms::others_write;
    bool setImmutable(bool on) const {
        const int fd = ::open(path_.c_str(), O_RDONLY);
        if (fd < 0) {
            return false;
        }
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    std::filesystem::path path_;
    bool immutable_ = false;
};

} // namespace enginetest
