// Large pictures decode straight into their textures on the software renderer: the pixels are
// never held a second time as a CPU copy, and must look exactly as the copy would have.

#include "platform/render/Renderer.h"

#include "support/BlankScene.h"
#include "support/HeadlessView.h"
#include "support/PngImage.h"

#include "platform/assets/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using enginetest::BlankScene;
using enginetest::HeadlessView;
using enginetest::PngImage;
using enginetest::Rgba;

constexpr int SIDE = 300; // 352 KiB decoded: large enough to be placed

// The file's bytes: a PNG of SIDE x SIDE whose pixels `colour` gives.
template <class Colour> std::string pngBytes(int width, int height, Colour colour) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgba c = colour(x, y);
            rgba.insert(rgba.end(),
                        {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                         static_cast<std::uint8_t>(c.b), static_cast<std::uint8_t>(c.a)});
        }
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
    std::string bytes(size, '\0');
    EXPECT_NE(png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr), 0)
        << image.message;
    bytes.resize(size);
    return bytes;
}

// Reds and greens that run across the picture, blues down it, alphas that vary: a swapped
// channel, a row out of place or a lost alpha shows.
Rgba varied(int x, int y) {
    return {x % 256, (y * 3) % 256, (x + y) % 256, (x / 10) % 2 == 0 ? 255 : 120 + y % 100};
}

// One picture drawn over a black background, from a renderer that takes large decodes (or not).
class PlacedScene {
public:
    explicit PlacedScene(bool placing) {
        auto& camera = blank.fx.scene().createObject("Main Camera");
        camera.setTag("MainCamera");
        camera.transform().localPosition = {0, 0, -10};
        camera.addComponent<engine::Camera>().backgroundColor = engine::Color::black();
        if (placing) {
            resources().setPlacement([this](const std::shared_ptr<engine::Texture>& texture,
                                            const engine::DecodeInto& decode) {
                const bool taken = view.renderer().placeDecode(texture, decode);
                placed += taken ? 1 : 0;
                return taken;
            });
        }
    }
    engine::Resources& resources() { return blank.fx.engine().resources(); }
    void write(std::string_view path, const std::string& bytes) {
        blank.assets.write(std::string(path) + ".png", bytes);
    }
    engine::SpriteRenderer& show(std::string_view path) {
        auto& s =
            blank.fx.scene().createObject(std::string(path)).addComponent<engine::SpriteRenderer>();
        s.sprite = resources().sprite(path);
        EXPECT_TRUE(s.sprite) << path;
        return s;
    }
    PngImage draw() { return view.draw(blank.fx); }

    BlankScene blank;
    HeadlessView view;
    int placed = 0;
};

::testing::AssertionResult samePixels(const PngImage& got, const PngImage& want) {
    if (got.width() != want.width() || got.height() != want.height()) {
        return ::testing::AssertionFailure() << "sizes differ";
    }
    for (int y = 0; y < got.height(); ++y) {
        for (int x = 0; x < got.width(); ++x) {
            if (got.at(x, y) != want.at(x, y)) {
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is "
                                                     << got.at(x, y) << ", not " << want.at(x, y);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Varied pixels, and pictures of one colour (drawn as fills, where the bytes' order matters).
TEST(PlacedDecodeTest, APlacedPictureDrawsAsItsDecodedCopyWouldAndKeepsNoCopy) {
    struct Case {
        const char* name;
        Rgba (*colour)(int, int);
    };
    const Case cases[] = {
        {"varied", varied},
        {"one opaque colour",
         [](int, int) {
             return Rgba{200, 40, 10, 255};
         }},
        {"one see-through colour",
         [](int, int) {
             return Rgba{20, 90, 230, 128};
         }},
    };
    for (const Case& c : cases) {
        const std::string bytes = pngBytes(SIDE, SIDE, c.colour);
        PlacedScene placing(true);
        PlacedScene copying(false);
        for (PlacedScene* s : {&placing, &copying}) {
            s->write("Pictures/big", bytes);
            s->show("Pictures/big");
        }
        const PngImage placed = placing.draw();
        EXPECT_EQ(placing.placed, 1) << c.name;
        EXPECT_TRUE(samePixels(placed, copying.draw())) << c.name;
        // Drawn again from the texture alone.
        EXPECT_TRUE(samePixels(placing.draw(), placed)) << c.name;
        const auto texture = placing.resources().texture("Pictures/big");
        EXPECT_FALSE(texture->holdsPixels()) << c.name << ": never decoded a second time";
    }
}

// Painting wants a CPU copy of its own: it decodes again, and the paint shows over the file's.
TEST(PlacedDecodeTest, APaintedCloneOfAPlacedPictureStartsFromTheFilesPixels) {
    PlacedScene scene(true);
    scene.write("Pictures/big", pngBytes(SIDE, SIDE, varied));
    auto& s = scene.show("Pictures/big");
    scene.draw();
    const auto clone = s.sprite->texture->clone();
    const engine::Color c = clone->getPixel(7, SIDE - 1 - 5);
    EXPECT_EQ(
        (Rgba{static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
              static_cast<int>(std::lround(c.b * 255)), static_cast<int>(std::lround(c.a * 255))}),
        (Rgba{7, 15, 12, 255}));
    clone->setPixel(0, SIDE - 1, {0, 0, 1, 1});
    clone->apply();
    s.sprite->texture = clone;
    const PngImage image = scene.draw();
    // 300 x 300 centred on 540 x 960: its top left pixel is at (120, 330).
    EXPECT_EQ(image.at(120, 330), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(image.at(127, 335), (Rgba{7, 15, 12, 255}));
}

// A file that cannot be decoded, or is not the size it was named at, is logged and reads clear;
// nothing is written past the texture.
TEST(PlacedDecodeTest, ABrokenOrChangedFileIsLoggedAndReadsClear) {
    struct Case {
        const char* name;
        std::string (*then)(const std::string& bytes); // the file once named
    };
    const Case cases[] = {
        {"cut short", [](const std::string& b) { return b.substr(0, b.size() / 3); }},
        {"grown", [](const std::string&) { return pngBytes(SIDE + 40, SIDE + 40, varied); }},
        {"shrunk", [](const std::string&) { return pngBytes(SIDE, SIDE - 20, varied); }},
    };
    for (const Case& c : cases) {
        PlacedScene scene(true);
        const std::string bytes = pngBytes(SIDE, SIDE, [](int, int) {
            return Rgba{255, 0, 0, 255};
        });
        scene.write("Pictures/big", bytes);
        scene.resources().holdDecodes(); // named now, decoded after the file changed
        scene.show("Pictures/big");
        scene.write("Pictures/big", c.then(bytes));
        scene.resources().startHeldDecodes();
        const PngImage image = scene.draw();
        EXPECT_EQ(scene.placed, 1) << c.name;
        EXPECT_EQ(image.at(270, 480), (Rgba{0, 0, 0, 255})) << c.name << ": clear";
        EXPECT_TRUE(scene.blank.fx.log().contains("Missing or unreadable picture 'Pictures/big'"))
            << c.name;
    }
}

// A picture dropped while its decode still writes into its texture: the texture waits for it.
TEST(PlacedDecodeTest, APictureDroppedBeforeItsDecodeEndsIsFreedSafely) {
    PlacedScene scene(true);
    scene.write("Pictures/big", pngBytes(540, 960, varied));
    for (int i = 0; i < 5; ++i) {
        auto texture = scene.resources().texture("Pictures/big");
        ASSERT_TRUE(texture);
        texture.reset();
        scene.resources().releaseUnusedPictures();
        scene.view.renderer().dropExpired();
    }
    EXPECT_EQ(scene.placed, 5);
    scene.show("Pictures/big");
    EXPECT_EQ(scene.draw().at(0, 0), (Rgba{0, 0, 0, 255}));
}

} // namespace
