/*
 * Checks the pictures and sounds written by the asset generator against the committed copies and
 * against the names, sizes and formats expected of them. The fixture lists the generated folder
 * once for the suite, and its tests look names up in that shared list before reading the files.
 * PNG and WAV headers are read straight from the bytes at fixed offsets, while comparisons of
 * whole pictures go through decoded pixels. The cover and WAV encoding tests need no generated
 * folder, because they call the drawing and encoding functions directly. Nothing here starts the
 * generator, so it must have run before the fixture's tests.
 */
#include "ticket/TicketKind.h"
#include "tools/assetgen/Generate.h"

#include "support/PngImage.h"

#include "platform/assets/PngSlices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace {

// Serves both as the base the generated files are compared with and as the source of the fonts for
// the cover test.
const std::filesystem::path SOURCE_ASSETS = std::filesystem::path(SCRATCH_SOURCE_DIR) / "assets";

// A file that cannot be opened gives an empty vector, not an error, so callers check the size
// before they index into the result. Binary mode keeps the bytes free of newline translation.
std::vector<unsigned char> readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// PNG stores its numbers with the highest byte first: 00 00 02 1C is 540. Each byte is widened
// before the shift, since a byte of 0x80 or more shifted by 24 would not fit a signed int. The
// caller must make sure that four bytes exist at the offset.
std::uint32_t bigEndian32(const std::vector<unsigned char>& b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
           (std::uint32_t{b[at + 2]} << 8) | std::uint32_t{b[at + 3]};
}

// WAV stores the lowest byte first, so the loop runs from the last byte down. The bytes 44 AC give
// 0xAC, then 0xAC44, which is 44100. The result holds at most four bytes.
std::uint32_t littleEndian(const std::vector<unsigned char>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        v = (v << 8) | b[at + static_cast<std::size_t>(i)];
    }
    return v;
}

// The generator is slow under the sanitizers, so ctest runs it once per run (the
// assets.generate fixture) into this folder, and every test here reads what it wrote.
const std::filesystem::path GENERATED = SCRATCH_GENERATED_ASSETS;

class AssetGeneratorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The list is static and outlives a run of the suite, so a repeated run in the same
        // process would otherwise add every name twice.
        written_.clear();
        std::error_code missing;
        // With the error code, a missing folder gives the end iterator instead of an exception.
        // The list then stays empty and SetUp can say what to do.
        for (auto it = std::filesystem::recursive_directory_iterator(GENERATED, missing);
             it != std::filesystem::recursive_directory_iterator(); ++it) {
            if (it->is_regular_file()) {
                // Kept relative to the folder, so that one name finds the file under both the
                // generated and the committed root.
                written_.push_back(std::filesystem::relative(it->path(), GENERATED).string());
            }
        }
    }
    void SetUp() override {
        // Without this, the tests that loop over the list would pass on an empty folder. A fatal
        // failure here also skips the test's body.
        ASSERT_FALSE(written_.empty())
            << "nothing generated in " << GENERATED
            << ": run the tests through ctest, or `asset_generator " << GENERATED << "` first";
    }

    static bool wasWritten(const std::string& file) {
        return std::find(written_.begin(), written_.end(), file) != written_.end();
    }
    static std::filesystem::path generated(const std::string& file) { return GENERATED / file; }

    static inline std::vector<std::string> written_;
};

TEST_F(AssetGeneratorTest, RegeneratesTheCommittedAssetsByteForByte) {
    // The walk follows the generated files, so a committed file with no generated counterpart is
    // not compared.
    for (const std::string& file : written_) {
        SCOPED_TRACE(file);
        const auto fresh = readBytes(generated(file));
        // Two unreadable files would both come back empty and compare as equal.
        ASSERT_FALSE(fresh.empty());
        EXPECT_TRUE(fresh == readBytes(SOURCE_ASSETS / file))
            << "assets/ is stale: rerun asset_generator and commit its output";
    }
}

TEST_F(AssetGeneratorTest, WritesEveryPictureTheTicketsLoad) {
    for (const TicketKind* kind : {&millionKind(), &halfMillionKind()}) {
        SCOPED_TRACE(std::string(kind->name));
        std::vector<std::string> resources;
        // The names come from the same functions and prize rows that describe the ticket kind, so
        // a new prize row is covered without a change here.
        for (const PrizeRow& row : kind->prizeRows) {
            resources.push_back(pictureResource(*kind, row.pictureName));
        }
        for (int n = 1; n <= 6; ++n) {
            resources.push_back(coverResource(*kind, n));
        }
        resources.push_back(bonusCoverResource(*kind));
        resources.push_back(nothingPictureResource(*kind));
        for (const std::string& resource : resources) {
            EXPECT_TRUE(wasWritten(resource + ".png")) << resource;
        }
    }
    // Spelled out by hand, so a change in the functions that build the names cannot move both
    // sides of the check unnoticed.
    EXPECT_TRUE(wasWritten("Sprites/MillionLottery/cover (6).png"));
    EXPECT_TRUE(wasWritten("Sprites/HalfMillionLottery/number500000.png"));
    EXPECT_TRUE(wasWritten("Sprites/cover1.png"));
    EXPECT_TRUE(wasWritten("Sprites/200.png"));
}

TEST_F(AssetGeneratorTest, PicturesHaveTheirIntendedSizes) {
    struct Expected {
        std::string file;
        std::uint32_t width;
        std::uint32_t height;
    };
    const std::vector<Expected> table{
        {"Sprites/MillionLottery/number1000000.png", 96, 96},
        {"Sprites/HalfMillionLottery/number30.png", 96, 96},
        {"Sprites/MillionLottery/numberNothing.png", 96, 96},
        {"Sprites/MillionLottery/coverBonus.png", 96, 96},
        {"Sprites/HalfMillionLottery/cover (3).png", 96, 96},
        {"Sprites/MillionLottery/background.png", 540, 960},
        {"Sprites/HalfMillionLottery/background.png", 540, 960},
        {"Sprites/cover1.png", 128, 128},
        {"Sprites/200.png", 128, 128},
        {"Sprites/UI/loadingCircle.png", 120, 120},
        {"Sprites/UI/button.png", 360, 84},
        {"Sprites/UI/buttonGreen.png", 360, 84},
        {"Sprites/UI/buttonBlue.png", 360, 84},
        {"Sprites/UI/buttonSmall.png", 160, 64},
        {"Sprites/UI/buttonRound.png", 64, 64},
        {"Sprites/UI/buttonTicket.png", 470, 124},
        {"Sprites/UI/buttonTicketBlue.png", 470, 124},
        {"Sprites/UI/coin76.png", 76, 76},
        {"Sprites/UI/coin48.png", 48, 48},
        {"Sprites/UI/coin32.png", 32, 32},
        {"Sprites/UI/panel.png", 480, 640},
        {"Sprites/UI/panelWide.png", 500, 380},
        {"Sprites/UI/panelWin.png", 500, 420},
        {"Sprites/UI/panelInfo.png", 500, 392},
        {"Sprites/UI/dim.png", 8, 8},
        {"Sprites/UI/coin80.png", 80, 80},
        // A picture drawn at several sizes is written at each, named with the size.
        {"Sprites/UI/buttonBlue400x76.png", 400, 76},
        {"Sprites/UI/buttonSmall110x44.png", 110, 44},
        {"Sprites/UI/panel504x788.png", 504, 788},
        {"Sprites/UI/panel480x380@2x.png", 960, 760},
        {"Sprites/UI/logo.png", 460, 150},
        {"Sprites/UI/star.png", 32, 32},
        {"Sprites/UI/winGlow.png", 160, 160},
        {"Sprites/Home/background.png", 540, 960},
        // The standard 320 x 50 banner at the screen's width.
        {"Sprites/Ads/bannerMillion.png", 540, 84},
        {"Sprites/Ads/bannerHalfMillion.png", 540, 84},
    };
    for (const Expected& e : table) {
        SCOPED_TRACE(e.file);
        ASSERT_TRUE(wasWritten(e.file));
        const auto png = readBytes(generated(e.file));
        // The signature, the first chunk's length and type, and the width and height fill 8 + 4 +
        // 4 + 4 + 4 = 24 bytes.
        ASSERT_GE(png.size(), 24u);
        EXPECT_EQ(png[1], 'P');
        // A picture stored as its slices gives its whole width with them.
        const auto slices = engine::slicesText(png.data(), png.size());
        // Empty both when the picture has no slices and when its slices text cannot be parsed. The
        // next check tells the two apart and fails on text that does not parse.
        const auto geometry = slices ? engine::parseSlices(*slices) : std::nullopt;
        EXPECT_EQ(slices.has_value(), geometry.has_value());
        // The header of a sliced picture holds only the stored width, so the full width is taken
        // from the slices. An unsliced picture is measured by its header, at offset 16.
        EXPECT_EQ(geometry ? static_cast<std::uint32_t>(geometry->width) : bigEndian32(png, 16),
                  e.width);
        // Slicing leaves out columns only, so the header's height holds for both forms.
        EXPECT_EQ(bigEndian32(png, 20), e.height);
    }
}

TEST_F(AssetGeneratorTest, WideUiPicturesAreStoredAsTheirSlicesAtBothDensities) {
    for (const char* file :
         {"Sprites/UI/panel.png", "Sprites/UI/panelInfo@2x.png", "Sprites/UI/panelWin.png",
          "Sprites/UI/panelWide@2x.png", "Sprites/UI/button.png", "Sprites/UI/buttonSmall@2x.png",
          "Sprites/UI/buttonTicket.png", "Sprites/UI/buttonTicketBlue@2x.png"}) {
        SCOPED_TRACE(file);
        const auto png = readBytes(generated(file));
        ASSERT_GE(png.size(), 24u);
        const auto slices = engine::slicesText(png.data(), png.size());
        ASSERT_TRUE(slices);
        const auto geometry = engine::parseSlices(*slices);
        ASSERT_TRUE(geometry);
        const auto stored = static_cast<int>(bigEndian32(png, 16));
        // For panel.png, 480 points wide, the stored width must stay below 480 * 2 / 3 = 320.
        EXPECT_LT(stored, geometry->width * 2 / 3) << "most of the repeated middle is not stored";
        // Both ends must be stored whole, with at least one column of the middle between them to
        // repeat.
        EXPECT_GT(stored, geometry->left + geometry->right);
    }
    // A round button repeats no column long enough to pay.
    const auto round = readBytes(generated("Sprites/UI/buttonRound.png"));
    // An unread file would have no slices either, and would pass the next check for the wrong
    // reason.
    ASSERT_GE(round.size(), 24u);
    EXPECT_FALSE(engine::slicesText(round.data(), round.size()));
}

// A cover with any see-through pixel would give away the picture under it.
TEST(AssetArtTest, CoversHideThePictureCompletely) {
    assetgen::Typesetter ts((SOURCE_ASSETS / "Fonts/DejaVuSans-Bold.ttf").string(),
                            (SOURCE_ASSETS / "Fonts/DejaVuSans.ttf").string());
    std::vector<assetgen::Image> covers;
    // Two colourings of six covers fill indexes 0 to 11, and the bonus cover is 12. These are the
    // numbers a failure prints.
    for (const bool gold : {true, false}) {
        for (int i = 1; i <= 6; ++i) {
            covers.push_back(assetgen::coverPicture(ts, gold, 0x77u, i));
        }
    }
    covers.push_back(assetgen::bonusCover(ts, 0x77u));
    for (std::size_t n = 0; n < covers.size(); ++n) {
        int seeThrough = 0;
        for (int y = 0; y < covers[n].height(); ++y) {
            for (int x = 0; x < covers[n].width(); ++x) {
                // Opacity is judged after conversion to a byte, where only 255 is fully opaque.
                seeThrough += assetgen::toByte(covers[n].at(x, y).a) != 255 ? 1 : 0;
            }
        }
        EXPECT_EQ(seeThrough, 0) << "cover " << n;
    }
}

TEST_F(AssetGeneratorTest, SoundsAreShortMonoClipsThatStartAndEndSilent) {
    struct Expected {
        std::string name;
        double shortest;
        double longest;
    };
    const std::vector<Expected> table{
        {"scratch", 0.3, 0.5}, {"win1", 1.0, 2.0},  {"win2", 1.0, 2.0},   {"win3", 1.0, 2.0},
        {"lost1", 0.8, 2.0},   {"lost2", 0.8, 2.0}, {"click", 0.01, 0.1},
    };
    for (const Expected& e : table) {
        SCOPED_TRACE(e.name);
        const std::string file = "Sounds/" + e.name + ".wav";
        ASSERT_TRUE(wasWritten(file));
        const auto wav = readBytes(generated(file));
        // A 44-byte header and one 2-byte sample make 46, so more than one sample is required. The
        // reads of the first and last sample below depend on it.
        ASSERT_GT(wav.size(), 46u);
        EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
        // The RIFF size leaves out its own tag and the size field, 8 bytes together.
        EXPECT_EQ(littleEndian(wav, 4, 4), wav.size() - 8);
        EXPECT_EQ(littleEndian(wav, 22, 2), 1u);     // mono
        EXPECT_EQ(littleEndian(wav, 24, 4), 44100u); // sample rate
        EXPECT_EQ(littleEndian(wav, 34, 2), 16u);    // bits
        // The samples must fill everything after the header, so no other chunk may follow them.
        EXPECT_EQ(littleEndian(wav, 40, 4), wav.size() - 44);
        // Each sample takes 2 bytes, so 88200 bytes of data last one second.
        const double seconds = static_cast<double>(wav.size() - 44) / 2.0 / 44100.0;
        EXPECT_GE(seconds, e.shortest);
        EXPECT_LE(seconds, e.longest);
        // silent ends: the scratch sound restarts while the finger moves, without a click
        EXPECT_EQ(littleEndian(wav, 44, 2), 0u);
        EXPECT_EQ(littleEndian(wav, wav.size() - 2, 2), 0u);
        int peak = 0;
        for (std::size_t at = 44; at + 1 < wav.size(); at += 2) {
            // The cast brings back the sign: 0xFFFF is read as 65535 and becomes -1.
            const auto sample = static_cast<std::int16_t>(littleEndian(wav, at, 2));
            // Widened to int first, so that -32768 has a positive counterpart. It would count as
            // 32768 and fail the clipping check.
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
        }
        EXPECT_GT(peak, 8000) << "too quiet to hear";
        EXPECT_LT(peak, 32767) << "clipped";
    }
}

TEST(WavFileTest, EncodesSamplesAsClampedLittleEndianPcm16) {
    const auto bytes = assetgen::wavBytes({0.0f, 1.0f, -1.0f, 2.0f, -0.5f});
    ASSERT_EQ(bytes.size(), 44u + 10u);
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(littleEndian(bytes, 16, 4), 16u);    // fmt chunk size
    EXPECT_EQ(littleEndian(bytes, 20, 2), 1u);     // PCM
    EXPECT_EQ(littleEndian(bytes, 28, 4), 88200u); // byte rate
    EXPECT_EQ(littleEndian(bytes, 32, 2), 2u);     // block align
    EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
    EXPECT_EQ(littleEndian(bytes, 40, 4), 10u);
    // The scale is 32767 on both sides, so -1 becomes -32767 and not -32768. The 2.0 is clamped to
    // 1.0, and -0.5 gives -16383.5, which rounds away from zero to -16384.
    const std::vector<int> samples{0, 32767, -32767, 32767, -16384};
    for (std::size_t i = 0; i < samples.size(); ++i) {
        EXPECT_EQ(static_cast<std::int16_t>(littleEndian(bytes, 44 + 2 * i, 2)), samples[i])
            << "sample " << i;
    }
}

} // namespace

namespace {

// Mean difference of premultiplied channels (0..255) between a 2x picture shrunk by averaging
// each 2 x 2 block and its 1x twin.
double shrunkDifference(const enginetest::PngImage& twin, const enginetest::PngImage& single) {
    // The first picture must be twice the second in both directions, because it is read up to
    // column 2 * width - 1 and the matching row.
    double sum = 0.0;
    for (int y = 0; y < single.height(); ++y) {
        for (int x = 0; x < single.width(); ++x) {
            double block[4] = {};
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    const enginetest::Rgba p = twin.at(2 * x + dx, 2 * y + dy);
                    // Colour is weighted by opacity, so the colour hidden in a clear pixel does
                    // not count. Two opaque pixels of red 200 and two clear ones average to 100,
                    // close to one pixel of red 200 at half opacity.
                    block[0] += p.r * p.a / 255.0 / 4.0;
                    block[1] += p.g * p.a / 255.0 / 4.0;
                    block[2] += p.b * p.a / 255.0 / 4.0;
                    block[3] += p.a / 4.0;
                }
            }
            const enginetest::Rgba q = single.at(x, y);
            sum += std::abs(block[0] - q.r * q.a / 255.0) + std::abs(block[1] - q.g * q.a / 255.0) +
                   std::abs(block[2] - q.b * q.a / 255.0) + std::abs(block[3] - q.a);
        }
    }
    // Averages over four channels and all pixels, so pictures of different sizes can share one
    // limit.
    return sum / (4.0 * single.width() * single.height());
}

} // namespace

TEST_F(AssetGeneratorTest, UiArtHasATwinAtTwiceItsSizeShowingTheSamePicture) {
    // The loop below checks only the twins it finds, so these names make sure that some exist.
    for (const char* resource : {"Sprites/UI/logo", "Sprites/UI/coin32", "Sprites/UI/button",
                                 "Sprites/UI/panelWin", "Sprites/Ads/bannerMillion"}) {
        EXPECT_TRUE(wasWritten(std::string(resource) + "@2x.png")) << resource;
    }
    for (const std::string& file : written_) {
        const auto at = file.find("@2x.png");
        if (at == std::string::npos) {
            continue;
        }
        SCOPED_TRACE(file);
        const std::string single = file.substr(0, at) + ".png";
        ASSERT_TRUE(wasWritten(single));
        const auto twin = enginetest::PngImage::load(generated(file));
        const auto one = enginetest::PngImage::load(generated(single));
        ASSERT_TRUE(twin && one);
        EXPECT_EQ(twin->width(), 2 * one->width());
        EXPECT_EQ(twin->height(), 2 * one->height());
        // The same art, only finer: shapes, letters and their places agree with the 1x one.
        EXPECT_LT(shrunkDifference(*twin, *one), 6.0);
    }
}

TEST_F(AssetGeneratorTest, BackgroundsAndThePicturesUnderTheCoversHaveTwinsTheCoversNone) {
    for (const char* resource :
         {"Sprites/Home/background", "Sprites/MillionLottery/background",
          "Sprites/HalfMillionLottery/background", "Sprites/MillionLottery/number1000000",
          "Sprites/HalfMillionLottery/number30", "Sprites/MillionLottery/numberNothing"}) {
        EXPECT_TRUE(wasWritten(std::string(resource) + "@2x.png")) << resource;
    }
    // A cover's pixels are the grid its scratching is counted on, the same on every screen.
    for (const std::string& file : written_) {
        if (file.find("@2x") == std::string::npos) {
            continue;
        }
        // Searches the whole path, so the numbered covers, coverBonus and cover1 are all caught.
        EXPECT_EQ(file.find("cover"), std::string::npos) << file;
        // This picture must have no twin either, but its name lacks the word searched for above.
        EXPECT_NE(file, "Sprites/200@2x.png");
    }
}
