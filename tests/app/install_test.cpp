// `cmake --install` into a fresh prefix, then the installed game played from another folder
// after the prefix was moved: it must take its assets from the install, never from the checkout.

#include "player/StoreQueries.h"
#include "support/GameBinary.h"
#include "support/PngImage.h"
#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using enginetest::readWholeFile;
using enginetest::TempDir;

// The suite installs once; every test reads the same prefix.
class InstallTest : public ::testing::Test {
protected:
    // GoogleTest calls this once, before the first test of the suite. The outcome is only stored
    // here; SetUp turns a failed install into a failure of each test.
    static void SetUpTestSuite() {
        root_ = std::make_unique<TempDir>();
        const fs::path prefix = *root_ / "prefix";
        // `--install` copies what the build tree already holds and compiles nothing, so the build
        // has to be finished before this suite runs.
        const auto install = enginetest::runProcess(
            {.program = SCRATCH_CMAKE,
             .arguments = {"--install", SCRATCH_BUILD_DIR, "--prefix", prefix.string()}});
        installLog_ = install.output;
        installed_ = install.exitCode == 0;
    }
    static void TearDownTestSuite() { root_.reset(); }
    // A fatal failure in SetUp keeps the test body from running, so no test looks into a
    // half-filled prefix, and each one shows the install's output.
    void SetUp() override { ASSERT_TRUE(installed_) << installLog_; }
    // Dereferences root_, so it may be called only between SetUpTestSuite and TearDownTestSuite.
    static fs::path prefix() { return *root_ / "prefix"; }

    // Static because GoogleTest makes a new fixture object for each test, while the install has to
    // outlive them all.
    static inline std::unique_ptr<TempDir> root_;
    static inline std::string installLog_;
    static inline bool installed_ = false;
};

TEST_F(InstallTest, LaysOutTheBinaryAssetsDesktopEntryIconsAndMetainfo) {
    const std::string id = SCRATCH_APP_ID;
    EXPECT_TRUE(fs::is_regular_file(prefix() / "bin/scratchgame"));
    EXPECT_TRUE(fs::is_regular_file(prefix() / "share/scratchgame/assets/Scenes/BuildList.json"));
    EXPECT_TRUE(fs::is_regular_file(prefix() / "share/scratchgame/assets/Scenes/Home.json"));
    EXPECT_TRUE(fs::is_regular_file(prefix() / ("share/applications/" + id + ".desktop")));
    EXPECT_TRUE(fs::is_regular_file(prefix() / ("share/metainfo/" + id + ".metainfo.xml")));
    for (const int size : {48, 128, 256}) {
        const std::string side = std::to_string(size);
        const fs::path icon =
            prefix() / ("share/icons/hicolor/" + side + "x" + side + "/apps/" + id + ".png");
        const auto image = enginetest::PngImage::load(icon);
        // Has to be fatal: the next lines dereference the image.
        ASSERT_TRUE(image.has_value()) << icon;
        EXPECT_EQ(image->width(), size);
        EXPECT_EQ(image->height(), size);
    }
}

// The lines of a file that start with `key`, the key taken off.
std::vector<std::string> valuesOf(const std::string& text, const std::string& key) {
    std::vector<std::string> values;
    std::size_t at = 0;
    while (at < text.size()) {
        // At the last line without a newline, find gives npos, which min turns into the text's
        // size. With "Exec=a\nb" and the key "Exec=", the first line ends at 6 and yields "a"; the
        // second ends at 8, the size, and is passed over.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string line = text.substr(at, end - at);
        if (line.starts_with(key)) {
            values.push_back(line.substr(key.size()));
        }
        // Steps over the newline; without the + 1 the next find would stop at the same one
        // forever. After the last line it lands past the size and ends the loop.
        at = end + 1;
    }
    return values;
}

TEST_F(InstallTest, TheDesktopEntryAndTheMetainfoValidate) {
    const std::string id = SCRATCH_APP_ID;
    const fs::path desktop = prefix() / ("share/applications/" + id + ".desktop");
    const auto desktopCheck = enginetest::runProcess(
        {.program = "desktop-file-validate", .arguments = {desktop.string()}});
    EXPECT_EQ(desktopCheck.exitCode, 0) << desktopCheck.output;
    // Stricter than the exit code: the validator can print warnings or hints and still exit with
    // 0.
    EXPECT_EQ(desktopCheck.output, "");
    // The menu starts the installed binary whether or not the prefix's bin/ is on PATH.
    EXPECT_EQ(valuesOf(readWholeFile(desktop), "Exec="),
              std::vector<std::string>{(prefix() / "bin/scratchgame").string()});

    const fs::path metainfo = prefix() / ("share/metainfo/" + id + ".metainfo.xml");
    // `--no-net` keeps the tool from checking the URLs online, so the result does not hang on a
    // connection.
    const auto metainfoCheck = enginetest::runProcess(
        {.program = "appstreamcli", .arguments = {"validate", "--no-net", metainfo.string()}});
    EXPECT_EQ(metainfoCheck.exitCode, 0) << metainfoCheck.output;
    // Every note but one: AppStream takes an ID's first part for a domain only from its own
    // list of top-level domains, which holds none longer than four letters, so ".games" draws
    // "cid-maybe-not-rdns" however the rest is written.
    std::vector<std::string> notes;
    // One pass for each severity, so the notes come out grouped by level and not in the tool's
    // order. valuesOf takes the prefix off, so it is put back for the comparison.
    for (const char* level : {"E: ", "W: ", "I: ", "P: "}) {
        for (const std::string& note : valuesOf(metainfoCheck.output, level)) {
            notes.push_back(level + note);
        }
    }
    // The whole list is compared, so a second note of any of the four levels fails too. The 3 is
    // part of the expected text: the note has to keep pointing at that line of the metainfo.
    EXPECT_EQ(notes, std::vector<std::string>{"I: " + id + ":3: cid-maybe-not-rdns " + id})
        << metainfoCheck.output;

    const std::string text = readWholeFile(metainfo);
    const std::string homepage = SCRATCH_HOMEPAGE;
    EXPECT_NE(text.find("<url type=\"homepage\">" + homepage + "</url>"), std::string::npos);
    for (const char* shot : {"home", "odds", "ticket", "win"}) {
        SCOPED_TRACE(shot);
        const std::string picture = std::string("docs/") + shot + ".png";
        // The leading ">" and the closing tag pin the whole URL, so a longer address that merely
        // contains this one does not match.
        EXPECT_NE(text.find(">" + homepage + "/" + picture + "</image>"), std::string::npos);
        EXPECT_TRUE(fs::is_regular_file(fs::path(SCRATCH_SOURCE_DIR) / picture))
            << "the README's screenshot";
    }
}

// The desktop entry's Exec for install prefixes a desktop entry has to quote or escape, read
// back by the desktop entry validator.
TEST(DesktopEntryExec, NamesTheInstalledBinaryByItsEscapedPath) {
    struct Case {
        const char* label;
        std::string prefix; // below the temp folder
        std::string exec;   // after "Exec=", with PREFIX for the temp folder
    };
    // A percent sign is doubled because a single one starts a field code in Exec. Quotes go around
    // the whole path when it holds a space, a quote or a dollar. Inside them the last case has two
    // backslashes before `"` and `$`: quoting needs one, and the escaping of string values doubles
    // it.
    const Case cases[] = {
        {"plain", "games", "PREFIX/games/bin/scratchgame"},
        {"a space", "my games", "\"PREFIX/my games/bin/scratchgame\""},
        {"a percent sign", "100%", "PREFIX/100%%/bin/scratchgame"},
        {"a quote and a dollar", "a\"b$c", "\"PREFIX/a\\\\\"b\\\\$c/bin/scratchgame\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const TempDir work;
        const fs::path prefix = work / c.prefix;
        const fs::path staged = work / "staged.desktop";
        // Runs only the desktop entry's install script, without a full install. The -D definitions
        // have to come before -P, or the script would not see them.
        const auto install = enginetest::runProcess(
            {.program = SCRATCH_CMAKE,
             .arguments = {"-DCMAKE_INSTALL_PREFIX=" + prefix.string(),
                           "-DSCRATCH_DESKTOP_TEMPLATE=" + std::string(SCRATCH_SOURCE_DIR) +
                               "/packaging/" + SCRATCH_APP_ID + ".desktop",
                           "-DSCRATCH_DESKTOP_STAGED=" + staged.string(), "-DSCRATCH_BINDIR=bin",
                           "-DSCRATCH_APPLICATIONS_DIR=share/applications", "-P",
                           std::string(SCRATCH_SOURCE_DIR) +
                               "/packaging/InstallDesktopEntry.cmake"}});
        ASSERT_EQ(install.exitCode, 0) << install.output;
        const fs::path desktop =
            prefix / "share/applications" / (std::string(SCRATCH_APP_ID) + ".desktop");
        std::string expected = c.exec;
        // 6 is the length of "PREFIX", which each case's exec must contain: with npos, replace
        // would throw. The temp folder's path goes in unescaped, so it must need no escaping
        // itself.
        expected.replace(expected.find("PREFIX"), 6, work.str());
        EXPECT_EQ(valuesOf(readWholeFile(desktop), "Exec="), std::vector<std::string>{expected});
        const auto check = enginetest::runProcess(
            {.program = "desktop-file-validate", .arguments = {desktop.string()}});
        EXPECT_EQ(check.exitCode, 0) << check.output;
        EXPECT_EQ(check.output, "");
    }
}

TEST_F(InstallTest, PrintsItsVersion) {
    const auto version = enginetest::runProcess(
        {.program = prefix() / "bin/scratchgame", .arguments = {"--version"}});
    EXPECT_EQ(version.exitCode, 0) << version.output;
    EXPECT_EQ(version.output, std::string("scratchgame ") + SCRATCH_VERSION + "\n");
}

// A headless round of the moved install, started through `line` when one is given.
enginetest::ProcessResult playMovedInstall(const TempDir& elsewhere, const fs::path& binary,
                                           std::vector<std::string> line = {}) {
    // "data" and "round.txt" are passed as relative paths and resolve against the working folder
    // set below.
    elsewhere.write("round.txt", "frames 5\ntap ButtonRelevantAds\ntap InputName\ntype Ann\n"
                                 "tap ButtonConfirm\nframes 5\nquit\n");
    // The game's command goes after the wrapper's words. With an empty `line` the binary itself
    // comes first and becomes the program.
    line.insert(line.end(), {binary.string(), "--headless", "--data-dir", "data", "--input",
                             "round.txt", "--log", (elsewhere / "game.log").string()});
    return enginetest::runProcess({.program = line.front(),
                                   .arguments = {line.begin() + 1, line.end()},
                                   .environment = enginetest::headlessEnvironment(),
                                   .workingDir = elsewhere.path()});
}

// A failed ASSERT returns from this helper only, not from the calling test, so callers should do
// nothing after it that relies on success.
void expectPlayedOnItsOwnAssets(const TempDir& elsewhere, const fs::path& moved,
                                const enginetest::ProcessResult& played) {
    const fs::path log = elsewhere / "game.log";
    ASSERT_EQ(played.exitCode, 0) << played.output << readWholeFile(log);
    const std::string logText = readWholeFile(log);
    // The first prefix still exists, so a binary that remembered it would find assets there and
    // play on; this check on the path tells the two apart.
    EXPECT_NE(logText.find("Assets from " + (moved / "scratch/share/scratchgame/assets").string()),
              std::string::npos)
        << logText;
    EXPECT_EQ(logText.find(SCRATCH_SOURCE_DIR), std::string::npos) << logText;
    // The name typed by the script has reached the store, so the round got past the name panel.
    EXPECT_EQ(inspect::strings(elsewhere / "data/scratch.db", "SELECT user FROM settings"),
              std::vector<std::string>{"Ann"});
}

// Copies instead of renaming, because the other tests still read the shared prefix. The parent
// folder is made first, since fs::copy creates only the last folder of its target.
fs::path movedCopyOf(const fs::path& prefix, const TempDir& elsewhere) {
    const fs::path moved = elsewhere / "games";
    fs::create_directories(moved);
    fs::copy(prefix, moved / "scratch", fs::copy_options::recursive);
    return moved;
}

TEST_F(InstallTest, AMovedInstallPlaysFromAnotherFolderOnItsOwnAssets) {
    TempDir elsewhere;
    const fs::path moved = movedCopyOf(prefix(), elsewhere);
    const auto played = playMovedInstall(elsewhere, moved / "scratch/bin/scratchgame");
    expectPlayedOnItsOwnAssets(elsewhere, moved, played);
}

// The checkout's assets really gone: an empty folder mounted over them in a mount namespace of
// the child's own (unshare maps this user to root there, so no privilege is needed).
TEST_F(InstallTest, AMovedInstallPlaysWithTheCheckoutsAssetsGone) {
    // Tries the same kind of namespaces on the harmless `true`, so that a machine that forbids
    // them skips the test instead of failing it.
    const auto probe = enginetest::runProcess(
        {.program = "unshare", .arguments = {"--user", "--map-root-user", "--mount", "true"}});
    if (probe.exitCode != 0) {
        GTEST_SKIP() << "this machine allows no user namespaces: " << probe.output;
    }
    TempDir elsewhere;
    const fs::path moved = movedCopyOf(prefix(), elsewhere);
    const std::string source = (fs::path(SCRATCH_SOURCE_DIR) / "assets").string();
    // `sh -c` takes the first word after its command text as $0, here the assets folder; the
    // game's command, appended by playMovedInstall, becomes "$@". The && chain starts the game
    // only once the mount worked and the folder lists empty, and otherwise ends with a failing
    // exit code. `exec` makes the game's own exit code the one that is checked.
    const auto played = playMovedInstall(
        elsewhere, moved / "scratch/bin/scratchgame",
        {"unshare", "--user", "--map-root-user", "--mount", "sh", "-c",
         "mount -t tmpfs gone \"$0\" && test -z \"$(ls -A \"$0\")\" && exec \"$@\"", source});
    expectPlayedOnItsOwnAssets(elsewhere, moved, played);
}

} // namespace
