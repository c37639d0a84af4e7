#pragma once
// A service's small state document in one JSON file of the data folder: read once at start,
// written whole after every change. A file that cannot be read back is set aside as
// "<name>.bad" (never deleted) and the service starts fresh.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <string>

namespace engine {

class JsonStateFile {
public:
    // Reads the parsed document into the service's state; throws (any std::exception) when
    // the document does not have the expected shape.
    using Reader = std::function<void(const nlohmann::json&)>;

    // `owner` names the service in the debug log.
    JsonStateFile(std::filesystem::path path, std::string owner);

    // True when the file existed and `read` accepted it. False means a fresh start: no file,
    // or a bad one (logged, and moved aside when possible).
    bool load(const Reader& read);

    // Replaces the file with `doc` through a temporary file, so a failed write leaves the old
    // state in place. Text that is not valid UTF-8 is stored with replacement characters.
    // Failures are logged and return false; the in-memory state stays as it is.
    bool save(const nlohmann::json& doc);

    // False after a bad file could not be moved aside: saving would destroy it.
    bool writable() const { return writable_; }
    const std::filesystem::path& path() const { return path_; }

private:
    void setAside(const std::string& reason);

    std::filesystem::path path_;
    std::string owner_;
    bool writable_ = true;
};

} // namespace engine
