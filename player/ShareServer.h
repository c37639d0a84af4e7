#pragma once
// The share server's base address, a setting: the first line of "shareserver.txt" in the data
// folder when that file exists, the built-in default otherwise. Share links are built on it.

#include <cstddef>
#include <string>

inline constexpr const char* SHARE_SERVER_FILE = "shareserver.txt";
inline constexpr const char* SHARE_SERVER_DEFAULT = "https://share.fizzgrove.games";
// A longer setting is refused (logged) and the default used.
inline constexpr std::size_t SHARE_SERVER_MAX_LENGTH = 2048;

// The base address without a trailing '/'.
std::string shareServerBaseAddress(const std::string& dataFolder);
