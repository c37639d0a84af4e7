/*
 * Checks a picture's pixels from writing to upload. Writes address pixels from the bottom-left
 * while the bytes are stored top row first, and apply() gathers the writes made so far into a new
 * version with one changed rectangle. Someone who uploads passes the version they last saw to
 * changedSince() and learns what to send. Pictures built from a source decode when their pixels
 * are first needed and can drop them again, as long as nobody has painted on them.
 */
#include "platform/render/Texture.h"

#include "support/EngineFixture.h"

#include "platform/assets/Resources.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using engine::Color;
using engine::Texture;

// Reads the raw bytes, so its row counts from the top, unlike getPixel(). In a picture 4 wide,
// column 1 of row 2 starts at byte (2 * 4 + 1) * 4 = 36.
std::vector<std::uint8_t> pixelAt(const Texture& t, int column, int rowFromTop) {
    const auto& p = t.pixels();
    const auto i = static_cast<std::size_t>((rowFromTop * t.width() + column) * 4);
    return {p[i], p[i + 1], p[i + 2], p[i + 3]};
}

TEST(TextureTest, SetPixelCountsRowsFromTheBottom) {
    Texture t(4, 3, Color::clear());
    t.setPixel(1, 0, {1, 0, 0, 1});
    t.setPixel(2, 2, {0, 0, 1, 0.5f});
    EXPECT_EQ(pixelAt(t, 1, 2), (std::vector<std::uint8_t>{255, 0, 0, 255}))
        << "y 0 is the bottom row";
    // Row y 2 of a picture 3 high is stored row 0. The alpha of 0.5 is 127.5 of 255 and is stored
    // as 128.
    EXPECT_EQ(pixelAt(t, 2, 0), (std::vector<std::uint8_t>{0, 0, 255, 128}));
    EXPECT_EQ(t.getPixel(1, 0), (Color{1, 0, 0, 1}));
    // Two of the 12 pixels were painted. The half see-through one does not count as transparent,
    // so 10 are left.
    EXPECT_EQ(t.transparentPixels(), 10);
}

TEST(TextureTest, WritesOutsideThePictureAreIgnored) {
    Texture t(2, 2, Color::white());
    const auto before = t.pixels();
    // 2 is one past the last column and row, since both count from 0. Reading at such a place
    // gives a clear pixel and not an error.
    const std::pair<int, int> outside[] = {{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {100, 100}};
    for (const auto& [x, y] : outside) {
        t.setPixel(x, y, Color::black());
        EXPECT_EQ(t.getPixel(x, y), Color::clear());
    }
    EXPECT_EQ(t.pixels(), before);
}

TEST(TextureTest, ApplyPublishesAllWritesInOneNewVersion) {
    Texture t(128, 128, Color::white());
    const auto first = t.version();
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
            t.setPixel(x, y, Color::clear());
        }
    }
    EXPECT_EQ(t.version(), first) << "writes alone upload nothing";
    t.apply();
    EXPECT_EQ(t.version(), first + 1);
    // 30 x 30 cleared pixels; the count takes in all the writes although the version rose by one.
    EXPECT_EQ(t.transparentPixels(), 900);
}

TEST(TextureTest, ACloneIsIndependentOfItsOriginal) {
    enginetest::EngineFixture fx;
    const auto shared = fx.engine().resources().texture("Sprites/200");
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(fx.engine().resources().texture("Sprites/200"), shared) << "loaded once";
    // A copy of the bytes, not a reference, so it still shows the old state after any painting.
    const auto original = shared->pixels();

    const auto copy = shared->clone();
    EXPECT_EQ(copy->pixels(), original);
    EXPECT_EQ(copy->name, "Sprites/200");
    copy->setPixel(64, 64, Color::clear());
    copy->apply();
    EXPECT_EQ(shared->pixels(), original) << "painting the copy leaves the shared picture alone";
    EXPECT_EQ(copy->getPixel(64, 64), Color::clear());

    // Cloned before the shared picture is painted, so both clones have to keep their old corner
    // pixel.
    const auto second = shared->clone();
    shared->setPixel(0, 0, Color::black());
    EXPECT_NE(copy->getPixel(0, 0), Color::black()) << "nor the other way round";
    EXPECT_NE(second->getPixel(0, 0), Color::black());
}

// The arguments are two corners, and both belong to the block: (4, 0, 4, 0) is one pixel. Clipping
// turns x -3..1 into 0..1 and y 3..9 into 3..4, and a right side left of the left one writes
// nothing.
TEST(TextureTest, FillRectWritesTheClippedBlockCountingRowsFromTheBottom) {
    Texture t(6, 5, Color::white());
    t.fillRect(-3, 3, 1, 9, {0, 0, 1, 0.5f}); // x 0..1, y 3..4: the top two rows
    t.fillRect(4, 0, 4, 0, Color::clear());   // one pixel, bottom right
    t.fillRect(7, 0, 9, 4, Color::black());   // wholly outside
    t.fillRect(3, 2, 2, 2, Color::black());   // empty
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 6; ++x) {
            // The colour read back comes from a stored byte, so the alpha expected is 128 / 255
            // and not exactly 0.5.
            const Color expected = (x <= 1 && y >= 3)   ? Color{0, 0, 1, 128 / 255.0f}
                                   : (x == 4 && y == 0) ? Color::clear()
                                                        : Color::white();
            EXPECT_EQ(t.getPixel(x, y), expected) << x << "," << y;
        }
    }
    EXPECT_EQ(pixelAt(t, 0, 0), (std::vector<std::uint8_t>{0, 0, 255, 128})) << "stored top row";
}

// The renderer asks what to send; a brush stroke is a small block, not the picture.
TEST(TextureTest, AnUploaderIsToldOnlyTheRectangleTheLastApplyChanged) {
    Texture t(128, 64, Color::white());
    const auto fresh = t.version();
    const Texture::Region whole{0, 0, 128, 64};
    const auto same = [](Texture::Region a, Texture::Region b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    };
    EXPECT_TRUE(same(t.changedSince(fresh - 1), whole)) << "a new uploader takes everything";
    EXPECT_TRUE(t.changedSince(fresh).empty());

    // With 64 rows, y 49 is stored row 63 - 49 = 14 and y 20 is stored row 43.
    t.fillRect(10, 20, 39, 49, Color::clear()); // stored rows 14..43
    t.setPixel(50, 0, Color::clear());          // stored row 63
    t.apply();
    // One rectangle holds both writes: columns 10 to 50 are 41 wide and stored rows 14 to 63 are
    // 50 high.
    EXPECT_TRUE(same(t.changedSince(fresh), {10, 14, 41, 50}));
    // The rectangle covers the step from the version just before. Whoever is further behind gets
    // the whole picture, as the earlier changes are not kept.
    EXPECT_TRUE(same(t.changedSince(fresh - 1), whole)) << "two versions behind";
    EXPECT_TRUE(t.changedSince(t.version()).empty());

    // An apply without writes takes the place of the last rectangle. Asking from the version
    // before it gives nothing to send, and asking from `fresh` now gives the whole picture.
    t.apply(); // nothing written
    EXPECT_TRUE(t.changedSince(fresh + 1).empty());
    EXPECT_TRUE(same(t.changedSince(fresh), whole));
}

TEST(TextureTest, PixelDataOfTheWrongSizeIsRefused) {
    // 2 x 2 pixels of four bytes need 16, so 15 is refused. A negative width is refused even with
    // no data.
    EXPECT_THROW(Texture(2, 2, std::vector<std::uint8_t>(15)), std::invalid_argument);
    EXPECT_THROW(Texture(-1, 2, std::vector<std::uint8_t>{}), std::invalid_argument);
    EXPECT_NO_THROW(Texture(2, 2, std::vector<std::uint8_t>(16)));
}

} // namespace

namespace {

// A source that counts its decodes and gives a 2 x 1 picture, red then see-through blue.
struct CountingSource {
    // Shared with the source's lambda, so the count can be read here while the texture owns the
    // source.
    std::shared_ptr<int> decodes = std::make_shared<int>(0);
    engine::Texture::Source source() const {
        return [n = decodes] {
            ++*n;
            return std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 128};
        };
    }
};

TEST(TextureTest, APictureFromASourceDecodesOnFirstUseAndAgainAfterADrop) {
    CountingSource counting;
    Texture t(2, 1, counting.source());
    EXPECT_FALSE(t.holdsPixels());
    EXPECT_EQ(*counting.decodes, 0) << "knowing its size needs no pixels";
    EXPECT_EQ(t.getPixel(0, 0), (Color{1, 0, 0, 1}));
    EXPECT_TRUE(t.holdsPixels());
    t.releasePixels();
    EXPECT_FALSE(t.holdsPixels());
    // This read comes after the drop and makes the source run a second time. The reads before the
    // drop shared the first decode.
    EXPECT_EQ(pixelAt(t, 1, 0), (std::vector<std::uint8_t>{0, 0, 255, 128}));
    EXPECT_EQ(*counting.decodes, 2);
}

TEST(TextureTest, PaintedPicturesKeepTheirPixelsAndClonesLeaveTheOriginalDropped) {
    CountingSource counting;
    Texture painted(2, 1, counting.source());
    painted.setPixel(0, 0, Color::clear());
    // Has no effect after painting: the source would give back the picture without the paint.
    painted.releasePixels();
    EXPECT_TRUE(painted.holdsPixels()) << "a painted picture cannot be decoded again";
    EXPECT_EQ(painted.transparentPixels(), 1);

    Texture shared(2, 1, counting.source());
    const auto copy = shared.clone();
    EXPECT_FALSE(shared.holdsPixels()) << "the copy's pixels are the copy's";
    copy->releasePixels();
    EXPECT_TRUE(copy->holdsPixels()) << "a clone is for painting on";
    // Reading the shared picture decodes it now, which is why its empty state was checked earlier.
    EXPECT_EQ(copy->getPixel(1, 0), shared.getPixel(1, 0));
}

TEST(TextureTest, ASourceThatFailsLeavesTheSizeAndClearPixels) {
    // An empty result stands for a failed decode. Unlike wrong data given to the constructor it
    // does not throw; the picture becomes 3 x 2 = 6 clear pixels.
    Texture t(3, 2, engine::Texture::Source([] { return std::vector<std::uint8_t>{}; }));
    EXPECT_EQ(t.width(), 3);
    EXPECT_EQ(t.transparentPixels(), 6);
}

} // namespace
