/*
 * Turns the first line of a settings file into a base address that links can be appended to, and
 * encodes the values that go into such links. shareServerBaseAddress() reads the line, trims its
 * end and passes it to baseAddressProblem(), which takes the address apart into scheme, host, port
 * and path and returns the first objection it meets. An objection is logged and the default
 * returned, so callers get a usable address either way. The character tests compare ASCII ranges
 * directly and so do not depend on the locale.
 */
#include "player/ShareServer.h"

#include "platform/core/Log.h"

#include <fstream>
#include <string>

namespace {

bool isAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isHex(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool isUnreserved(char c) {
    return isAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~';
}
// What a path may hold besides '/' and %XX escapes.
bool isPathCharacter(char c) {
    return isUnreserved(c) || std::string_view("!$&'()*+,;=:@").find(c) != std::string_view::npos;
}

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

// A host name (labels of letters, digits and '-', not starting or ending with '-'), an IPv4
// address in that form too, or an IPv6 address in brackets.
bool isHost(std::string_view host) {
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        const std::string_view inner = host.substr(1, host.size() - 2);
        return inner.find(':') != std::string_view::npos &&
               inner.find_first_not_of("0123456789abcdefABCDEF:.") == std::string_view::npos;
    }
    if (host.empty() || host.size() > 253) {
        return false;
    }
    std::size_t start = 0;
    // The bound is <= so that a trailing dot is seen as an empty last label: for "a." start
    // becomes 2, equal to the size, and the host is refused. For "a.b" start ends at 4 and the
    // loop stops.
    while (start <= host.size()) {
        std::size_t end = host.find('.', start);
        if (end == std::string_view::npos) {
            end = host.size();
        }
        const std::string_view label = host.substr(start, end - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') {
            return false;
        }
        for (const char c : label) {
            if (!isAlpha(c) && !isDigit(c) && c != '-') {
                return false;
            }
        }
        start = end + 1;
    }
    return true;
}

} // namespace

std::optional<std::string> baseAddressProblem(std::string_view address) {
    // Runs first so that the later steps see only printable ASCII; the path message below can then
    // quote the offending character as it is.
    for (const char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7F) {
            return "it holds a blank, a control byte or a character outside ASCII";
        }
    }
    const std::size_t schemeEnd = address.find("://");
    const std::string scheme =
        schemeEnd == std::string_view::npos ? "" : lowered(address.substr(0, schemeEnd));
    if (scheme != "http" && scheme != "https") {
        return "it does not start with http:// or https://";
    }
    // A missing "://" gave an empty scheme and has already returned, so schemeEnd is a real
    // position here.
    const std::string_view rest = address.substr(schemeEnd + 3);
    const std::size_t pathStart = rest.find('/');
    const std::string_view authority = rest.substr(0, pathStart);
    const std::string_view path =
        pathStart == std::string_view::npos ? std::string_view() : rest.substr(pathStart);
    // Only the authority is searched, since '@' is an ordinary character in a path such as "/@me".
    if (authority.find('@') != std::string_view::npos) {
        return "it has a user part (before an '@')";
    }
    if (rest.find_first_of("?#") != std::string_view::npos) {
        return "it has a query or a fragment";
    }
    std::string_view host = authority;
    const std::size_t colon = authority.rfind(':');
    // A ']' after the last colon means the colon belongs to an IPv6 address. "[::1]" therefore has
    // no port, while "[::1]:8080" splits into host "[::1]" and port "8080".
    if (colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos) {
        const std::string_view port = authority.substr(colon + 1);
        host = authority.substr(0, colon);
        // The order matters: with one to five digits established first, std::stoi sees at most
        // 99999 and cannot throw.
        if (port.empty() || port.size() > 5 ||
            port.find_first_not_of("0123456789") != std::string_view::npos ||
            std::stoi(std::string(port)) > 65535 || std::stoi(std::string(port)) == 0) {
            return "its port is not a number from 1 to 65535";
        }
    }
    if (!isHost(host)) {
        return "it has no host, or a host that is not a name or an address";
    }
    for (std::size_t i = 0; i < path.size(); ++i) {
        const char c = path[i];
        if (c == '%') {
            // Both digits must lie inside the path: in "/%4" the '%' is at 1 and 1 + 2 reaches the
            // size 3, so it is refused; "/%41" passes.
            if (i + 2 >= path.size() || !isHex(path[i + 1]) || !isHex(path[i + 2])) {
                return "its path has a '%' that is not a %XX escape";
            }
            i += 2;
        } else if (c != '/' && !isPathCharacter(c)) {
            return std::string("its path holds '") + c + "'";
        }
    }
    return std::nullopt;
}

std::string percentEncoded(std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (isUnreserved(c)) {
            out += c;
        } else {
            // Through unsigned char the shift gives an index from 0 to 15 even for bytes above
            // 0x7F, where a plain char may be negative. A '/' (0x2F) becomes "%2F", and a UTF-8
            // letter of two bytes becomes two escapes.
            const auto byte = static_cast<unsigned char>(c);
            out += '%';
            out += HEX[byte >> 4];
            out += HEX[byte & 0x0F];
        }
    }
    return out;
}

std::string shareServerBaseAddress(const std::string& dataFolder) {
    std::ifstream in(dataFolder + "/" + SHARE_SERVER_FILE);
    std::string line;
    // A missing or empty file gives the default without a log entry. A blank first line is read
    // successfully and is refused further down, with one.
    if (!in || !std::getline(in, line)) {
        return SHARE_SERVER_DEFAULT;
    }
    const std::string refused =
        "The share server address in " + std::string(SHARE_SERVER_FILE) + " ";
    if (line.size() > SHARE_SERVER_MAX_LENGTH) {
        engine::Log::error(refused + "is " + std::to_string(line.size()) +
                           " characters long (at most " + std::to_string(SHARE_SERVER_MAX_LENGTH) +
                           "); the default is used");
        return SHARE_SERVER_DEFAULT;
    }
    // The line's own end (a Windows CR) and trailing slashes are not part of the address.
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    while (!line.empty() && line.back() == '/') {
        line.pop_back();
    }
    if (const std::optional<std::string> problem = baseAddressProblem(line)) {
        engine::Log::error(refused + "cannot be used: " + *problem + "; the default is used");
        return SHARE_SERVER_DEFAULT;
    }
    return line;
}
