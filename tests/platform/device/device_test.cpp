/*
 * Checks the device's data folder, its whole-file text functions and its quit flag. The file tests
 * work on real files, each in a temporary folder of its own.
 */
#include "platform/device/Device.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

using engine::Device;
using enginetest::TempDir;

TEST(DeviceTest, TheDataFolderIsMadeAndNamedWithoutATrailingSeparator) {
    TempDir dir;
    const auto folder = dir / "nested" / "data";
    // Neither level of the folder exists yet, so both have to be made, and the two extra slashes
    // must be gone from the stored path.
    const Device device(folder.string() + "//", 540, 960);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(device.persistentDataPath(), folder.string());
    EXPECT_EQ(device.screenWidth(), 540);
    EXPECT_EQ(device.screenHeight(), 960);
}

TEST(DeviceTest, WholeFileWritesReplaceTheContent) {
    TempDir dir;
    const std::string file = (dir / "marker.txt").string();
    EXPECT_FALSE(Device::fileExists(file));
    // Longer than the second text on purpose: a write that did not truncate would leave its tail
    // behind.
    Device::writeAllText(file, "a much longer first version");
    Device::writeAllText(file, "short");
    EXPECT_TRUE(Device::fileExists(file));
    EXPECT_EQ(Device::readAllText(file), "short");
    EXPECT_FALSE(Device::fileExists(dir.path().string())) << "a folder is not a file";
    // Reading a file that does not exist gives an empty result and does not throw.
    EXPECT_FALSE(Device::readAllText((dir / "none.txt").string()));
}

TEST(DeviceTest, AWriteThatCannotHappenThrowsNamingThePath) {
    TempDir dir;
    // The parent folder does not exist, and writing does not create it.
    const std::string file = (dir / "missing" / "marker.txt").string();
    try {
        Device::writeAllText(file, "x");
        FAIL() << "wrote into a missing folder";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(file), std::string::npos);
    }
}

TEST(DeviceTest, QuitIsARequestTheLoopReads) {
    TempDir dir;
    Device device(dir.path(), 540, 960);
    EXPECT_FALSE(device.quitRequested());
    // Merely raises the flag; acting on it is left to whoever reads it.
    device.quit();
    EXPECT_TRUE(device.quitRequested());
}

} // namespace
