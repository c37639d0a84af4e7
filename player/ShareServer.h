#pragma once
// The share server's base address, a setting: the first line of "shareserver.txt" in the data
// folder when that file exists, the built-in default otherwise. Share links are built on it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

inline constexpr const char* SHARE_SERVER_FILE = "shareserver.txt";
inline constexpr const char* SHARE_SERVER_DEFAULT = "https://share.fizzgrove.games";
// A longer setting is refused (logged) and the default used.
inline constexpr std::size_t SHARE_SERVER_MAX_LENGTH = 2048;

// The base address without a trailing '/'. A setting that is not a base address (see
// baseAddressProblem) is logged and the default used.
std::string shareServerBaseAddress(const std::string& dataFolder);

// Why `address` cannot be a base address, or none when it can: it must be an absolute http or
// https URL with a host (a name, an IPv4 or a bracketed IPv6 address), an optional port and
// path, no user part, no query or fragment, and only URL characters (printable ASCII, with
// '%' only in a %XX escape).
std::optional<std::string> baseAddressProblem(std::string_view address);

// Every byte but letters, digits and "-._~" as %XX: a value that goes into a link as a query
// value or a path part.
std::string percentEncoded(std::string_view text);
