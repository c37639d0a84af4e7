/*
 * Checks which contents of the setting file shareServerBaseAddress accepts, and when it falls back
 * to SHARE_SERVER_DEFAULT with or without a log line. Each case has its own folder and log
 * capture, so nothing carries over to the next.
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
    const std::string https = "https://";
    // The prefix counts towards the limit, so this address is exactly at it and one more "a" goes
    // over.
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
        {"not a web address", "ftp://s.example\n", SHARE_SERVER_DEFAULT, false},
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
            // Binary mode keeps the line ends byte for byte on platforms that would translate
            // them.
            std::ofstream(folder.path() / SHARE_SERVER_FILE, std::ios::binary) << *c.file;
        }
        EXPECT_EQ(shareServerBaseAddress(folder.str()), c.address);
        EXPECT_EQ(log.contains("The share server address in shareserver.txt is"), c.logged);
    }
}

} // namespace
