// Where the per-user data folder lies for each kind of environment a desktop hands the game.

#include "platform/device/DataFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace {

using engine::UserFolderSources;

// One row's view of the system. A variable that is absent from the map differs from one present
// with empty text, and an accountHome without a value means no account, which differs from an
// account whose home is blank.
struct Environment {
    std::map<std::string, std::string> variables; // absent: unset
    std::optional<std::string> accountHome;
};

UserFolderSources sourcesOf(const Environment& e) {
    // Both lambdas hold their own copy of the environment, so the sources stay valid after the
    // argument is gone.
    return {[e](const char* name) -> std::optional<std::string> {
                const auto at = e.variables.find(name);
                return at != e.variables.end() ? std::optional<std::string>(at->second)
                                               : std::nullopt;
            },
            [e] { return e.accountHome; }};
}

// An absolute XDG_DATA_HOME is taken as it stands. Otherwise .local/share is appended to the first
// absolute path among HOME and the account's home, and with neither there is no folder. HOME and
// the account point to different places, ann and pw, so the result reveals which one was used.
TEST(XdgDataHome, FollowsTheBaseDirectoryRules) {
    struct Case {
        const char* label;
        Environment environment;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"XDG_DATA_HOME unset", {{{"HOME", "/home/ann"}}, "/home/pw"}, "/home/ann/.local/share"},
        {"XDG_DATA_HOME empty",
         {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/ann"}}, "/home/pw"},
         "/home/ann/.local/share"},
        {"XDG_DATA_HOME relative",
         {{{"XDG_DATA_HOME", "data"}, {"HOME", "/home/ann"}}, "/home/pw"},
         "/home/ann/.local/share"},
        {"XDG_DATA_HOME dot-relative",
         {{{"XDG_DATA_HOME", "./share"}, {"HOME", "/home/ann"}}, "/home/pw"},
         "/home/ann/.local/share"},
        {"XDG_DATA_HOME absolute",
         {{{"XDG_DATA_HOME", "/srv/ann/data"}, {"HOME", "/home/ann"}}, "/home/pw"},
         "/srv/ann/data"},
        {"XDG_DATA_HOME absolute, HOME unset",
         {{{"XDG_DATA_HOME", "/srv/ann/data"}}, std::nullopt},
         "/srv/ann/data"},
        {"HOME unset: the account's home",
         {{{"XDG_DATA_HOME", ""}}, "/home/pw"},
         "/home/pw/.local/share"},
        {"HOME empty: the account's home", {{{"HOME", ""}}, "/home/pw"}, "/home/pw/.local/share"},
        {"HOME relative: the account's home",
         {{{"HOME", "ann"}}, "/home/pw"},
         "/home/pw/.local/share"},
        {"HOME with a trailing slash", {{{"HOME", "/root/"}}, std::nullopt}, "/root/.local/share"},
        {"no HOME and no account", {{}, std::nullopt}, std::nullopt},
        {"no HOME, an account without a home", {{}, ""}, std::nullopt},
        {"no HOME, an account with a relative home", {{}, "home"}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto folder = engine::xdgDataHome(sourcesOf(c.environment));
        if (c.expected) {
            ASSERT_TRUE(folder.has_value());
            // Normalizing removes doubled slashes and the like from the result only, so the
            // expected paths must be written in normal form.
            EXPECT_EQ(folder->lexically_normal(), std::filesystem::path(*c.expected));
        } else {
            // The message is built only when the check fails, and then folder does hold a value to
            // print.
            EXPECT_FALSE(folder.has_value()) << *folder;
        }
    }
}

} // namespace
