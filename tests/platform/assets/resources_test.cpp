/*
 * Checks how names given to engine::Resources turn into pictures, sounds, fonts and JSON, and what
 * a caller gets when that fails. A name is a path relative to the assets folder without its
 * extension; texture, audio and animation lookups answer a bad one with null, json() throws
 * LoadError, and font() falls back to another font. Picture tests follow one path: the header
 * gives the size at once, the pixels are decoded later, and unheld pictures can be dropped. To
 * learn when a decode happened, several tests cut the file short in between and count transparent
 * pixels, so the order of their steps is part of the check.
 */
#include "platform/anim/AnimationClip.h"
#include "platform/assets/Resources.h"
#include "platform/audio/AudioClip.h"
#include "platform/render/Sprite.h"

#include "support/EngineFixture.h"
#include "support/TestAssets.h"

#include "platform/core/LoadError.h"
#include "platform/core/Scene.h"
#include "platform/device/SdlHandles.h"
#include "platform/engine/SceneManager.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstring>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

using enginetest::EngineFixture;

TEST(ResourcesTest, PathsOutsideTheAssetsFolderAreRefused) {
    EngineFixture fx;
    auto& resources = fx.engine().resources();
    // "Sprites/.." never leaves the assets folder, yet it is refused like the paths that do: a
    // whole ".." step is enough, wherever it leads. An absolute path and a backslash are refused
    // as well.
    const char* refused[] = {
        "../CMakeLists",
        "Sprites/../../CMakeLists",
        "..",
        "Sprites/..",
        "/etc/passwd",
        "Sprites\\200",
        "",
        "Sprites/../../../etc/hosts",
    };
    for (const char* path : refused) {
        // Each way in has to refuse by itself. resolve() gives an empty result and the picture and
        // sound lookups give null, while json() has to throw.
        EXPECT_FALSE(resources.resolve(path, ".png")) << path;
        EXPECT_EQ(resources.texture(path), nullptr) << path;
        EXPECT_EQ(resources.audio(path), nullptr) << path;
        EXPECT_THROW((void)resources.json(path), engine::LoadError) << path;
    }
    EXPECT_TRUE(fx.log().contains("Refused resource path '../CMakeLists'"));
}

TEST(ResourcesTest, GoodPathsResolveInsideTheAssetsFolder) {
    EngineFixture fx;
    auto& resources = fx.engine().resources();
    const auto file = resources.resolve("Sprites/200", ".png");
    ASSERT_TRUE(file);
    // The caller supplies the extension, so the same name can serve different kinds of file; here
    // root() / "Sprites/200" gains ".png".
    EXPECT_EQ(*file, resources.root() / "Sprites/200.png");
    EXPECT_TRUE(resources.resolve("Sprites/..hidden", ".png")) << "only a whole '..' step climbs";

    const auto sprite = resources.sprite("Sprites/200");
    ASSERT_TRUE(sprite);
    // The picture is 128 pixels wide, and at 100 pixels a unit the sprite is 128 / 100 = 1.28
    // world units wide.
    EXPECT_EQ(sprite->texture->width(), 128);
    EXPECT_FLOAT_EQ(sprite->size().x, 1.28f) << "100 pixels a unit";
    EXPECT_EQ(sprite->name, "Sprites/200");
}

TEST(ResourcesTest, MissingAndBrokenFilesAreLoggedAndGiveNothing) {
    enginetest::TestAssets assets;
    // Each of these files exists and has the right extension, so the lookups below fail on the
    // contents and not on a missing file.
    assets.write("Sprites/Broken.png", "not a picture");
    assets.write("Sounds/Broken.wav", "not a sound");
    assets.write("Data/Broken.json", "{ nope");
    EngineFixture fx(assets.path());
    auto& resources = fx.engine().resources();
    EXPECT_EQ(resources.texture("Sprites/Nothing"), nullptr);
    EXPECT_TRUE(fx.log().contains("Missing or unreadable picture 'Sprites/Nothing'"));
    EXPECT_EQ(resources.texture("Sprites/Broken"), nullptr);
    EXPECT_EQ(resources.audio("Sounds/Broken"), nullptr);
    // The same malformed file gives null through animation() but an exception through json(), so
    // callers of the two need different error handling.
    EXPECT_EQ(resources.animation("Data/Broken"), nullptr);
    // A plain try block is used because the error's message and file are both examined;
    // EXPECT_THROW would check only its type.
    try {
        (void)resources.json("Data/Broken");
        FAIL() << "parsed";
    } catch (const engine::LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("malformed JSON"), std::string::npos);
        EXPECT_NE(e.file().find("Data/Broken.json"), std::string::npos);
    }
    EXPECT_NE(resources.texture("Sprites/200"), nullptr) << "the real files are still there";
}

TEST(ResourcesTest, AMissingFontFallsBackToTheBundledOne) {
    EngineFixture fx;
    auto& resources = fx.engine().resources();
    EXPECT_NE(resources.font("Fonts/DejaVuSans-Bold", 20), nullptr);
    // Asking twice for one name and size must give the same TTF_Font pointer, so a repeated
    // request does not hand out a second font.
    EXPECT_EQ(resources.font("Fonts/DejaVuSans-Bold", 20),
              resources.font("Fonts/DejaVuSans-Bold", 20));
    // Text can still be drawn when its font is missing: the lookup logs the name it was asked for
    // and returns a usable font instead of null.
    EXPECT_NE(resources.font("Fonts/Nowhere", 20), nullptr);
    EXPECT_TRUE(fx.log().contains("Missing or unreadable font 'Fonts/Nowhere'"));
    EXPECT_NE(resources.font("../Fonts/DejaVuSans", 20), nullptr)
        << "a refused path falls back too";
}

// The glyphs of `text` in white, as RGBA rows without padding.
std::vector<std::uint8_t> glyphsOf(TTF_Font* font, const char* text) {
    // SDL_ttf returns a new surface that the caller must free, which SurfacePtr does on return. A
    // null surface ends the loop before its first pass and gives an empty vector.
    const engine::SurfacePtr s(TTF_RenderUTF8_Blended(font, text, SDL_Color{255, 255, 255, 255}));
    std::vector<std::uint8_t> rows;
    for (int y = 0; s && y < s->h; ++y) {
        // Rows start pitch bytes apart, which can be more than the w * 4 bytes of pixels in them.
        // Copying only the pixels keeps padding, whose contents mean nothing, out of the
        // comparison.
        const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
        rows.insert(rows.end(), row, row + s->w * 4);
    }
    return rows;
}

TEST(ResourcesTest, EverySizeOfAFontDrawsAsThatSizeOpenedOnItsOwn) {
    EngineFixture fx;
    auto& resources = fx.engine().resources();
    const auto file = enginetest::realAssetsDir() / "Fonts/DejaVuSans-Bold.ttf";
    const char* text = "Million 1,000,000 QX";
    // Sizes 20 and 34 come back after other sizes were used, so a font that keeps any state from
    // the size drawn in between would differ from the freshly opened one.
    for (const int size : {20, 34, 20, 13, 34}) {
        SCOPED_TRACE(size);
        TTF_Font* shared = resources.font("Fonts/DejaVuSans-Bold", size);
        ASSERT_NE(shared, nullptr);
        // This font belongs to the test, which closes it at the end of each pass. The shared one
        // belongs to the resources and must not be closed here.
        TTF_Font* own = TTF_OpenFont(file.c_str(), size);
        ASSERT_NE(own, nullptr);
        TTF_SetFontHinting(own, TTF_HINTING_NONE); // the game draws its outlines unhinted
        EXPECT_EQ(TTF_FontHeight(shared), TTF_FontHeight(own));
        EXPECT_EQ(glyphsOf(shared, text), glyphsOf(own, text));
        TTF_CloseFont(own);
    }
}

TEST(ResourcesTest, APictureIsDecodedOnlyWhenItsPixelsAreWanted) {
    EngineFixture fx;
    auto& resources = fx.engine().resources();
    const auto texture = resources.texture("Sprites/200");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 128) << "the size comes from the file's header";
    // This has to be checked before transparentPixels(), because that call needs the pixels and
    // makes the picture decode.
    EXPECT_FALSE(texture->holdsPixels());
    EXPECT_EQ(texture->transparentPixels(), 0) << "decoded on demand: the picture is opaque";
}

TEST(ResourcesTest, APictureCutShortIsLoggedWhenDecodedAndStaysClear) {
    enginetest::TestAssets assets;
    // A PNG starts with an 8-byte signature and a 25-byte header chunk holding the size, so 120
    // bytes are enough to learn 128 by 128 but not to decode the picture. The texture is therefore
    // not null, and the failure shows only later.
    std::ifstream in(enginetest::realAssetsDir() / "Sprites/200.png", std::ios::binary);
    std::string head(120, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    assets.write("Sprites/Cut.png", head);
    EngineFixture fx(assets.path());
    const auto texture = fx.engine().resources().texture("Sprites/Cut");
    ASSERT_NE(texture, nullptr);
    // Counting forces the decode, which fails and leaves all 128 * 128 = 16384 pixels clear. The
    // log is checked after this line because the message comes from that decode.
    EXPECT_EQ(texture->transparentPixels(), 128 * 128);
    EXPECT_TRUE(fx.log().contains("Missing or unreadable picture 'Sprites/Cut'"));
}

TEST(ResourcesTest, PicturesNothingHoldsAreForgottenAndLoadAgain) {
    EngineFixture fx;
    auto& resources = fx.engine().resources();
    const auto held = resources.texture("Sprites/200");
    // The shared pointer returned here dies at the end of the statement, so from then on only the
    // resources themselves can keep this picture alive.
    const std::weak_ptr<engine::Texture> unheld = resources.texture("Sprites/cover1");
    resources.releaseUnusedPictures();
    // The test still holds this picture, so the release must leave it in place and a new lookup
    // must return the same object, not a second copy.
    EXPECT_EQ(resources.texture("Sprites/200"), held);
    EXPECT_TRUE(unheld.expired());
    const auto again = resources.texture("Sprites/cover1");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->width(), 128);
}

} // namespace

TEST(ResourcesTest, AHiDpiScreenLoadsThe2xTwinLaidOutAtTheSizeOfThe1xPicture) {
    // The pixels column is the width of the file chosen, density its pixels per 1x pixel, and
    // screenWidth the first divided by the second: the logo is 920 / 2 = 460. The coin rows place
    // the switch to the twin above 1.25 and no higher than 1.5.
    const struct {
        float scale;
        const char* path;
        int pixels;
        float density;
        float screenWidth;
    } cases[] = {
        {1.0f, "Sprites/UI/coin32", 32, 1.0f, 32.0f},
        {1.25f, "Sprites/UI/coin32", 32, 1.0f, 32.0f},
        {1.5f, "Sprites/UI/coin32", 64, 2.0f, 32.0f},
        {2.0f, "Sprites/UI/coin32", 64, 2.0f, 32.0f},
        {2.0f, "Sprites/UI/logo", 920, 2.0f, 460.0f},
        // The pictures under the covers and the backgrounds have twins too.
        {2.0f, "Sprites/MillionLottery/number25", 192, 2.0f, 96.0f},
        {2.0f, "Sprites/HalfMillionLottery/background", 1080, 2.0f, 540.0f},
        // No twin: the 1x picture, scaled up by the renderer (a cover: the grid scratching counts).
        {2.0f, "Sprites/MillionLottery/coverBonus", 96, 1.0f, 96.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " at " + std::to_string(c.scale));
        // A new engine for each case keeps a picture loaded at one scale from answering for
        // another. The scale is set before the first lookup because it decides which file is read.
        EngineFixture fx;
        auto& resources = fx.engine().resources();
        resources.setPixelScale(c.scale);
        const auto sprite = resources.sprite(c.path);
        ASSERT_TRUE(sprite);
        EXPECT_EQ(sprite->texture->width(), c.pixels);
        EXPECT_FLOAT_EQ(sprite->texture->density, c.density);
        EXPECT_FLOAT_EQ(sprite->texture->screenSize().x, c.screenWidth);
        EXPECT_FLOAT_EQ(sprite->size().x, c.screenWidth / 100.0f) << "world size as at 1x";
        EXPECT_EQ(sprite->name, c.path);
    }
}

// A build of one density (the browser's) ships either the 1x pictures or their twins: the one
// there is drawn at any scale, laid out at the 1x size.
TEST(ResourcesTest, APictureOfOneDensityIsDrawnFromTheFileThereIs) {
    // In the first case only the twin exists at scale 1, so 64 pixels at density 2 are laid out as
    // 64 / 2 = 32. In the second only the 1x file exists at scale 2, and its 32 pixels at density
    // 1 give the same 32.
    const struct {
        float scale;
        bool ones;
        bool twins;
        int pixels;
        float density;
    } cases[] = {
        {1.0f, false, true, 64, 2.0f},
        {2.0f, true, false, 32, 1.0f},
        {2.0f, false, true, 64, 2.0f},
    };
    const auto real = [](const char* relative) {
        std::ifstream in(enginetest::realAssetsDir() / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("scale " + std::to_string(c.scale) + (c.ones ? ", 1x" : "") +
                     (c.twins ? ", 2x" : ""));
        enginetest::TestAssets assets;
        // The pair is written under a name of its own because the real Sprites/UI/coin32 has both
        // densities, which would leave nothing to fall back from.
        if (c.ones) {
            assets.write("Sprites/coin.png", real("Sprites/UI/coin32.png"));
        }
        if (c.twins) {
            assets.write("Sprites/coin@2x.png", real("Sprites/UI/coin32@2x.png"));
        }
        EngineFixture fx(assets.path());
        auto& resources = fx.engine().resources();
        resources.setPixelScale(c.scale);
        const auto texture = resources.texture("Sprites/coin");
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->width(), c.pixels);
        EXPECT_FLOAT_EQ(texture->density, c.density);
        EXPECT_FLOAT_EQ(texture->screenSize().x, 32.0f);
        // Using the other density is a normal outcome, so it must not be logged as a missing
        // picture.
        EXPECT_FALSE(fx.log().contains("Missing"));
    }
}

namespace {

// A copy of a real opaque picture under a name of the test's own, and the same file cut short
// after its header: same size, no pixels.
void writeOpaque(const enginetest::TestAssets& assets, const std::string& relative) {
    std::ifstream in(enginetest::realAssetsDir() / "Sprites/200.png", std::ios::binary);
    assets.write(relative, std::string(std::istreambuf_iterator<char>(in), {}));
}
// Overwriting a picture this way dates its decode: pixels read before the cut give 0 transparent
// ones, pixels read after it give 128 * 128.
void cutShort(const enginetest::TestAssets& assets, const std::string& relative) {
    std::ifstream in(enginetest::realAssetsDir() / "Sprites/200.png", std::ios::binary);
    std::string head(120, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    assets.write(relative, head);
}

TEST(ResourcesTest, APictureNamedWhileDecodesAreHeldIsReadOnlyOnceTheyStart) {
    enginetest::TestAssets assets;
    writeOpaque(assets, "Sprites/Held.png");
    EngineFixture fx(assets.path());
    auto& resources = fx.engine().resources();
    // The hold must be in place before the picture is named, or its decode could start before the
    // file is cut. The lookup still succeeds, since the size needs only the header.
    resources.holdDecodes();
    const auto held = resources.texture("Sprites/Held");
    ASSERT_NE(held, nullptr);
    // Had its decode begun, it would have the opaque pixels from before.
    cutShort(assets, "Sprites/Held.png");
    resources.startHeldDecodes();
    EXPECT_EQ(held->transparentPixels(), 128 * 128);
    EXPECT_TRUE(fx.log().contains("Missing or unreadable picture 'Sprites/Held'"));
}

// With no thread to decode on, naming a picture reads nothing of its pixels (a closed panel's
// would hold up the first frame): it decodes at its first use.
TEST(ResourcesTest, WithoutDecodingThreadsAPictureDecodesAtItsFirstUse) {
    enginetest::TestAssets assets;
    writeOpaque(assets, "Sprites/Late.png");
    // The resources are built directly, without an engine, so that the number of decoding threads
    // can be set to 0.
    engine::Resources resources(assets.path(), 0);
    const auto late = resources.texture("Sprites/Late");
    ASSERT_NE(late, nullptr);
    // Had its decode begun, it would have the opaque pixels from before.
    cutShort(assets, "Sprites/Late.png");
    resources.startHeldDecodes();
    EXPECT_EQ(late->transparentPixels(), 128 * 128);
}

// At a scene change the old scene's pictures, and the renderer's copies of them, go before the
// new scene's pictures decode; a picture both scenes draw is the same, kept, not loaded again.
TEST(ResourcesTest, AtASceneChangeTheNewScenesPicturesDecodeOnceTheOldScenesHaveGone) {
    enginetest::TestAssets assets;
    writeOpaque(assets, "Sprites/OldOnly.png");
    writeOpaque(assets, "Sprites/Both.png");
    writeOpaque(assets, "Sprites/NewOnly.png");
    // Builds a scene of two objects: A draws the picture passed in, B draws Sprites/Both. The two
    // scenes thus share one picture and have one each of their own.
    const auto scene = [](const char* only) {
        return std::string(R"({"objects": [{"name": "A", "components": [)"
                           R"({"type": "SpriteRenderer", "sprite": "Sprites/)") +
               only +
               R"("}]}, {"name": "B", "components": [)"
               R"({"type": "SpriteRenderer", "sprite": "Sprites/Both"}]}]})";
    };
    assets.writeScene("Leaving", scene("OldOnly"));
    assets.writeScene("Arriving", scene("NewOnly"));
    EngineFixture fx(assets.path());
    auto& resources = fx.engine().resources();
    fx.engine().scenes().setBuildList({"Leaving", "Arriving"});
    fx.load("Leaving");
    // A weak pointer watches the picture without keeping it alive; a shared one would stop it from
    // ever being released.
    const std::weak_ptr<engine::Texture> oldOnly = resources.texture("Sprites/OldOnly");
    const std::shared_ptr<engine::Texture> both = resources.texture("Sprites/Both");
    // Besides checking the picture, this makes it decode now from the whole file, so the same 0
    // after the cut shows that the old pixels were kept.
    EXPECT_EQ(both->transparentPixels(), 0);

    bool oldGoneFirst = false;
    // The callback runs once the old scene's pictures are released. It captures locals by
    // reference, so they must outlive the frame that changes the scene.
    fx.engine().setPicturesReleased([&] {
        oldGoneFirst = oldOnly.expired();
        // Read from here on, the new scene's own picture comes out clear.
        cutShort(assets, "Sprites/NewOnly.png");
        cutShort(assets, "Sprites/Both.png");
    });
    fx.engine().scenes().loadScene("Arriving");
    // The frame lets the requested scene change finish; the name is asserted first because the
    // checks below mean nothing in the old scene.
    fx.frame();
    ASSERT_EQ(fx.scene().name(), "Arriving");
    EXPECT_TRUE(oldGoneFirst);
    // Clear pixels mean the file was read after the callback had cut it. A decode begun before the
    // release would have given 0.
    EXPECT_EQ(resources.texture("Sprites/NewOnly")->transparentPixels(), 128 * 128);
    EXPECT_EQ(resources.texture("Sprites/Both"), both);
    EXPECT_EQ(both->transparentPixels(), 0) << "kept from the old scene, not read again";
}

} // namespace
