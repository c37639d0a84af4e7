/*
 * Compares the draws of two successive frames and checks which pixels must be redrawn and which
 * draws stayed the same. The helpers build draw records whose reach, the pixel box they touch,
 * comes from reachOf; damageBetween takes the old and new lists and returns boxes, while
 * partnersIn returns for each new draw its index in the old list. Damage is tested from both
 * sides: the boxes must cover the changed pixels and must not add up to more than a set area.
 * Rectangles count from the bottom left and pixel boxes from the top left, so the view height
 * enters each conversion.
 */
#include "platform/render/FrameDamage.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::damageBetween;
using engine::DrawLook;
using engine::PixelBox;

constexpr float VIEW_HEIGHT = 960.0f;

// A draw without a picture, marked by serial and version 0. The reach is worked out last, from the
// same rectangle and clip, so a test that changes either of them must build a new record.
DrawLook fill(engine::Rect r, std::optional<PixelBox> clip = std::nullopt) {
    DrawLook look{0, 0, r, {1, 0, 0, 0.5f}, 0.0f, clip, {}};
    look.reach = engine::reachOf(r, 0.0f, VIEW_HEIGHT, clip, 0);
    return look;
}

// The serial tells which picture is drawn and the version which making of it, so a change in
// either one counts as a new look even at the same place.
DrawLook picture(std::uint64_t serial, std::uint64_t version, engine::Rect r) {
    DrawLook look{serial, version, r, engine::Color::white(), 0.0f, std::nullopt, {}};
    look.reach = engine::reachOf(r, 0.0f, VIEW_HEIGHT, std::nullopt, 0);
    return look;
}

// Whether every pixel of `box` lies in one of `boxes`.
bool covered(const std::vector<PixelBox>& boxes, const PixelBox& box) {
    // The far edges are not part of a box, so an empty box counts as covered. Going pixel by pixel
    // lets several boxes cover one area together.
    for (int y = box.y0; y < box.y1; ++y) {
        for (int x = box.x0; x < box.x1; ++x) {
            bool in = false;
            for (const PixelBox& b : boxes) {
                in = in || (x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1);
            }
            if (!in) {
                return false;
            }
        }
    }
    return true;
}

// Pixels shared by overlapping boxes are counted once per box, so overlap also uses up a case's
// allowance.
long long areaOf(const std::vector<PixelBox>& boxes) {
    long long a = 0;
    for (const PixelBox& b : boxes) {
        a += b.area();
    }
    return a;
}

TEST(ReachOf, FlipsToTopLeftWidensByTheMarginAndStaysInTheClip) {
    // 10 x 20 at (5, 900) bottom-left is rows 40..60 from the top.
    EXPECT_EQ(engine::reachOf({5, 900, 10, 20}, 0.0f, VIEW_HEIGHT, std::nullopt, 0),
              (PixelBox{5, 40, 15, 60}));
    // The margin pushes out all four sides by 3: 5 to 2, 40 to 37, 15 to 18 and 60 to 63.
    EXPECT_EQ(engine::reachOf({5, 900, 10, 20}, 0.0f, VIEW_HEIGHT, std::nullopt, 3),
              (PixelBox{2, 37, 18, 63}));
    // The clip cuts after the widening: the top edge goes from 37 back to 50, while the other
    // three sides already lie within the clip.
    EXPECT_EQ(engine::reachOf({5, 900, 10, 20}, 0.0f, VIEW_HEIGHT, PixelBox{0, 50, 100, 100}, 3),
              (PixelBox{2, 50, 18, 63}));
    // Clipped away entirely: reaches nothing.
    EXPECT_TRUE(
        engine::reachOf({5, 900, 10, 20}, 0.0f, VIEW_HEIGHT, PixelBox{0, 500, 9, 600}, 3).empty());
    // A quarter turn of a wide bar stands it up around its centre.
    const PixelBox turned = engine::reachOf({100, 100, 40, 4}, 90.0f, VIEW_HEIGHT, std::nullopt, 0);
    // The bar's centre is (120, 102), so turned upright it covers 118 to 122 across and rows 838
    // to 878. The bounds are loose to leave room for rounding outwards.
    EXPECT_LE(turned.x0, 118);
    EXPECT_GE(turned.x1, 122);
    EXPECT_LE(turned.y0, 960 - 102 - 20);
    EXPECT_GE(turned.y1, 960 - 102 + 20);
    // Keeps the looseness in check: a box still 40 wide would satisfy the tests above.
    EXPECT_LT(turned.x1 - turned.x0, 8);
}

struct DamageCase {
    // Becomes part of the test's name, so it must be unique in its suite and free of spaces and
    // punctuation.
    std::string name;
    std::vector<DrawLook> before;
    std::vector<DrawLook> now;
    std::vector<PixelBox> mustCover; // pixels drawn differently
    long long atMost;                // pixels redrawn at most
};

// GoogleTest finds this through the argument's type, so it has to stay in the same namespace as
// DamageCase. Failures then show the case's name.
void PrintTo(const DamageCase& c, std::ostream* out) {
    *out << c.name;
}

class DamageBetween : public ::testing::TestWithParam<DamageCase> {};

// Covering alone would be met by redrawing the whole screen, and a small area alone by returning
// no boxes; the two checks hold each other in place.
TEST_P(DamageBetween, CoversWhatChangedAndLittleElse) {
    const DamageCase& c = GetParam();
    const auto boxes = damageBetween(c.before, c.now);
    for (const PixelBox& must : c.mustCover) {
        EXPECT_TRUE(covered(boxes, must))
            << must.x0 << "," << must.y0 << " " << must.x1 << "," << must.y1;
    }
    EXPECT_LE(areaOf(boxes), c.atMost);
}

const DrawLook BACKGROUND = picture(1, 1, {0, 0, 540, 960});
const DrawLook BUTTON = picture(2, 1, {100, 100, 200, 50});
// Lies wholly inside BUTTON, so swapping the two changes exactly the label's pixels.
const DrawLook LABEL = picture(3, 1, {110, 110, 100, 20});
// Covers columns 400 to 406 and rows 154 to 160. FLAKE_MOVED is one pixel right and one down, so a
// box around both is 7 x 7, the limit used below.
const DrawLook FLAKE = fill({400, 800, 6, 6});
const DrawLook FLAKE_MOVED = fill({401, 799, 6, 6});
// Moves by one pixel upwards only, so its joint box is 6 x 7 and fits into the 7 x 7 allowed for
// each flake.
const DrawLook FAR_FLAKE = fill({20, 20, 6, 6});
const DrawLook FAR_FLAKE_MOVED = fill({20, 21, 6, 6});
// Already in pixels from the top left, unlike the rectangles above. The fills drawn under it move
// by one row, yet the case expects the whole 440 x 400 box.
const PixelBox CLIP{50, 300, 490, 700};

// Each case gives the old draws, the new draws, the pixels that must be covered and the largest
// area allowed. OrderSwapped must cover just the label but may spend 200 * 50 + 100 * 20 = 12000
// pixels, room for redrawing both draws whole.
INSTANTIATE_TEST_SUITE_P(
    Frames, DamageBetween,
    ::testing::Values(
        DamageCase{"StillFrame", {BACKGROUND, BUTTON, LABEL}, {BACKGROUND, BUTTON, LABEL}, {}, 0},
        DamageCase{"AFlakeMoves",
                   {BACKGROUND, FLAKE, BUTTON},
                   {BACKGROUND, FLAKE_MOVED, BUTTON},
                   {FLAKE.reach, FLAKE_MOVED.reach},
                   7 * 7},
        // Two flakes far apart are two small boxes, not the screen between them.
        DamageCase{"TwoFlakesFarApart",
                   {BACKGROUND, FLAKE, FAR_FLAKE},
                   {BACKGROUND, FLAKE_MOVED, FAR_FLAKE_MOVED},
                   {FLAKE.reach, FLAKE_MOVED.reach, FAR_FLAKE.reach, FAR_FLAKE_MOVED.reach},
                   2 * 7 * 7},
        DamageCase{"ALabelMadeAgain",
                   {BACKGROUND, BUTTON, LABEL},
                   {BACKGROUND, BUTTON, picture(3, 2, {110, 110, 100, 20})},
                   {LABEL.reach},
                   100 * 20},
        DamageCase{"AnotherPictureAtTheSamePlace",
                   {BACKGROUND, BUTTON, LABEL},
                   {BACKGROUND, BUTTON, picture(9, 1, {110, 110, 100, 20})},
                   {LABEL.reach},
                   100 * 20},
        DamageCase{"ATintChanges",
                   {BACKGROUND, BUTTON},
                   {BACKGROUND,
                    [] {
                        // Changes the tint alone. The copied reach stays right because colour
                        // plays no part in working it out.
                        DrawLook b = BUTTON;
                        b.color.a = 0.5f;
                        return b;
                    }()},
                   {BUTTON.reach},
                   200 * 50},
        // A draw put in (a toast) costs its own pixels, not those of the draws after it.
        DamageCase{"ADrawPutIn",
                   {BACKGROUND, BUTTON, LABEL, FLAKE},
                   {BACKGROUND, fill({0, 0, 540, 40}), BUTTON, LABEL, FLAKE},
                   {PixelBox{0, 920, 540, 960}},
                   540 * 40},
        DamageCase{"ADrawTakenOut",
                   {BACKGROUND, BUTTON, LABEL, FLAKE},
                   {BACKGROUND, LABEL, FLAKE},
                   {BUTTON.reach},
                   200 * 50},
        // Two overlapping draws swapped in order change where they overlap.
        DamageCase{"OrderSwapped",
                   {BACKGROUND, BUTTON, LABEL},
                   {BACKGROUND, LABEL, BUTTON},
                   {LABEL.reach},
                   200 * 50 + 100 * 20},
        DamageCase{"ALastDrawAdded",
                   {BACKGROUND, BUTTON},
                   {BACKGROUND, BUTTON, LABEL},
                   {LABEL.reach},
                   100 * 20},
        // A change inside a scrolled list's clip redraws the clip whole.
        DamageCase{"ChangeCutsAClip",
                   {BACKGROUND, fill({100, 400, 50, 50}, CLIP)},
                   {BACKGROUND, fill({100, 401, 50, 50}, CLIP)},
                   {CLIP},
                   CLIP.area()},
        DamageCase{"EverythingNew", {}, {BACKGROUND}, {BACKGROUND.reach}, 540 * 960}),
    [](const auto& info) { return info.param.name; });

// Which draw of the last frame each draw of this one is: what a draw that keeps its look is
// followed by from frame to frame.
struct PartnersCase {
    std::string name;
    std::vector<DrawLook> before;
    std::vector<DrawLook> now;
    // One entry per draw in `now`: its index in `before`, or NONE where the look is new.
    std::vector<std::size_t> partners;
};

void PrintTo(const PartnersCase& c, std::ostream* out) {
    *out << c.name;
}

class PartnersIn : public ::testing::TestWithParam<PartnersCase> {};

TEST_P(PartnersIn, FollowsEachDrawThatKeptItsLook) {
    const PartnersCase& c = GetParam();
    // Compares whole lists, so the result must also be as long as `now`, and empty when nothing is
    // drawn any more.
    EXPECT_EQ(engine::partnersIn(c.before, c.now), c.partners);
}

constexpr std::size_t NONE = engine::NO_PARTNER;

// Indices count in the old list. With BUTTON taken out, LABEL and FLAKE move up to places 1 and 2
// but are still followed to 2 and 3; with a flake put in, the draws after it point one place back.
INSTANTIATE_TEST_SUITE_P(
    Frames, PartnersIn,
    ::testing::Values(PartnersCase{"StillFrame",
                                   {BACKGROUND, BUTTON, LABEL},
                                   {BACKGROUND, BUTTON, LABEL},
                                   {0, 1, 2}},
                      PartnersCase{"AFlakeMoves",
                                   {BACKGROUND, FLAKE, BUTTON, FAR_FLAKE},
                                   {BACKGROUND, FLAKE_MOVED, BUTTON, FAR_FLAKE},
                                   {0, NONE, 2, 3}},
                      PartnersCase{"ADrawPutIn",
                                   {BACKGROUND, BUTTON, LABEL},
                                   {BACKGROUND, FLAKE, BUTTON, LABEL},
                                   {0, NONE, 1, 2}},
                      PartnersCase{"ADrawTakenOut",
                                   {BACKGROUND, BUTTON, LABEL, FLAKE},
                                   {BACKGROUND, LABEL, FLAKE},
                                   {0, 2, 3}},
                      PartnersCase{"EverythingNew", {}, {BACKGROUND, BUTTON}, {NONE, NONE}},
                      PartnersCase{"EverythingGone", {BACKGROUND, BUTTON}, {}, {}}),
    [](const auto& info) { return info.param.name; });

} // namespace
