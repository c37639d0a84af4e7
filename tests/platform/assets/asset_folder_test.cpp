/*
 * Checks where the game looks for its assets and which of those folders it takes. Two tests
 * compare the list of candidates built from the binary's folder and the source folder. The
 * parameterised one creates real folders under a temporary root, passes the same kind of list to
 * firstAssetFolder and expects the first that holds the probe file.
 */
#include "platform/assets/AssetFolder.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using enginetest::TempDir;

TEST(AssetFolderTest, TriesBesideTheBinaryThenTheInstallShareThenTheSource) {
    const auto candidates = engine::assetFolderCandidates("/opt/game/bin", "/src/assets");
    ASSERT_EQ(candidates.size(), 3u);
    EXPECT_EQ(candidates[0], std::filesystem::path("/opt/game/bin/assets"));
    EXPECT_EQ(candidates[1], std::filesystem::path("/opt/game/share/scratchgame/assets"));
    EXPECT_EQ(candidates[2], std::filesystem::path("/src/assets"));
}

TEST(AssetFolderTest, WithoutAKnownBinaryFolderOnlyTheSourceIsTried) {
    const auto candidates = engine::assetFolderCandidates({}, "/src/assets");
    ASSERT_EQ(candidates.size(), 1u);
    EXPECT_EQ(candidates[0], std::filesystem::path("/src/assets"));
}

struct LookupCase {
    const char* name;
    std::vector<std::string> withProbe; // folders that hold the probe file
    std::vector<std::string> empty;     // folders that exist without it
    std::string expected;               // "" when none is found
};

// GoogleTest prints a parameter through this operator; without it a failure would show the
// struct's raw bytes.
std::ostream& operator<<(std::ostream& out, const LookupCase& c) {
    return out << c.name;
}

class AssetFolderLookupTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(AssetFolderLookupTest, TakesTheFirstFolderHoldingTheGamesScenes) {
    const LookupCase& c = GetParam();
    TempDir root;
    for (const auto& folder : c.withProbe) {
        // The probe file is what marks a folder as usable, so each of these is a possible match.
        root.write(folder + "/" + engine::ASSETS_PROBE, "[\"Home\"]");
    }
    for (const auto& folder : c.empty) {
        // These folders exist, even with a Scenes folder inside, but lack the probe, so a lookup
        // that tested only for existence would stop here too early.
        std::filesystem::create_directories(root / folder / "Scenes");
    }
    // With prefix/bin as the binary's folder, the candidates are prefix/bin/assets,
    // prefix/share/scratchgame/assets and source/assets, in that order.
    const auto found = engine::firstAssetFolder(
        engine::assetFolderCandidates(root / "prefix/bin", root / "source/assets"));
    if (c.expected.empty()) {
        EXPECT_FALSE(found.has_value());
    } else {
        ASSERT_TRUE(found.has_value());
        // Both paths are normalised so that the place is compared and not its spelling.
        EXPECT_EQ(found->lexically_normal(), (root / c.expected).lexically_normal());
    }
}

// The last argument turns each case's name into part of the test's name, so names must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Order, AssetFolderLookupTest,
    ::testing::Values(LookupCase{"BesideTheBinaryWins",
                                 {"prefix/bin/assets", "prefix/share/scratchgame/assets",
                                  "source/assets"},
                                 {},
                                 "prefix/bin/assets"},
                      LookupCase{"InstallBeforeSource",
                                 {"prefix/share/scratchgame/assets", "source/assets"},
                                 {},
                                 "prefix/share/scratchgame/assets"},
                      LookupCase{"SourceLast", {"source/assets"}, {}, "source/assets"},
                      LookupCase{"AFolderWithoutScenesIsPassedOver",
                                 {"source/assets"},
                                 {"prefix/bin/assets", "prefix/share/scratchgame/assets"},
                                 "source/assets"},
                      LookupCase{"NoneFound", {}, {"prefix/bin/assets"}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
