/*
 * Checks how the base address for share links is read from a setting file, which lines are
 * accepted, and how link values are encoded. Each address case writes its line to a fresh folder,
 * then compares both the address returned and the log with what is expected. baseAddressProblem
 * judges a line by itself, while shareServerBaseAddress reads the file and falls back to the
 * default, logging a refusal but not an absent file.
 */
#include "player/ShareServer.h"

#include "platform/core/Log.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

namespace {

TEST(ShareServerTest, TheSettingIsTakenOnlyWhenItIsAWebAddressOfBoundedLength) {
    const std::string https = "https://s.example/";
    // The prefix is 18 characters, so at the limit of 2048 named in the cases 2030 letters fill it
    // exactly. The line ending does not count towards the length, and one more letter makes the
    // line too long.
    const std::string longest = https + std::string(SHARE_SERVER_MAX_LENGTH - https.size(), 'a');
    struct Case {
        const char* label;
        std::optional<std::string> file; // absent: no setting file
        std::string address;
        bool logged;
    };
    const Case cases[] = {
        {"no file", std::nullopt, SHARE_SERVER_DEFAULT, false},
        {"trailing slash and CR", "https://s.example/\r\n", "https://s.example", false},
        {"not a web address", "ftp://s.example\n", SHARE_SERVER_DEFAULT, true},
        {"2048 characters", longest + "\n", longest, false},
        {"2049 characters", longest + "a\n", SHARE_SERVER_DEFAULT, true},
        {"10 MB", https + std::string(10'000'000, 'a'), SHARE_SERVER_DEFAULT, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine::Log::setSdlOutput(false);
        engine::LogCapture log;
        enginetest::TempDir folder;
        if (c.file) {
            // Binary mode keeps the carriage return and line feed exactly as the case spells them
            // on every platform.
            std::ofstream(folder.path() / SHARE_SERVER_FILE, std::ios::binary) << *c.file;
        }
        EXPECT_EQ(shareServerBaseAddress(folder.str()), c.address);
        EXPECT_EQ(log.contains("The share server address in shareserver.txt "), c.logged);
    }
}

// What reaches the posted link and the dialog is an absolute web address and nothing else: a
// line that is anything more is logged and the default used.
TEST(ShareServerTest, OnlyAnAbsoluteWebAddressWithAHostAndNoUserPartIsTaken) {
    struct Case {
        const char* label;
        std::string line;
        bool taken;
    };
    const Case cases[] = {
        {"host", "https://share.example", true},
        {"http, port and path", "http://share.example:8080/games/x%20y", true},
        {"upper-case scheme", "HTTPS://share.example", true},
        {"IPv4", "https://192.0.2.7", true},
        {"IPv6 with port", "https://[2001:db8::1]:443", true},
        {"CR inside the line", "https://share.example\r/evil", false},
        {"markup", "https://share.example/\"><script>alert(1)</script>", false},
        {"space", "https://share.example/a b", false},
        {"tab", "https://share.example\t", false},
        {"control byte", std::string("https://share.example/\x01"), false},
        {"invalid UTF-8", "https://share.example/\xC3\x28", false},
        {"UTF-8 host", "https://sh\xC3\xA4re.example", false},
        {"user part", "https://share.example@evil.example", false},
        {"user and password", "https://u:p@evil.example/x", false},
        {"no host", "https:///path", false},
        {"no host, port only", "https://:443", false},
        {"scheme only", "https://", false},
        {"no scheme", "share.example", false},
        {"javascript", "javascript:alert(1)", false},
        {"query", "https://share.example/?x=1", false},
        {"fragment", "https://share.example#top", false},
        {"bad port", "https://share.example:99999", false},
        {"port not a number", "https://share.example:x", false},
        {"bad escape", "https://share.example/%zz", false},
        {"host with underscore", "https://share_x.example", false},
        {"label starting with a hyphen", "https://-share.example", false},
        {"backslash", "https://share.example\\@evil.example", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine::Log::setSdlOutput(false);
        engine::LogCapture log;
        enginetest::TempDir folder;
        std::ofstream(folder.path() / SHARE_SERVER_FILE, std::ios::binary) << c.line << "\n";
        EXPECT_EQ(baseAddressProblem(c.line).has_value(), !c.taken);
        // An accepted line comes back as written: the upper-case scheme and the %20 escape are not
        // normalised.
        EXPECT_EQ(shareServerBaseAddress(folder.str()), c.taken ? c.line : SHARE_SERVER_DEFAULT);
        EXPECT_EQ(log.contains("The share server address in shareserver.txt cannot be used: "),
                  !c.taken);
    }
}

// Letters, digits and - _ . ~ pass through, and other bytes become % with two upper-case hex
// digits. Encoding goes byte by byte, so the two-byte UTF-8 character C3 A9 gives %C3%A9, and a
// space gives %20 rather than a plus sign.
TEST(ShareServerTest, LinkValuesArePercentEncoded) {
    EXPECT_EQ(percentEncoded("750"), "750");
    EXPECT_EQ(percentEncoded("A-z_0.9~"), "A-z_0.9~");
    EXPECT_EQ(percentEncoded("a b&c=d/e?f#g"), "a%20b%26c%3Dd%2Fe%3Ff%23g");
    EXPECT_EQ(percentEncoded("\r\n\"<>"), "%0D%0A%22%3C%3E");
    EXPECT_EQ(percentEncoded("O'Neil \xC3\xA9"), "O%27Neil%20%C3%A9");
    EXPECT_EQ(percentEncoded("-25"), "-25");
}

} // namespace
