/*
 * Drives scratch cells through whole engine frames and compares three records of the same
 * scratching: the pixels gone from the cover's texture, the packed bit state and the percentage.
 * Each test builds its own CellStage, makes cells, runs one frame so that their set-up reads the
 * pictures and the id, and only then sends pointer, finger or button input. Input takes effect
 * when a frame runs, so the checks come after the frames. The exact counts rest on a 128 x 128
 * cover (16384 pixels) that starts fully opaque and on a 30 x 30 stamp, which clears 900 pixels
 * where it fits whole.
 */
#include "ticket/Amount.h"

#include "ticket/CellStage.h"

#include "platform/anim/Animation.h"
#include "platform/assets/ResourceLoadContext.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/RectTransform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <vector>

namespace {

// The two usual cell positions lie two world units, or 200 screen pixels, apart, so a stamp on one
// cell can't reach the other. The UI panels below are placed to match: an anchored position of
// (-100, 100) from the screen centre is over LEFT.
constexpr engine::Vec2 LEFT{-1.0f, 1.0f};
constexpr engine::Vec2 RIGHT{1.0f, 1.0f};
// Button numbers as CellStage::hold and Input::setButton take them. Fire1 scratches, while Fire2
// uncovers the cell under the pointer at once.
constexpr int FIRE1 = 0;
constexpr int FIRE2 = 1;

// The object must carry an Amount, as the pointer isn't checked. The share is cut to a whole
// number before it is stored as a float, which is why the tests can compare it exactly.
float percentage(engine::SceneObject& cell) {
    return cell.getComponent<Amount>()->percentageAppeared;
}

// The tests call this after the button has been let go, so a true result means the sound was
// started and is still running after the release.
bool soundPlaying(engine::SceneObject& cell) {
    return cell.getComponent<engine::AudioSource>()->isPlaying();
}

// No frame runs here, so the template is seen as loaded, before set-up renames the cover. The
// ASSERT checks stand before each pointer that is used afterwards and end the test instead of
// letting it crash.
TEST(AmountTemplate, HoldsWhatTheCellAndTheControllersNeed) {
    CellStage stage;
    engine::SceneObject& cell = stage.scene().instantiate("Prefabs/AmountP");
    EXPECT_EQ(cell.tag(), "Amounts");
    EXPECT_NE(cell.getComponent<Amount>(), nullptr);
    const auto* sound = cell.getComponent<engine::AudioSource>();
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(sound->clip, nullptr);
    EXPECT_EQ(sound->clip->name(), "Sounds/scratch");
    const auto* animation = cell.getComponent<engine::Animation>();
    ASSERT_NE(animation, nullptr);
    EXPECT_TRUE(animation->clips.contains(animation->defaultClip));
    ASSERT_NE(cell.findChild("Below"), nullptr);
    EXPECT_NE(cell.findChild("Below")->getComponent<engine::SpriteRenderer>(), nullptr);
    ASSERT_NE(cell.findChild("Cover"), nullptr);
    EXPECT_NE(cell.findChild("Cover")->getComponent<engine::BoxCollider2D>(), nullptr);
}

TEST(AmountSetUp, ShowsThePicturesAndNamesTheCoverAfterTheId) {
    CellStage stage;
    engine::SceneObject& cell = stage.makeCell(LEFT, 3);
    stage.frames(1);

    // The lookup takes the exact name, so the old one must be gone after set-up. The helper
    // coverOf matches the start of the name instead and works both before and after the renaming.
    EXPECT_EQ(cell.findChild("Cover"), nullptr);
    engine::SceneObject* cover = cell.findChild("Cover3");
    ASSERT_NE(cover, nullptr);
    // The sprite is an optional, hence the ASSERT before it is read. Its name stays that of the
    // picture even though the cell draws on its own copy of the texture.
    const auto& coverSprite = cover->getComponent<engine::SpriteRenderer>()->sprite;
    ASSERT_TRUE(coverSprite);
    EXPECT_EQ(coverSprite->name, "Sprites/cover1");
    const auto& below = cell.findChild("Below")->getComponent<engine::SpriteRenderer>()->sprite;
    ASSERT_TRUE(below);
    EXPECT_EQ(below->name, "Sprites/200");
    // The collider is the visible cover, whatever the template's scale.
    const engine::Rect bounds = cover->getComponent<engine::BoxCollider2D>()->bounds();
    const engine::Rect shown = cover->getComponent<engine::SpriteRenderer>()->worldBounds();
    EXPECT_NEAR(bounds.x, shown.x, 1e-5f);
    EXPECT_NEAR(bounds.y, shown.y, 1e-5f);
    EXPECT_NEAR(bounds.width, shown.width, 1e-5f);
    EXPECT_NEAR(bounds.height, shown.height, 1e-5f);
    // Two empty rectangles would also pass the four comparisons above, so this makes sure there is
    // a real area to hit.
    EXPECT_GT(bounds.width, 0.5f);
    EXPECT_EQ(percentage(cell), 0.0f); // 100 / 16384 truncates to 0
    EXPECT_FALSE(soundPlaying(cell));
}

// The fields are changed after the set-up frame, so a cell that read them again would rename its
// cover to Cover7 or lose its picture. It must keep the name Cover2 and still clear a full stamp
// of 900 pixels.
TEST(AmountSetUp, ReadsThePicturesAndIdOnlyOnce) {
    CellStage stage;
    engine::SceneObject& cell = stage.makeCell(LEFT, 2);
    stage.frames(1);
    Amount& amount = *cell.getComponent<Amount>();
    amount.id = 7;
    amount.Cover = std::nullopt;
    stage.hold(FIRE1, LEFT, 1);
    EXPECT_NE(cell.findChild("Cover2"), nullptr);
    EXPECT_EQ(coverTexture(cell).transparentPixels(), 900);
}

// A 128 x 128 cover: trunc(100 * uncovered pixels / 16384), each pixel counted once.
TEST(AmountScratch, HoldingStillCountsTheSquareOnlyOnce) {
    CellStage stage;
    engine::SceneObject& cell = stage.makeCell(LEFT, 1);
    stage.frames(1);
    // The exact counts in these tests hold only if the picture has no clear pixels of its own. If
    // the artwork changes, this check fails first and shows why.
    const long long clearBefore = coverTexture(cell).transparentPixels();
    ASSERT_EQ(clearBefore, 0);

    stage.hold(FIRE1, LEFT, 1);
    EXPECT_EQ(percentage(cell), 5.0f); // 90000 / 16384
    EXPECT_EQ(coverTexture(cell).transparentPixels(), 900);
    EXPECT_TRUE(soundPlaying(cell));

    // This is a second press on the same spot, so neither a new stroke nor 180 repeated frames may
    // count a pixel that is already clear.
    stage.hold(FIRE1, LEFT, 180); // three seconds on the same spot
    EXPECT_EQ(percentage(cell), 5.0f);
    EXPECT_LE(percentage(cell), 6.0f);
    EXPECT_EQ(coverTexture(cell).transparentPixels(), 900);
}

// The percentage must reach exactly 100, which it does only when all 16384 pixels are counted; a
// single pixel left over would give 99.
TEST(AmountScratch, ACoverScratchedAllOverReadsAHundred) {
    CellStage stage;
    engine::SceneObject& cell = stage.makeCell(LEFT, 1);
    stage.frames(1);
    const engine::Rect b = coverOf(cell).getComponent<engine::BoxCollider2D>()->bounds();
    // A grid of stamps 20 texture pixels apart, from just inside one edge to the other.
    for (int i = 0; i <= 7; ++i) {
        for (int j = 0; j <= 7; ++j) {
            // The stamp centres fall at about pixel 1, 19, 37 and so on up to 127. Stamps are 30
            // wide and 18 apart, so neighbours overlap by 12 and a centre rounded down by one
            // leaves no gap. The outer stamps hang over the edge: the last one would span 112 to
            // 141 and is cut off at 127.
            const float fx = (1.0f + 18.0f * static_cast<float>(i)) / 128.0f;
            const float fy = (1.0f + 18.0f * static_cast<float>(j)) / 128.0f;
            stage.hold(FIRE1, {b.x + fx * b.width, b.y + fy * b.height}, 1);
        }
    }
    EXPECT_EQ(coverTexture(cell).transparentPixels(), 128 * 128);
    EXPECT_EQ(percentage(cell), 100.0f);
}

TEST(AmountScratch, ClearsTheSquareUnderThePointerCountedFromTheCoversLowerLeft) {
    CellStage stage;
    engine::SceneObject& cell = stage.makeCell(LEFT, 1);
    stage.frames(1);
    // 30 % across and 70 % up the cover: u = 38.4, v = 89.6, so x 23..52 and y 74..103.
    const engine::Rect b = coverOf(cell).getComponent<engine::BoxCollider2D>()->bounds();
    stage.hold(FIRE1, {b.x + 0.3f * b.width, b.y + 0.7f * b.height}, 1);

    const engine::Texture& texture = coverTexture(cell);
    EXPECT_EQ(texture.transparentPixels(), 900);
    // The centre pixel is the truncated position, (38, 89), and the stamp runs from 15 below it to
    // 14 above it: 38 - 15 = 23 and 38 + 14 = 52. These are the four corners and the centre; the
    // next list holds the pixels just outside each side.
    for (const auto& [x, y] : {std::pair{23, 74}, {52, 103}, {23, 103}, {52, 74}, {38, 89}}) {
        EXPECT_EQ(texture.getPixel(x, y).a, 0.0f) << x << "," << y;
    }
    for (const auto& [x, y] : {std::pair{22, 89}, {53, 89}, {38, 73}, {38, 104}}) {
        EXPECT_GT(texture.getPixel(x, y).a, 0.0f) << x << "," << y;
    }
}

// Fire1 held along world points, one a frame (the first is the press), then let go.
void strokeThrough(CellStage& stage, const std::vector<engine::Vec2>& path) {
    // The pointer is moved before the button goes down, so the stroke starts at the first point
    // and not where the pointer was left. A path of n points takes n + 1 frames, the last one
    // being the release, which keeps a later call from joining on to this stroke.
    bool first = true;
    for (const engine::Vec2 p : path) {
        stage.input().setPointer(stage.toScreen(p));
        if (first) {
            stage.input().setButton(FIRE1, true);
            first = false;
        }
        stage.frames(1);
    }
    stage.input().setButton(FIRE1, false);
    stage.frames(1);
}

// Counts from the packed state and not from the texture, so that the two can be checked against
// each other.
int uncoveredBits(engine::SceneObject& cell) {
    int n = 0;
    for (const std::uint8_t byte : cell.getComponent<Amount>()->uncoveredState()) {
        n += std::popcount(static_cast<unsigned>(byte));
    }
    return n;
}

// The world point at a fraction of a cell's cover (0, 0 its lower left corner).
engine::Vec2 at(engine::SceneObject& cell, float fx, float fy) {
    // Reads the collider's bounds, which set-up fits to the visible cover, so call this only after
    // the cell's first frame.
    const engine::Rect b = coverOf(cell).getComponent<engine::BoxCollider2D>()->bounds();
    return {b.x + fx * b.width, b.y + fy * b.height};
}

// The texture row a world height falls on, on a cell's cover.
int rowAt(engine::SceneObject& cell, float worldY) {
    const engine::Rect b = coverOf(cell).getComponent<engine::BoxCollider2D>()->bounds();
    // Rows count from the bottom and the result is truncated. The 128 ties this to covers of that
    // height, and a height outside the cover gives a row outside the texture.
    return static_cast<int>((worldY - b.y) / b.height * 128.0f);
}

TEST(AmountStroke, ASwipeAcrossThreeCellsInThreeFramesLeavesAnUnbrokenTrack) {
    CellStage stage;
    engine::SceneObject* cells[] = {&stage.makeCell({-1.5f, 1.0f}, 1),
                                    &stage.makeCell({0.0f, 1.0f}, 2),
                                    &stage.makeCell({1.5f, 1.0f}, 3)};
    stage.frames(1);
    // 480 screen pixels in three frames: 160 a frame, more than a cover's width.
    strokeThrough(stage, {{-2.4f, 1.05f}, {-0.8f, 1.05f}, {0.8f, 1.05f}, {2.4f, 1.05f}});

    for (engine::SceneObject* cell : cells) {
        const engine::Texture& texture = coverTexture(*cell);
        const int row = rowAt(*cell, 1.05f);
        for (int x = 0; x < 128; ++x) {
            // A stamp covers rows from row - 15 to row + 14. The check starts at row - 14, leaving
            // one row of slack for rounding in the helper; the 29 rows that remain give the lower
            // bound of 128 * 29 = 3712 pixels below.
            for (const int y : {row - 14, row, row + 14}) {
                ASSERT_EQ(texture.getPixel(x, y).a, 0.0f)
                    << cell->name() << " pixel " << x << "," << y;
            }
        }
        EXPECT_GE(texture.transparentPixels(), 128 * 29);
        EXPECT_EQ(percentage(*cell), static_cast<float>(uncoveredBits(*cell) * 100 / 16384));
        EXPECT_TRUE(soundPlaying(*cell));
    }
}

// One stroke for the test below. The name becomes part of the test's name, so it must be unique in
// the list and hold only letters, digits and underscores.
struct StrokeShareCase {
    const char* what;
    std::vector<engine::Vec2> path; // world points from the cell's centre
};

// GoogleTest prints a parameter through this operator; without it a failure would show the raw
// bytes of the struct.
std::ostream& operator<<(std::ostream& out, const StrokeShareCase& c) {
    return out << c.what;
}

class AmountStrokeShareTest : public ::testing::TestWithParam<StrokeShareCase> {};

// Whatever the stroke, the percentage is the cleared share of the cover, each pixel once.
TEST_P(AmountStrokeShareTest, ThePercentageIsTheClearedShare) {
    CellStage stage;
    engine::SceneObject& cell = stage.makeCell(LEFT, 1);
    stage.frames(1);
    // The cases are relative to the cell's centre, so they are shifted to world points here:
    // {-0.2, 0} becomes {-1.2, 1}.
    std::vector<engine::Vec2> path;
    for (const engine::Vec2 p : GetParam().path) {
        path.push_back({LEFT.x + p.x, LEFT.y + p.y});
    }
    strokeThrough(stage, path);

    const long long cleared = coverTexture(cell).transparentPixels();
    // Keeps the test from passing on a stroke that missed, where all three values would agree on
    // 0.
    EXPECT_GT(cleared, 0);
    EXPECT_EQ(uncoveredBits(cell), cleared);
    // Multiplied before the whole-number division, in the same order as the expected value needs:
    // 900 * 100 / 16384 is 5, while 900 / 16384 * 100 would be 0.
    EXPECT_EQ(percentage(cell), static_cast<float>(cleared * 100 / 16384));
}

// The cases differ in how often they cross pixels that are already clear and in whether they start
// or end beside the cover. DiagonalAcross has just two points, so what lies between them has to be
// filled in from a single move.
INSTANTIATE_TEST_SUITE_P(
    Strokes, AmountStrokeShareTest,
    ::testing::Values(
        StrokeShareCase{"HeldStill", {{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
        StrokeShareCase{"ShortDrag", {{-0.2f, 0}, {-0.1f, 0.02f}, {0, 0.04f}}},
        StrokeShareCase{"DiagonalAcross", {{-0.9f, -0.9f}, {0.9f, 0.9f}}},
        StrokeShareCase{
            "ZigZag", {{-0.6f, 0.5f}, {0.6f, 0.3f}, {-0.6f, 0.1f}, {0.6f, -0.1f}, {-0.6f, -0.3f}}},
        StrokeShareCase{"BackAndForthOverItself", {{-0.3f, 0}, {0.3f, 0}, {-0.3f, 0}, {0.3f, 0}}},
        StrokeShareCase{"MostlyOffTheCover", {{-2.0f, 0.4f}, {-0.3f, 0.4f}, {-2.0f, -0.4f}}}),
    [](const auto& info) { return info.param.what; });

TEST(AmountStroke, ANewPressStartsANewStroke) {
    CellStage stage;
    engine::SceneObject& cell = stage.makeCell(LEFT, 1);
    stage.frames(1);
    // The centres are at pixels 25 and 102, so the stamps span columns 10 to 39 and 87 to 116 and
    // share nothing. If the last point survived the release, the strip between them, with column
    // 64 in it, would be cleared as well.
    strokeThrough(stage, {at(cell, 0.2f, 0.5f)});
    strokeThrough(stage, {at(cell, 0.8f, 0.5f)});
    EXPECT_EQ(coverTexture(cell).transparentPixels(), 2 * 900) << "two squares, nothing between";
    EXPECT_GT(coverTexture(cell).getPixel(64, 64).a, 0.0f);
}

TEST(AmountStroke, TwoFingersScratchTwoCellsInTheSameFrames) {
    CellStage stage;
    engine::SceneObject& left = stage.makeCell(LEFT, 1);
    engine::SceneObject& right = stage.makeCell(RIGHT, 2);
    stage.frames(1);
    engine::Input& in = stage.input();
    // Both fingers go down before the same frame runs, so each needs a stroke of its own. With one
    // shared last point, a track would run from one cell to the other and the counts would be off.
    in.fingerDown(10, stage.toScreen(at(left, 0.2f, 0.5f)));
    in.fingerDown(11, stage.toScreen(at(right, 0.2f, 0.5f)));
    stage.frames(1);
    EXPECT_EQ(coverTexture(left).transparentPixels(), 900);
    EXPECT_EQ(coverTexture(right).transparentPixels(), 900);
    in.fingerMove(10, stage.toScreen(at(left, 0.8f, 0.5f)));
    in.fingerMove(11, stage.toScreen(at(right, 0.8f, 0.5f)));
    stage.frames(1);
    in.fingerUp(10, stage.toScreen(at(left, 0.8f, 0.5f)));
    in.fingerUp(11, stage.toScreen(at(right, 0.8f, 0.5f)));
    stage.frames(1);

    for (engine::SceneObject* cell : {&left, &right}) {
        // u from 25.6 to 102.4: columns 10..116, rows 49..78.
        for (int x = 10; x <= 116; ++x) {
            ASSERT_EQ(coverTexture(*cell).getPixel(x, 64).a, 0.0f) << cell->name() << " " << x;
        }
        // 25 - 15 = 10 and 102 + 14 = 116 give 107 columns, times 30 rows makes 3210 pixels. That
        // is 19.59 percent, cut to 19. The total also holds if the middle row rounds down to 63,
        // as the track then only shifts by one row.
        EXPECT_EQ(coverTexture(*cell).transparentPixels(), 107 * 30);
        EXPECT_EQ(percentage(*cell), 19.0f); // 3210 of 16384
        EXPECT_TRUE(soundPlaying(*cell));
    }
}

TEST(AmountStroke, AStrokeUnderAPanelClearsOnlyWhatThePanelLeavesOpen) {
    CellStage stage;
    engine::SceneObject& cell = stage.makeCell(LEFT, 1);
    // A panel over the right half of the cover.
    engine::SceneObject& panel = stage.scene().createObject("Panel", stage.scene().find("Canvas"));
    auto& rect = panel.addComponent<engine::RectTransform>();
    // The panel's centre is 50 pixels right of the cell's centre and it is 100 wide, so its left
    // edge runs through the middle of the cover, near column 64.
    rect.anchoredPosition = {-100.0f + 50.0f, 100.0f};
    rect.sizeDelta = {100.0f, 200.0f};
    panel.addComponent<engine::Image>();
    stage.frames(1);
    strokeThrough(stage, {{LEFT.x - 0.6f, LEFT.y}, {LEFT.x + 0.6f, LEFT.y}});
    const engine::Texture& texture = coverTexture(cell);
    const int row = rowAt(cell, LEFT.y);
    // Columns near the panel's edge are left out on purpose: a stamp centred just outside the
    // panel still reaches up to 14 pixels beneath it.
    EXPECT_EQ(texture.getPixel(10, row).a, 0.0f);
    EXPECT_EQ(texture.getPixel(40, row).a, 0.0f);
    EXPECT_GT(texture.getPixel(100, row).a, 0.0f) << "under the panel";
    EXPECT_GT(texture.getPixel(127, row).a, 0.0f) << "under the panel";
}

TEST(AmountFade, TheCoverFadesOverGameTimeThenHidesAndScratchingStops) {
    CellStage stage;
    engine::SceneObject& cell = stage.makeCell(LEFT, 1);
    stage.frames(1);
    stage.hold(FIRE1, LEFT, 1);
    Amount& amount = *cell.getComponent<Amount>();
    const float before = percentage(cell);
    // Looks the cover up at each call, so it gives the current alpha. The lookup goes through the
    // children and also finds a hidden cover.
    const auto alpha = [&] {
        return coverOf(cell).getComponent<engine::SpriteRenderer>()->color.a;
    };

    amount.fadeOutCover();
    EXPECT_TRUE(amount.coverFading());
    stage.frames(18); // 0.3 s
    // Half the alpha after 0.3 s puts the whole fade at 0.6 s, or 36 frames.
    EXPECT_NEAR(alpha(), 0.5f, 0.02f);
    EXPECT_TRUE(coverOf(cell).activeSelf());

    // A paused game holds the fade, and scratching during it does nothing.
    stage.engine().time().timeScale = 0.0f;
    // Three frames pass with no game time, so the alpha must not move. The stroke runs from corner
    // to corner and would clear far more than the first stamp if it painted.
    strokeThrough(stage, {at(cell, 0.1f, 0.1f), at(cell, 0.9f, 0.9f)});
    EXPECT_NEAR(alpha(), 0.5f, 0.02f);
    EXPECT_EQ(coverTexture(cell).transparentPixels(), 900);
    stage.engine().time().timeScale = 1.0f;

    // 18 + 19 = 37 frames, one more than the fade needs, so that rounding in the summed frame
    // times can't leave it just short of the end.
    stage.frames(19);
    EXPECT_FALSE(coverOf(cell).activeSelf());
    EXPECT_TRUE(amount.numberUncovered());
    EXPECT_FALSE(amount.coverFading());
    // Hiding the cover isn't scratching: the percentage stays at what the player cleared and
    // doesn't jump to 100.
    EXPECT_EQ(percentage(cell), before);
}

TEST(AmountFade, AnUncoveredCellHasNothingToFade) {
    CellStage stage;
    engine::SceneObject& cell = stage.makeCell(LEFT, 1);
    stage.frames(1);
    Amount& amount = *cell.getComponent<Amount>();
    // The cover is already hidden, so the fade request must be ignored and must not leave the cell
    // reporting a fade in progress.
    amount.uncoverNumber();
    amount.fadeOutCover();
    EXPECT_FALSE(amount.coverFading());
}

// The second cell's id and whether it should be painted too. With id 1 both covers are named
// Cover1, so a cell that knew its cover by name alone would take the hit on its neighbour for its
// own.
struct NeighbourCase {
    const char* what;
    int otherId;
    bool otherPaints;
};

std::ostream& operator<<(std::ostream& out, const NeighbourCase& c) {
    return out << c.what;
}

class AmountNeighbourTest : public ::testing::TestWithParam<NeighbourCase> {};

// A cell paints only where a stroke crosses its own cover and finds that cover on top; a
// neighbour with the same id (and so the same cover name) is not painted from afar.
TEST_P(AmountNeighbourTest, OnlyTheCellUnderTheStrokePaints) {
    const NeighbourCase& c = GetParam();
    CellStage stage;
    engine::SceneObject& scratched = stage.makeCell(LEFT, 1);
    engine::SceneObject& other = stage.makeCell(RIGHT, c.otherId);
    stage.frames(1);

    stage.hold(FIRE1, LEFT, 3);

    EXPECT_EQ(coverTexture(scratched).transparentPixels(), 900);
    EXPECT_EQ(percentage(scratched), 5.0f); // 900 * 100 / 16384
    EXPECT_EQ(coverTexture(other).transparentPixels(), c.otherPaints ? 900 : 0);
    EXPECT_EQ(percentage(other), c.otherPaints ? 5.0f : 0.0f);
    EXPECT_EQ(soundPlaying(other), c.otherPaints);
}

INSTANTIATE_TEST_SUITE_P(Ids, AmountNeighbourTest,
                         ::testing::Values(NeighbourCase{"OtherId", 2, false},
                                           NeighbourCase{"SameId", 1, false}),
                         [](const auto& info) { return info.param.what; });

TEST(AmountScratch, CellsOfOneTemplateAndOnePictureShareNoPixels) {
    CellStage stage;
    // Taken from the shared picture before any cell exists, as the value that both the picture and
    // an untouched cell must still have after the scratching.
    const long long pictureClear =
        stage.engine().resources().texture("Sprites/cover1")->transparentPixels();
    engine::SceneObject& first = stage.makeCell(LEFT, 1);
    engine::SceneObject& second = stage.makeCell(RIGHT, 2);
    stage.frames(1);
    stage.hold(FIRE1, LEFT, 2);

    EXPECT_NE(&coverTexture(first), &coverTexture(second));
    EXPECT_EQ(coverTexture(second).transparentPixels(), pictureClear);
    EXPECT_EQ(stage.engine().resources().texture("Sprites/cover1")->transparentPixels(),
              pictureClear);

    // A later ticket starts with an untouched cover.
    stage.scene().destroy(first);
    engine::SceneObject& later = stage.makeCell(LEFT, 1);
    stage.frames(1);
    EXPECT_EQ(coverTexture(later).transparentPixels(), pictureClear);
    EXPECT_EQ(percentage(later), 0.0f);
}

TEST(AmountScratch, NothingHappensWithoutFire1) {
    CellStage stage;
    engine::SceneObject& cell = stage.makeCell(LEFT, 1);
    stage.frames(1);
    // The pointer rests on the cover with no button down, so hovering alone must not count as a
    // stroke.
    stage.input().setPointer(stage.toScreen(LEFT));
    stage.frames(5);
    EXPECT_EQ(coverTexture(cell).transparentPixels(), 0);
    EXPECT_EQ(percentage(cell), 0.0f);
    EXPECT_FALSE(soundPlaying(cell));
}

TEST(AmountScratch, Fire1OverAUiElementScratchesNothingAndStaysSilent) {
    CellStage stage;
    engine::SceneObject& cell = stage.makeCell(LEFT, 1);
    // A panel in front of the ticket, over the cell.
    engine::SceneObject& panel = stage.scene().createObject("Panel", stage.scene().find("Canvas"));
    auto& rect = panel.addComponent<engine::RectTransform>();
    rect.anchoredPosition = {-100.0f, 100.0f}; // from the screen centre: over (-1, 1)
    rect.sizeDelta = {200.0f, 200.0f};
    panel.addComponent<engine::Image>();
    stage.frames(1);

    stage.hold(FIRE1, LEFT, 10);
    EXPECT_EQ(coverTexture(cell).transparentPixels(), 0);
    EXPECT_EQ(percentage(cell), 0.0f);
    EXPECT_FALSE(soundPlaying(cell));

    // The same press now clears a stamp, which shows that the panel was what blocked it and that
    // the blocked press left no lasting effect on the cell.
    panel.setActive(false);
    stage.hold(FIRE1, LEFT, 1);
    EXPECT_EQ(coverTexture(cell).transparentPixels(), 900);
}

struct UncoverCase {
    const char* what;
    bool byFire2; // or by the controller's call
};

std::ostream& operator<<(std::ostream& out, const UncoverCase& c) {
    return out << c.what;
}

class AmountUncoverTest : public ::testing::TestWithParam<UncoverCase> {};

// Both ways of uncovering must end in the same state. The cover object stays among the children
// and is only inactive, so its name and texture can still be read.
TEST_P(AmountUncoverTest, HidesTheCoverKeepsThePercentageAndEndsScratching) {
    CellStage stage;
    engine::SceneObject& cell = stage.makeCell(LEFT, 4);
    stage.frames(1);
    stage.hold(FIRE1, LEFT, 16);
    ASSERT_EQ(percentage(cell), 5.0f);

    if (GetParam().byFire2) {
        stage.hold(FIRE2, LEFT, 1);
    } else {
        cell.getComponent<Amount>()->uncoverNumber();
        stage.frames(1);
    }
    engine::SceneObject* cover = cell.findChild("Cover4");
    ASSERT_NE(cover, nullptr);
    EXPECT_FALSE(cover->activeSelf());
    EXPECT_TRUE(cell.getComponent<Amount>()->numberUncovered());
    EXPECT_EQ(percentage(cell), 5.0f);

    // Pressed a little to the side of the first stamp, where fresh pixels would be cleared if the
    // hidden cover could still be scratched. On the same spot the count would stay 900 either way.
    stage.hold(FIRE1, {LEFT.x + 0.3f, LEFT.y}, 10);
    EXPECT_EQ(percentage(cell), 5.0f);
    EXPECT_EQ(coverTexture(cell).transparentPixels(), 900);
}

INSTANTIATE_TEST_SUITE_P(Ways, AmountUncoverTest,
                         ::testing::Values(UncoverCase{"Fire2", true},
                                           UncoverCase{"uncoverNumber", false}),
                         [](const auto& info) { return info.param.what; });

TEST(AmountUncover, Fire2OverAnotherCellLeavesThisOneCovered) {
    CellStage stage;
    engine::SceneObject& cell = stage.makeCell(LEFT, 1);
    engine::SceneObject& other = stage.makeCell(RIGHT, 2);
    stage.frames(1);
    // Checks both cells, since a button press that was not matched to the pointer's position would
    // uncover the two together.
    stage.hold(FIRE2, RIGHT, 1);
    EXPECT_TRUE(cell.findChild("Cover1")->activeSelf());
    EXPECT_FALSE(cell.getComponent<Amount>()->numberUncovered());
    EXPECT_FALSE(other.findChild("Cover2")->activeSelf());
    EXPECT_TRUE(other.getComponent<Amount>()->numberUncovered());
}

TEST(AmountWithoutCover, LogsEveryFrameAndReportsZero) {
    CellStage stage;
    engine::SceneObject& cell = stage.makeCell(LEFT, 1, std::nullopt);
    stage.frames(1);
    stage.hold(FIRE1, LEFT, 4);
    // The set-up and release frames count too, so the message comes from each frame and not from
    // the act of scratching.
    EXPECT_EQ(stage.log().count("Texture is empty"), 6u); // set-up frame, 4 held, 1 released
    EXPECT_EQ(percentage(cell), 0.0f);
    EXPECT_FALSE(soundPlaying(cell));
}

TEST(AmountWithoutCover, AZeroSizePictureReportsZero) {
    CellStage stage;
    engine::SceneObject& cell = stage.makeCell(LEFT, 1);
    // Replaced before the first frame, because set-up reads the picture only then. With no pixels
    // the share would be a division by zero, and a NaN would fail the comparison with 0. A picture
    // of size zero still counts as present, so the message for a missing one must not appear.
    cell.getComponent<Amount>()->Cover =
        engine::Sprite{std::make_shared<engine::Texture>(0, 0), "empty"};
    stage.frames(1);
    stage.hold(FIRE1, LEFT, 3);
    EXPECT_EQ(percentage(cell), 0.0f);
    EXPECT_FALSE(stage.log().contains("Texture is empty"));
}

TEST(AmountFailures, ACellWithoutChildrenSaysSoAndTheGameGoesOn) {
    CellStage stage;
    // This object has the script but none of the children that set-up looks for. Its error must
    // end up in the log and must not keep the other cell from being set up in the same frame.
    engine::SceneObject& bare = stage.scene().createObject("Bare");
    bare.addComponent<Amount>();
    engine::SceneObject& cell = stage.makeCell(LEFT, 1);
    stage.frames(1);
    EXPECT_TRUE(stage.log().contains("child \"Below\""));
    stage.hold(FIRE1, LEFT, 1);
    EXPECT_EQ(percentage(cell), 5.0f);
}

TEST(AmountFailures, WithoutAnEventSystemFire1EndsTheFrameStepWithAnError) {
    CellStage stage;
    engine::SceneObject& cell = stage.makeCell(LEFT, 1);
    // Fire1 asks the UI first whether it covers the pointer. With nothing to ask, the step ends in
    // an error before any pixel is cleared.
    stage.scene().destroy(*stage.scene().find("EventSystem"));
    stage.frames(1);
    stage.hold(FIRE1, LEFT, 1);
    EXPECT_TRUE(stage.log().contains("no UI event system"));
    EXPECT_EQ(coverTexture(cell).transparentPixels(), 0);
}

// Mirrors the saved layout: rows from the top, 128 pixels each, lowest bit first, while y counts
// from the bottom. Pixel (23, 74) is number (127 - 74) * 128 + 23 = 6807, so byte 850, bit 7. Both
// coordinates must lie in 0..127.
bool bitAt(const std::vector<std::uint8_t>& state, int x, int y) {
    const std::size_t k = static_cast<std::size_t>(127 - y) * 128 + static_cast<std::size_t>(x);
    return ((state[k / 8] >> (k % 8)) & 1u) != 0;
}

TEST(AmountState, OneBitAPixelRowsFromTheTop) {
    CellStage stage;
    engine::SceneObject& cell = stage.makeCell(LEFT, 1);
    // 128 * 128 / 8 = 2048 bytes. The state has its full size even before the cell has a texture
    // of its own, so a ticket can be saved at any time.
    EXPECT_EQ(cell.getComponent<Amount>()->uncoveredState(), std::vector<std::uint8_t>(2048, 0))
        << "before set-up: nothing uncovered";
    stage.frames(1);
    // 30 % across and 70 % up: x 23..52, y 74..103 (y from the bottom).
    const engine::Rect b = coverOf(cell).getComponent<engine::BoxCollider2D>()->bounds();
    stage.hold(FIRE1, {b.x + 0.3f * b.width, b.y + 0.7f * b.height}, 1);

    const auto state = cell.getComponent<Amount>()->uncoveredState();
    ASSERT_EQ(state.size(), 2048u);
    int set = 0;
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            const bool cleared = coverTexture(cell).getPixel(x, y).a == 0.0f;
            // Comparing all the pixels and not just the total catches a state that is flipped or
            // shifted, which would still hold 900 bits.
            ASSERT_EQ(bitAt(state, x, y), cleared) << x << "," << y;
            set += cleared ? 1 : 0;
        }
    }
    EXPECT_EQ(set, 900);
    EXPECT_TRUE(bitAt(state, 23, 74));
    EXPECT_TRUE(bitAt(state, 52, 103));
    EXPECT_FALSE(bitAt(state, 53, 103));
}

// Before set-up the cell has to keep the state until its texture exists; after set-up it has to
// apply it at once.
struct RestoreCase {
    const char* what;
    bool beforeSetUp;
};

std::ostream& operator<<(std::ostream& out, const RestoreCase& c) {
    return out << c.what;
}

class AmountRestoreTest : public ::testing::TestWithParam<RestoreCase> {};

// A saved ticket comes back as it was left: the same pixels gone, the same percentage.
TEST_P(AmountRestoreTest, ClearsExactlyTheSavedPixels) {
    CellStage stage;
    engine::SceneObject& first = stage.makeCell(LEFT, 1);
    stage.frames(1);
    stage.hold(FIRE1, LEFT, 1);
    stage.hold(FIRE1, {LEFT.x + 0.2f, LEFT.y - 0.1f}, 1);
    const auto saved = first.getComponent<Amount>()->uncoveredState();
    const float savedPercentage = percentage(first);
    // A value above 5 means at least 6, so at least 984 pixels: the second stamp did add some, and
    // the saved shape is more than one plain square.
    ASSERT_GT(savedPercentage, 5.0f); // two overlapping squares

    engine::SceneObject& again = stage.makeCell(RIGHT, 2);
    Amount& amount = *again.getComponent<Amount>();
    if (GetParam().beforeSetUp) {
        amount.restoreUncoveredState(saved);
        stage.frames(1);
    } else {
        stage.frames(1);
        // No frame runs between the restore and the checks, so the pixels, the percentage and the
        // version must all change within the call itself.
        const auto version = coverTexture(again).version();
        amount.restoreUncoveredState(saved);
        EXPECT_GT(coverTexture(again).version(), version) << "uploaded";
    }
    EXPECT_EQ(percentage(again), savedPercentage);
    EXPECT_EQ(amount.uncoveredState(), saved);
    // Compares the whole textures. This works because both cells use the same default cover
    // picture, so the pixels that were not scratched match as well.
    EXPECT_EQ(coverTexture(again).pixels(), coverTexture(first).pixels());
}

INSTANTIATE_TEST_SUITE_P(When, AmountRestoreTest,
                         ::testing::Values(RestoreCase{"BeforeSetUp", true},
                                           RestoreCase{"AfterSetUp", false}),
                         [](const auto& info) { return info.param.what; });

TEST(AmountState, AStateThatDoesNotFitIsRefusedAndChangesNothing) {
    CellStage stage;
    engine::SceneObject& cell = stage.makeCell(LEFT, 1);
    Amount& amount = *cell.getComponent<Amount>();
    // One byte short, and given before set-up: the cell must not hold on to the refused state and
    // apply it later. The 900 pixels counted at the end would be more if it had.
    EXPECT_THROW(amount.restoreUncoveredState(std::vector<std::uint8_t>(2047, 0xFF)),
                 std::invalid_argument);
    stage.frames(1);
    stage.hold(FIRE1, LEFT, 1);
    const auto before = amount.uncoveredState();
    // The bytes are full of set bits, so a restore that began clearing before it checked the size
    // would change the state compared below.
    EXPECT_THROW(amount.restoreUncoveredState(std::vector<std::uint8_t>(10, 0xFF)),
                 std::invalid_argument);
    EXPECT_EQ(amount.uncoveredState(), before);
    EXPECT_EQ(coverTexture(cell).transparentPixels(), 900);
    EXPECT_EQ(percentage(cell), 5.0f);
}

TEST(AmountState, AFullStateUncoversTheWholeCover) {
    CellStage stage;
    engine::SceneObject& cell = stage.makeCell(LEFT, 1);
    stage.frames(1);
    // 2048 * 8 = 16384 set bits, one for each pixel, so no padding bits are left over and the
    // percentage comes out at exactly 100.
    cell.getComponent<Amount>()->restoreUncoveredState(std::vector<std::uint8_t>(2048, 0xFF));
    EXPECT_EQ(percentage(cell), 100.0f);
    EXPECT_EQ(coverTexture(cell).transparentPixels(), 128 * 128);
}

// A template or scene file may name the pictures and the id itself.
TEST(AmountFields, PicturesAndIdFromAFile) {
    CellStage stage;
    engine::SceneObject* cell = nullptr;
    {
        // The fields are filled in while the batch is open and before any frame runs, since set-up
        // reads them once. The cell pointer is declared outside the block because the checks need
        // it after the batch has closed.
        engine::Scene::Batch batch(stage.scene());
        cell = &stage.scene().instantiate("Prefabs/AmountP");
        auto* amount = cell->getComponent<Amount>();
        engine::ResourceLoadContext ctx(stage.engine().resources(), "test");
        // Has the shape of a component's entry in a scene file, with the script's own values under
        // "fields". Pictures are given by resource path and looked up through the load context.
        const nlohmann::json entry{{"fields",
                                    {{"Cover", "Sprites/MillionLottery/cover (2)"},
                                     {"NumberPic", "Sprites/MillionLottery/number500"},
                                     {"id", 5}}}};
        engine::ComponentRegistry::configureScript(*amount, engine::ComponentProps(entry), ctx);
    }
    stage.frames(1);
    engine::SceneObject* cover = cell->findChild("Cover5");
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->getComponent<engine::SpriteRenderer>()->sprite->name,
              "Sprites/MillionLottery/cover (2)");
    EXPECT_EQ(cell->findChild("Below")->getComponent<engine::SpriteRenderer>()->sprite->name,
              "Sprites/MillionLottery/number500");
}

} // namespace
