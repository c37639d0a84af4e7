// `cmake --install` into a fresh prefix, then the installed game played from another folder
// after the prefix was moved: it must take its assets from the install, never from the checkout.

#include "player/StoreQueries.h"
#include "support/GameBinary.h"
#include "support/PngImage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using enginetest::readWholeFile;
using enginetest::shellQuoted;
using enginetest::TempDir;

int run(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The suite installs once; every test reads the same prefix.
class InstallTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root_ = std::make_unique<TempDir>();
        const fs::path prefix = *root_ / "prefix";
        installLog_ = *root_ / "install.log";
        installed_ =
            run(shellQuoted(SCRATCH_CMAKE) + " --install " + shellQuoted(SCRATCH_BUILD_DIR) +
                " --prefix " + shellQuoted(prefix.string()) + " > " +
                shellQuoted(installLog_.string()) + " 2>&1") == 0;
    }
    static void TearDownTestSuite() { root_.reset(); }
    void SetUp() override { ASSERT_TRUE(installed_) << readWholeFile(installLog_); }
    static fs::path prefix() { return *root_ / "prefix"; }

    static inline std::unique_ptr<TempDir> root_;
    static inline fs::path installLog_;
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
        ASSERT_TRUE(image.has_value()) << icon;
        EXPECT_EQ(image->width(), size);
        EXPECT_EQ(image->height(), size);
    }
}

TEST_F(InstallTest, TheDesktopEntryAndTheMetainfoValidate) {
    const std::string id = SCRATCH_APP_ID;
    const fs::path desktop = prefix() / ("share/applications/" + id + ".desktop");
    const fs::path out = *root_ / "validate.out";
    EXPECT_EQ(run("desktop-file-validate " + shellQuoted(desktop.string()) + " > " +
                  shellQuoted(out.string()) + " 2>&1"),
              0)
        << readWholeFile(out);
    EXPECT_EQ(readWholeFile(out), "");
    const fs::path metainfo = prefix() / ("share/metainfo/" + id + ".metainfo.xml");
    EXPECT_EQ(run("appstreamcli validate --no-net " + shellQuoted(metainfo.string()) + " > " +
                  shellQuoted(out.string()) + " 2>&1"),
              0)
        << readWholeFile(out);
}

TEST_F(InstallTest, PrintsItsVersion) {
    const fs::path out = *root_ / "version.out";
    EXPECT_EQ(run("ASAN_OPTIONS=detect_leaks=0 " +
                  shellQuoted((prefix() / "bin/scratchgame").string()) + " --version > " +
                  shellQuoted(out.string()) + " 2>&1"),
              0);
    EXPECT_EQ(readWholeFile(out), std::string("scratchgame ") + SCRATCH_VERSION + "\n");
}

TEST_F(InstallTest, AMovedInstallPlaysFromAnotherFolderOnItsOwnAssets) {
    TempDir elsewhere;
    const fs::path moved = elsewhere / "games";
    fs::create_directories(moved);
    fs::copy(prefix(), moved / "scratch", fs::copy_options::recursive);
    const fs::path binary = moved / "scratch/bin/scratchgame";
    elsewhere.write("round.txt", "frames 5\ntap ButtonRelevantAds\ntap InputName\ntype Ann\n"
                                 "tap ButtonConfirm\nframes 5\nquit\n");
    const fs::path log = elsewhere / "game.log";
    const std::string command =
        "cd " + shellQuoted((elsewhere / "").string()) +
        " && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " +
        shellQuoted(binary.string()) + " --headless --data-dir data --input round.txt --log " +
        shellQuoted(log.string()) + " > out.txt 2>&1";
    ASSERT_EQ(run(command), 0) << elsewhere.read("out.txt") << readWholeFile(log);
    const std::string logText = readWholeFile(log);
    EXPECT_NE(logText.find("Assets from " + (moved / "scratch/share/scratchgame/assets").string()),
              std::string::npos)
        << logText;
    EXPECT_EQ(logText.find(SCRATCH_SOURCE_DIR), std::string::npos) << logText;
    EXPECT_EQ(inspect::strings(elsewhere / "data/scratch.db", "SELECT user FROM settings"),
              std::vector<std::string>{"Ann"});
}

} // namespace
