/*
 * Finds the folder where a user's data belongs and checks that a folder can be used.
 * userDataFolder builds the usual environment and account sources, passes them to xdgDataHome and
 * appends organisation and application to the base it gets back. Taking the sources as functions
 * lets xdgDataHome work without touching the real environment. Finding a folder creates nothing on
 * the XDG path; ensureWritableFolder does that separately and reports problems by throwing.
 */
#include "platform/device/DataFolder.h"

#include "platform/core/SystemError.h"

#include <SDL.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

namespace engine {

void ensureWritableFolder(const std::filesystem::path& folder) {
    const std::string named = "The data folder '" + folder.string() + "' ";
    std::error_code ec;
    // A folder that already exists is no error here, so repeated starts pass.
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        throw std::runtime_error(named + "cannot be created: " + ec.message());
    }
    if (!std::filesystem::is_directory(folder, ec)) {
        throw std::runtime_error(named + "is not a folder");
    }
    // Permission bits do not tell the whole story (root, read-only mounts, immutable
    // folders): a file made and removed again does.
    const std::filesystem::path probe = folder / ".scratch-write-probe";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        throw std::runtime_error(named + "cannot be written: " + systemErrorReason(errno));
    }
    ::close(fd);
    // Only the successful open counts as proof; the result of the removal is not looked at.
    std::filesystem::remove(probe, ec);
}

namespace {

// A folder named by the environment is taken only when it is absolute; anything else counts
// as unset.
std::optional<std::filesystem::path> absoluteFolder(const std::optional<std::string>& value) {
    if (!value || value->empty() || value->front() != '/') {
        return std::nullopt;
    }
    return std::filesystem::path(*value);
}

std::optional<std::string> accountHomeFolder() {
    const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no limit, so 16384 bytes is the first try then.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    constexpr std::size_t LARGEST_ENTRY = 1 << 20;
    // ERANGE means the entry did not fit. From 16384 bytes the buffer doubles at most six times,
    // to 1048576, and an entry that still does not fit counts as none.
    while (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
           buffer.size() < LARGEST_ENTRY) {
        buffer.resize(buffer.size() * 2);
    }
    if (found == nullptr || found->pw_dir == nullptr) {
        return std::nullopt;
    }
    // pw_dir points into the local buffer, so the text must be copied out before returning.
    return std::string(found->pw_dir);
}

} // namespace

std::optional<std::filesystem::path> xdgDataHome(const UserFolderSources& sources) {
    if (auto data = absoluteFolder(sources.environment("XDG_DATA_HOME"))) {
        return data;
    }
    auto home = absoluteFolder(sources.environment("HOME"));
    // The account is asked only when HOME is unusable, and its answer must be absolute too.
    if (!home && sources.accountHome) {
        home = absoluteFolder(sources.accountHome());
    }
    if (!home) {
        return std::nullopt;
    }
    return *home / ".local" / "share";
}

UserFolderSources processUserFolderSources() {
    return {[](const char* name) -> std::optional<std::string> {
                const char* value = std::getenv(name);
                return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
            },
            accountHomeFolder};
}

std::filesystem::path userDataFolder(const std::string& organisation,
                                     const std::string& application) {
#if defined(__unix__) && !defined(__EMSCRIPTEN__) && !defined(__ANDROID__)
    // SDL's own lookup takes an empty XDG_DATA_HOME as a path and puts the folder at "/".
    const auto base = xdgDataHome(processUserFolderSources());
    return base ? *base / organisation / application : std::filesystem::path("./data");
#else
    // SDL allocates this string, so it has to go back through SDL_free on every way out.
    const std::unique_ptr<char, decltype(&SDL_free)> path(
        SDL_GetPrefPath(organisation.c_str(), application.c_str()), SDL_free);
    return path ? std::filesystem::path(path.get()) : std::filesystem::path("./data");
#endif
}

} // namespace engine
