#pragma once
// The persistent data folder as the game needs it at start-up: there, a folder, and writable.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace engine {

// Creates the folder (and its parents) when missing and proves it takes a file. Throws
// std::runtime_error naming the folder and the reason when it cannot be created or written.
void ensureWritableFolder(const std::filesystem::path& folder);

// What the per-user folder is worked out from: an environment variable's value (none when it
// is unset) and the home folder the password database gives the user (none when it has none).
struct UserFolderSources {
    std::function<std::optional<std::string>(const char* name)> environment;
    std::function<std::optional<std::string>()> accountHome;
};

// The base folder for per-user data by the XDG base-directory rules: $XDG_DATA_HOME when it is
// an absolute path, else $HOME/.local/share. An empty or relative value counts as unset (a
// relative one would follow the working folder); without a usable HOME the account's home
// folder stands in. None when no absolute folder is left.
std::optional<std::filesystem::path> xdgDataHome(const UserFolderSources& sources);

// The sources of this process: its environment and its user's password database entry.
UserFolderSources processUserFolderSources();

// The system's per-user folder for an application's data (on Linux the XDG data folder's
// "organisation/application", ~/.local/share/... by default), or "./data" when the system
// offers none.
std::filesystem::path userDataFolder(const std::string& organisation,
                                     const std::string& application);

} // namespace engine
