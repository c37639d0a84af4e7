// Pictures stored as their slices (a panel's or a button's edges and a short middle) draw the
// pixels the whole picture drew, keep their edges when drawn wider or narrower, and a file whose
// slices do not fit its pixels is refused, logged and drawn as it is stored.

#include "platform/render/Renderer.h"

#include "support/TempDir.h"
#include "tools/assetgen/Generate.h"

#include "platform/assets/Resources.h"
#include "platform/core/Log.h"
#include "platform/render/Texture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Color;
using engine::Rect;
using engine::Texture;

// The tests read the pictures of the source tree itself, so they check the assets as they are
// stored there and not copies.
const std::filesystem::path ASSETS = std::filesystem::path(SCRATCH_SOURCE_DIR) / "assets";
// The widest drawing starts at 10 and is 120 units wider than its picture. All of it has to fit
// here, because block() reads the pixels without checking its ranges.
constexpr int SCREEN_W = 720; // room for a panel drawn wider
constexpr int SCREEN_H = 700;

// A software renderer drawing into a surface of its own, `scale` output pixels a screen unit.
class Canvas {
public:
    // The surface has to exist before the renderer that draws into it, and the order of the
    // members gives that. At scale 2 it is 1440 x 1400 pixels.
    explicit Canvas(int scale)
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, SCREEN_W * scale, SCREEN_H * scale, 32,
                                                  SDL_PIXELFORMAT_ARGB8888),
                   SDL_FreeSurface),
          sdl_(SDL_CreateSoftwareRenderer(surface_.get()), SDL_DestroyRenderer) {
        // From here on places and sizes are given in screen units, and SDL multiplies them: a
        // rectangle 10 units wide covers 20 output pixels at scale 2.
        SDL_RenderSetScale(sdl_.get(), static_cast<float>(scale), static_cast<float>(scale));
        renderer_ = std::make_unique<engine::Renderer>(sdl_.get(), SCREEN_W, SCREEN_H);
    }
    // A surface that could not be made leaves SDL no target and so no renderer either, which is
    // why this one pointer answers for both.
    bool ready() const { return sdl_ != nullptr; }

    // The picture drawn at `screen` (origin bottom-left) over a blue-grey ground, as ARGB words.
    std::vector<std::uint32_t> draw(const std::shared_ptr<Texture>& t, Rect screen) {
        // The fill covers the whole canvas, so nothing of an earlier drawing is left and two
        // results can be compared word for word.
        renderer_->fillRect({0, 0, SCREEN_W, SCREEN_H}, {0.2f, 0.35f, 0.55f, 1.0f});
        renderer_->drawTexture(t, screen, Color::white());
        // SDL may hold draw commands back in a batch. Without the flush the surface could still
        // lack the picture when its memory is read below.
        SDL_RenderFlush(sdl_.get());
        std::vector<std::uint32_t> out(static_cast<std::size_t>(surface_->w * surface_->h));
        for (int y = 0; y < surface_->h; ++y) {
            // Copied row by row because the surface's pitch is in bytes and may be more than four
            // times the width. The result is packed: pixel (x, y) is at y * width + x, with row 0
            // at the top.
            std::memcpy(&out[static_cast<std::size_t>(y * surface_->w)],
                        static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch,
                        static_cast<std::size_t>(surface_->w) * 4);
        }
        return out;
    }
    int pixelsWide() const { return surface_->w; }

private:
    // Members are destroyed from the last to the first, so the engine's renderer goes before the
    // SDL renderer it uses, and that one before the surface it draws into.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface_;
    std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> sdl_;
    std::unique_ptr<engine::Renderer> renderer_;
};

// The generator's picture, whole, as the game would hold it unsliced.
std::shared_ptr<Texture> wholePicture(const assetgen::Image& img) {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(img.width() * img.height() * 4));
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            // Rows go in from y = 0 and pixels from left to right, four bytes a pixel, as the
            // reserve above counts them.
            const auto px = assetgen::storedBytes(img.at(x, y));
            rgba.insert(rgba.end(), px.begin(), px.end());
        }
    }
    auto t = std::make_shared<Texture>(img.width(), img.height(), std::move(rgba));
    // A texture built from raw pixels gets its density by hand. The size in screen units that the
    // tests lay both pictures out by is asked of this texture.
    t->density = static_cast<float>(img.density());
    return t;
}

// Rows of output pixels [top, top + rows) and columns [left, left + columns) of a drawing.
std::vector<std::uint32_t> block(const std::vector<std::uint32_t>& drawn, int pitch, int left,
                                 int top, int columns, int rows) {
    // `pitch` counts pixels, not bytes, since the drawing is packed: with a pitch of 720, left 10
    // and top 2 the first index is 2 * 720 + 10 = 1450.
    std::vector<std::uint32_t> out;
    for (int y = top; y < top + rows; ++y) {
        for (int x = left; x < left + columns; ++x) {
            out.push_back(drawn[static_cast<std::size_t>(y * pitch + x)]);
        }
    }
    return out;
}

// The real assets drawn at a density of GetParam().
class SlicedAssetTest : public ::testing::TestWithParam<int> {
protected:
    // A failed assertion here keeps the test body from running, so the tests can draw without
    // asking again whether the canvas is there.
    void SetUp() override {
        ASSERT_TRUE(canvas.ready()) << SDL_GetError();
        resources.setPixelScale(static_cast<float>(scale));
    }
    // Declared before the canvas, which is built from it.
    const int scale = GetParam();
    Canvas canvas{scale};
    engine::Resources resources{ASSETS};
};

// The stored picture and a freshly generated whole one are drawn at the same place in turn and the
// two canvases compared. The ground around the picture counts too, so a pixel drawn outside its
// rectangle fails as well.
TEST_P(SlicedAssetTest, EveryWidePictureDrawnAtItsSizeIsTheWholePicturePixelForPixel) {
    int sliced = 0;
    for (const assetgen::UiPictureMaker& picture : assetgen::wideUiPictures()) {
        SCOPED_TRACE(picture.resource);
        const auto stored = resources.texture(picture.resource);
        ASSERT_TRUE(stored);
        const auto whole = wholePicture(picture.make(scale));
        ASSERT_EQ(stored->fullWidth(), whole->width());
        ASSERT_EQ(stored->height(), whole->height());
        // Counted so that the test cannot pass merely because the pictures were stored whole.
        sliced += stored->slices() ? 1 : 0;
        const engine::Vec2 size = whole->screenSize();
        EXPECT_EQ(stored->screenSize().x, size.x) << "laid out at the whole picture's size";
        // At a place that is not the corner, so an edge copied one pixel off shows.
        const Rect at{17.0f, 23.0f, size.x, size.y};
        EXPECT_TRUE(canvas.draw(stored, at) == canvas.draw(whole, at));
    }
    EXPECT_EQ(sliced, static_cast<int>(assetgen::wideUiPictures().size()) - 1)
        << "all but the round button are held as slices";
}

TEST_P(SlicedAssetTest, DrawnWiderOrNarrowerTheEdgesStayAsTheyAreAndTheMiddleRepeatsItsColumn) {
    for (const char* name : {"Sprites/UI/panel", "Sprites/UI/buttonSmall"}) {
        SCOPED_TRACE(name);
        const auto t = resources.texture(name);
        ASSERT_TRUE(t && t->slices());
        // A copy of the edge widths, which are in stored pixels. At a density equal to the scale
        // one stored pixel is one output pixel, so they serve as column counts below.
        const Texture::Slices s = *t->slices();
        const engine::Vec2 size = t->screenSize();
        const int pitch = canvas.pixelsWide();
        // Screen units count up from the bottom, output rows down from the top. A picture 100
        // units high standing at 10 begins at row (700 - 10 - 100) * 2 = 1180 at scale 2 and takes
        // 200 rows.
        const int top = (SCREEN_H - 10 - static_cast<int>(size.y)) * scale; // output rows
        const int rows = static_cast<int>(size.y) * scale;
        const auto atSize = canvas.draw(t, {10.0f, 10.0f, size.x, size.y});
        const int wholeRight = 10 * scale + t->fullWidth(); // one past the right edge
        for (const float more : {120.0f, -30.0f}) {
            SCOPED_TRACE(more);
            const auto drawn = canvas.draw(t, {10.0f, 10.0f, size.x + more, size.y});
            // Only the right edge moves: 120 units more put it 240 output pixels further right at
            // scale 2, and 30 fewer put it 60 further left.
            const int right = wholeRight + static_cast<int>(more) * scale;
            EXPECT_EQ(block(drawn, pitch, 10 * scale, top, s.left, rows),
                      block(atSize, pitch, 10 * scale, top, s.left, rows))
                << "the left edge is copied at its size";
            EXPECT_EQ(block(drawn, pitch, right - s.right, top, s.right, rows),
                      block(atSize, pitch, wholeRight - s.right, top, s.right, rows))
                << "the right edge is copied at its size";
            // The first column after the left edge at normal size is the pattern for the whole
            // middle. Comparing every middle column with it also shows a seam or a blend at either
            // edge.
            const auto column = block(atSize, pitch, 10 * scale + s.left, top, 1, rows);
            for (int x = 10 * scale + s.left; x < right - s.right; ++x) {
                ASSERT_EQ(block(drawn, pitch, x, top, 1, rows), column) << "column " << x;
            }
        }
    }
}

// The suffix makes the test names end in x1 and x2, so a failure tells its density.
INSTANTIATE_TEST_SUITE_P(Densities, SlicedAssetTest, ::testing::Values(1, 2),
                         [](const auto& info) { return "x" + std::to_string(info.param); });

// A 16 x 8 picture with its slices text; `breakChecksum` spoils the chunk's CRC.
void writeSliced(const std::filesystem::path& file, const std::string& slices,
                 bool breakChecksum = false) {
    // The left column is dark and the rest orange, so the picture is not one flat colour.
    assetgen::Image img(16, 8, {0.9f, 0.5f, 0.1f, 1.0f});
    for (int y = 0; y < 8; ++y) {
        img.set(0, y, {0.1f, 0.1f, 0.1f, 1.0f});
    }
    assetgen::savePng(img, file, slices);
    if (breakChecksum) {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        // A PNG starts with 8 bytes of signature and a 25-byte header chunk, 33 in all. Then come
        // 8 bytes of length and type, 7 bytes of data before the text, and the text itself. For
        // "left 4 right 4 width 40", 23 characters, the CRC begins at 71.
        const auto crcAt = static_cast<std::streamoff>(33 + 8 + 7 + slices.size());
        f.seekg(crcAt);
        // XOR with a value other than zero changes the byte whatever it was, so the checksum
        // cannot match by chance.
        const char byte = static_cast<char>(f.get() ^ 0x5A);
        // Reading moved the position on by one. Going back overwrites the same byte, and a file
        // stream needs a seek between a read and a write anyway.
        f.seekp(crcAt);
        f.put(byte);
    }
}

TEST(SlicedPictureFileTest, SlicesThatDoNotFitThePictureAreRefusedLoggedAndItIsDrawnWhole) {
    struct Case {
        const char* what;
        std::string slices;
        bool breakChecksum;
    };
    // The picture is 16 columns wide: edges of 10 + 10 = 20 do not fit in it, and a whole width of
    // 12 is less than what is stored. The last case has the text of the good file, so only its
    // checksum can be the reason to refuse it.
    const std::vector<Case> cases{
        {"edges wider than the picture", "left 10 right 10 width 40", false},
        {"whole width under the stored one", "left 4 right 4 width 12", false},
        {"negative edge", "left -2 right 4 width 40", false},
        {"not numbers", "left four right 4 width 40", false},
        {"a field missing", "left 4 right 4", false},
        {"trailing text", "left 4 right 4 width 40 height 9", false},
        {"damaged chunk", "left 4 right 4 width 40", true},
    };
    enginetest::TempDir dir;
    std::filesystem::create_directories(dir.path() / "Sprites");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        writeSliced(dir.path() / "Sprites" / ("bad" + std::to_string(i) + ".png"), cases[i].slices,
                    cases[i].breakChecksum);
    }
    writeSliced(dir.path() / "Sprites" / "good.png", "left 4 right 4 width 40");
    engine::LogCapture log;
    engine::Resources resources(dir.path());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        // Cleared for each case, so a message about an earlier picture cannot satisfy this one.
        log.clear();
        const std::string name = "Sprites/bad" + std::to_string(i);
        const auto t = resources.texture(name);
        ASSERT_TRUE(t) << "the picture itself is sound";
        EXPECT_FALSE(t->slices());
        // Without slices the full width falls back to the 16 stored columns, not the 40 that most
        // of the texts claim.
        EXPECT_EQ(t->fullWidth(), 16);
        EXPECT_EQ(t->screenSize().x, 16.0f);
        EXPECT_TRUE(log.contains("Bad slices in picture '" + name + "'"))
            << (log.texts().empty() ? std::string("nothing logged") : log.texts().front());
        EXPECT_EQ(t->pixels().size(), 16u * 8u * 4u) << "its pixels decode as stored";
    }
    log.clear();
    const auto good = resources.texture("Sprites/good");
    ASSERT_TRUE(good && good->slices());
    // The good file is laid out at the 40 its text gives, while width() still counts the 16
    // columns stored.
    EXPECT_EQ(good->screenSize().x, 40.0f);
    EXPECT_EQ(good->width(), 16);
    EXPECT_TRUE(log.texts().empty());
}

} // namespace
