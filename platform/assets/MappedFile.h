#pragma once
// A file mapped read-only into memory for as long as this object lives: fonts are read from it
// by every size opened, with no system call per read and only the pages touched in memory.

#include <cstddef>
#include <filesystem>

namespace engine {

class MappedFile {
public:
    // Empty (data() null) when the file cannot be opened or mapped; errno says why.
    explicit MappedFile(const std::filesystem::path& file);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const void* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    void* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace engine
