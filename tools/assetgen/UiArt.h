/*
 * Paints the game's interface pictures in code: each function makes an Image, lays shapes, text
 * and effects on it from back to front, and returns it by value. Positions are in design units,
 * and `density`, where a function takes it, sets how finely they are rasterised. Many shapes are
 * signed distances, negative inside, handed to `fill` together with a colour or gradient. No state
 * is kept between calls; functions that write text borrow a Typesetter from the caller. `adBanner`
 * also pastes in a picture made by `button`.
 */
#pragma once

#include "Noise.h"
#include "Palette.h"
#include "Pieces.h"
#include "TicketArt.h"

#include <string>
#include <vector>

namespace assetgen {

// Twelve dots round a ring, brightest at the top and fading clockwise behind it, so the
// counter-clockwise turn of the indicator leads with the bright dot. Designed at 96 pixels and
// drawn at `size`.
inline Image loadingCircle(int size = 96, int density = 1) {
    Image img(size, size, CLEAR, density);
    // Scales every design measure: at size 48, k is 0.5, so the top dot has radius 4 and its
    // centre at (24, 6).
    const float k = static_cast<float>(size) / 96.0f;
    const Vec2 c{48.0f * k, 48.0f * k};
    // Counts down so that the faint dots are painted first and the bright dot 0 last. As y points
    // down, a growing angle runs clockwise: dot 0 is at -90 degrees, the top, and dot 11 at 240,
    // just left of it.
    for (int i = 11; i >= 0; --i) {
        const float angle = (-90.0f + 30.0f * static_cast<float>(i)) * PI / 180.0f;
        const Vec2 dot{c.x + 36.0f * k * std::cos(angle), c.y + 36.0f * k * std::sin(angle)};
        // Runs from 0 at the bright dot to 1 at the faintest, taking the design radius from 8 to
        // 4.5 and the alpha from 1 to 0.15.
        const float t = static_cast<float>(i) / 11.0f;
        const float radius = (8.0f - 3.5f * t) * k;
        const float alpha = 1.0f - 0.85f * t;
        fill(
            img, around(dot, radius + 2.0f * k),
            [&](Vec2 p) { return sdCircle(p, dot, radius + 1.2f * k); },
            Rgba{0, 0, 0, 0.25f * alpha}, 2.0f * k);
        // The gradient's centre is shifted up and left and its reach is 1.4 radii, so the yellow
        // is only reached near the opposite rim and the dot looks round.
        fill(
            img, around(dot, radius + 1.0f * k), [&](Vec2 p) { return sdCircle(p, dot, radius); },
            radialGradient({dot.x - radius * 0.3f, dot.y - radius * 0.3f}, radius * 1.4f,
                           Rgba{1, 1, 1, alpha}, withAlpha(hex(0xFFD54F), alpha)));
    }
    return img;
}

// Filled by position in the functions below, so changing the order of the fields would swap
// colours there. `top` and `bottom` are the ends of the face's gradient; `lip` also gives the
// outline, in a darkened form.
struct ButtonColours {
    Rgba top;
    Rgba bottom;
    Rgba lip;
};

inline ButtonColours orangeButton() {
    return {hex(0xFFD24D), hex(0xFF8A00), hex(0xB54A00)};
}
inline ButtonColours greenButton() {
    return {hex(0x9BE86A), hex(0x2EA84A), hex(0x176B2C)};
}
inline ButtonColours blueButton() {
    return {hex(0x6FD3FF), hex(0x1E78E0), hex(0x0B3F94)};
}
inline ButtonColours redButton() {
    return {hex(0xFF8A8A), hex(0xE0243F), hex(0x8E0F22)};
}

// Candy button: a darker lip below a glossy face; labels are drawn by the UI on top.
inline Image button(int width, int height, float radius, const ButtonColours& col,
                    int density = 1) {
    Image img(width, height, CLEAR, density);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // At least 4 units, so a low button still shows its lip: at height 46, 8 per cent is only
    // 3.68, so 4 is used. The face then spans y 1.5 to 40.5 and the lip box 2.5 to 44.5, leaving a
    // strip of 4 units in view.
    const float lip = std::max(4.0f, h * 0.08f);
    const Vec2 faceCentre{w * 0.5f, (h - lip) * 0.5f};
    const Vec2 faceHalf{w * 0.5f - 2.0f, (h - lip) * 0.5f - 1.5f};
    const Vec2 lipCentre{w * 0.5f, h * 0.5f + 0.5f};
    const Vec2 lipHalf{w * 0.5f - 2.0f, h * 0.5f - 2.0f};
    // Clamped to the face, the smaller of the two boxes, so the corners fit the lip as well. At
    // 104 x 46 a requested 20 becomes 19.5, which makes the ends half circles.
    radius = std::min({radius, faceHalf.x, faceHalf.y});
    const auto lipBox = [&](Vec2 p) { return sdRoundBox(p, lipCentre, lipHalf, radius); };
    const auto faceBox = [&](Vec2 p) { return sdRoundBox(p, faceCentre, faceHalf, radius); };
    fill(img, whole(img), lipBox, col.lip);
    fill(img, whole(img), faceBox, verticalGradient(1.5f, h - lip, col.top, col.bottom));
    // The absolute value turns the filled box into an outline, here 1.6 units wide and centred 2
    // units inside the face's edge.
    fill(
        img, whole(img), [&](Vec2 p) { return std::fabs(faceBox(p) + 2.0f) - 0.8f; },
        Rgba{1, 1, 1, 0.35f});
    // Together with `glossHalf` this keeps the gloss in the upper half of the face. At height 46
    // the face's centre is at y 21 and the gloss runs from about 4.0 to 20.4.
    const Vec2 glossCentre{w * 0.5f, faceCentre.y - faceHalf.y * 0.45f};
    const Vec2 glossHalf{faceHalf.x - radius * 0.45f, faceHalf.y * 0.42f};
    fill(
        img, whole(img),
        [&](Vec2 p) {
            // The gloss is much lower than the face, so the button's radius may be more than its
            // half height allows.
            return sdRoundBox(p, glossCentre, glossHalf, std::min(radius, glossHalf.y));
        },
        verticalGradient(glossCentre.y - glossHalf.y, glossCentre.y + glossHalf.y,
                         Rgba{1, 1, 1, 0.55f}, Rgba{1, 1, 1, 0.08f}));
    // Straddles the lip's edge, and comes last so that no fill covers its inner half.
    fill(
        img, whole(img), [&](Vec2 p) { return std::fabs(lipBox(p)) - 0.8f; },
        withAlpha(darken(col.lip, 0.4f), 0.7f));
    return img;
}

// Rounded glass panel: deep violet, a gold frame and a faint inner line; slightly see-through,
// or solid where it lies over print that would show through its text.
inline Image panel(int width, int height, int density = 1, bool solid = false) {
    Image img(width, height, CLEAR, density);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const Vec2 c{w * 0.5f, h * 0.5f};
    // The corner radii are fixed here, not clamped as in `button`, so both sides should be at
    // least 66 units: the inner line needs 12 of inset and 21 of radius at each end.
    const auto box = [&](Vec2 p) { return sdRoundBox(p, c, c - Vec2{2, 2}, 30.0f); };
    fill(img, whole(img), box,
         verticalGradient(0.0f, h, withAlpha(hex(0x4A2490), solid ? 1.0f : 0.93f),
                          withAlpha(hex(0x1F0D45), solid ? 1.0f : 0.95f)));
    // The larger of two distances is the overlap of two shapes: the panel and the area above y 90.
    // The gradient reaches zero alpha at that same 90, so the cut shows no edge; change these
    // numbers together.
    fill(
        img, whole(img), [&](Vec2 p) { return std::max(box(p), p.y - 90.0f); },
        verticalGradient(0.0f, 90.0f, Rgba{1, 1, 1, 0.12f}, Rgba{1, 1, 1, 0.0f}));
    // A band from the panel's edge to 5 units inside it, painted after the sheen so that the gold
    // is not whitened.
    fill(
        img, whole(img), [&](Vec2 p) { return std::fabs(box(p) + 2.5f) - 2.5f; },
        [&](Vec2 p) { return ramp(goldStops(), p.y / h); });
    fill(
        img, whole(img),
        [&](Vec2 p) {
            return std::fabs(sdRoundBox(p, c, c - Vec2{12, 12}, 21.0f)) - 0.7f;
        },
        Rgba{1, 1, 1, 0.22f});
    return img;
}

// A uniform black at alpha 160 of 255: with no edge or detail in it, 8 x 8 pixels are enough at
// whatever size it is shown.
inline Image dim() {
    return Image(8, 8, Rgba{0, 0, 0, 160.0f / 255.0f});
}

// The coin on a square picture of `size` pixels, drawn at that size.
inline Image coinIcon(int size = 64, int density = 1) {
    Image img(size, size, CLEAR, density);
    const float k = static_cast<float>(size) / 64.0f;
    coin(img, {32.0f * k, 31.0f * k}, 28.0f * k);
    return img;
}

// The burst behind a winning cell: a warm glow with soft rays, fading to nothing at its edge.
// Soft by design, like the backgrounds, so it has no 2x twin.
inline Image winGlow() {
    constexpr int SIZE = 160;
    Image img(SIZE, SIZE, CLEAR);
    const float c = static_cast<float>(SIZE) * 0.5f;
    const Rgba gold = hex(0xFFD54A);
    const Rgba white = hex(0xFFF8D8);
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            const Vec2 p = designPoint(img, x, y);
            const float dx = p.x - c;
            const float dy = p.y - c;
            // Distance as a share of the half size: 1 at the middle of each side and about 1.41 in
            // the corners, which the test below leaves clear.
            const float r = std::sqrt(dx * dx + dy * dy) / c;
            if (r >= 1.0f) {
                continue;
            }
            // Twelve rays, brightest along their middles.
            const float rays = 0.5f + 0.5f * std::cos(12.0f * std::atan2(dy, dx));
            const float fade = (1.0f - r) * (1.0f - r);
            // Squaring `rays` narrows the bright streaks. Halfway out, `fade` is 0.25, giving
            // alpha 0.4 along a ray and 0.22 between two rays; near the centre the product passes
            // 1, hence the clamp.
            const float glow = clamp01(fade * (0.55f + 0.45f * rays * rays) * 1.6f);
            // The tint goes from white in the centre to plain gold at r = 0.625, where 1 - 1.6 r
            // reaches zero.
            img.blend(x, y, mix(gold, white, clamp01(1.0f - r * 1.6f)), glow);
        }
    }
    return img;
}

inline Image starIcon(int density = 1) {
    Image img(32, 32, CLEAR, density);
    goldStar(img, {16.0f, 17.0f}, 14.5f);
    return img;
}

// Game logo: "SCRATCH" in gold over a red "& WIN!" ribbon, with a glint and sparkles.
inline Image logo(Typesetter& ts, int density = 1) {
    Image img(460, 150, CLEAR, density);
    TextStyle big = goldTitle(80, 7, hex(0x3D0B6B));
    // Replaces the size given to `goldTitle`. The outline is an input to the fit, so a change to
    // it belongs before this line.
    big.size = ts.fit(Face::Bold, "SCRATCH", 96, 420.0f, 82.0f, big.outline);
    big.shadowDy = 5.0f;
    big.paint = [](Vec2 p, float t) {
        Rgba c = ramp(goldStops(), t);
        // Distance along x from a slanted line through (150, 40). The glint is full within 6 units
        // and gone at 16: at (161, 40) the distance is 11, halfway, so the gold is lightened by
        // 0.375.
        const float band = std::fabs((p.x - 150.0f) + (p.y - 40.0f) * 0.6f);
        return lighten(c, (1.0f - smoothstep(6.0f, 16.0f, band)) * 0.75f);
    };
    drawText(img, ts, "SCRATCH", {230.0f, 52.0f}, big);
    ribbon(img, ts, {230.0f, 116.0f}, 200.0f, 38.0f, hex(0xE0263A), "", 0);
    TextStyle win;
    win.size = 30;
    win.outline = 3;
    win.outlineColour = hex(0x6A0010);
    win.top = Rgba{1, 1, 1, 1};
    win.bottom = hex(0xFFE7A0);
    drawText(img, ts, "& WIN!", {230.0f, 116.0f}, win);
    // The coins sit 136 units to either side of the ribbon's centre at x = 230.
    coin(img, {94.0f, 118.0f}, 17.0f);
    coin(img, {366.0f, 118.0f}, 17.0f);
    sparkle(img, {28.0f, 22.0f}, 15.0f, Rgba{1, 1, 1, 1});
    sparkle(img, {432.0f, 20.0f}, 11.0f, Rgba{1, 1, 1, 1});
    sparkle(img, {440.0f, 82.0f}, 8.0f, Rgba{1, 1, 1, 0.95f});
    sparkle(img, {16.0f, 88.0f}, 7.0f, Rgba{1, 1, 1, 0.95f});
    return img;
}

// Portrait home background: night-to-berry gradient, a soft sunburst, bokeh and confetti.
inline Image homeBackground(int density = 1) {
    Image img(540, 960, CLEAR, density);
    const std::vector<Rgba> sky{hex(0x1B0B45), hex(0x43168A), hex(0x7A1E9C), hex(0xC2186B)};
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            // `set` replaces the pixel instead of blending, so the sky has to come before
            // everything else. Dividing by the picture's own height gives the same gradient at
            // each density.
            img.set(x, y, ramp(sky, static_cast<float>(y) / static_cast<float>(img.height())));
        }
    }
    sunburst(img, {270.0f, 260.0f}, 16, 900.0f, Rgba{1, 1, 1, 0.06f}, 4.0f);
    // The gradient fades to zero alpha at the circle's own radius, so the glow has no rim.
    fill(
        img, whole(img),
        [](Vec2 p) {
            return sdCircle(p, {270, 250}, 320.0f);
        },
        radialGradient({270, 250}, 320.0f, withAlpha(hex(0xFFC1E3), 0.35f),
                       withAlpha(hex(0xFFC1E3), 0.0f)));
    // The fixed seed repeats the layout from run to run, and no draw depends on `density`. The
    // loops below share this one sequence, so an added or removed draw moves everything that
    // follows it.
    Prng rng(0x40E3u);
    for (int i = 0; i < 26; ++i) {
        // Braces evaluate from left to right, so x is always drawn before y; ordinary function
        // arguments would not promise that order.
        const Vec2 c{rng.between(0, 540), rng.between(0, 960)};
        const float r = rng.between(18, 60);
        fill(
            img, around(c, r + 6), [&](Vec2 p) { return sdCircle(p, c, r); },
            withAlpha(hex(0xFFFFFF), rng.between(0.03f, 0.08f)), 6.0f);
    }
    const std::vector<Rgba> confetti{hex(0xFFD54F), hex(0xFF5C8A), hex(0x4DD0E1),
                                     hex(0x9CCC65), hex(0xFFA726), hex(0xB388FF)};
    for (int i = 0; i < 110; ++i) {
        const Vec2 c{rng.between(0, 540), rng.between(0, 960)};
        // The rectangle is 400 x 460, about 35 per cent of the picture. Of 110 pieces some 39 fall
        // in it and about 27 of those are dropped, leaving around 83.
        const bool calmMiddle = c.y > 300.0f && c.y < 760.0f && c.x > 70.0f && c.x < 470.0f;
        const float angle = rng.between(0, 180);
        const Vec2 half{rng.between(3.0f, 5.0f), rng.between(6.0f, 10.0f)};
        // The 6 is the number of entries in `confetti`; change the two together.
        const Rgba colour = confetti[static_cast<std::size_t>(rng.range(0, 6))];
        const float alpha = rng.between(0.75f, 1.0f);
        // The extra number is drawn only for pieces in the middle, so resizing that rectangle also
        // rearranges the later pieces and the sparkles.
        if (calmMiddle && rng.unit() < 0.7f) {
            continue; // keep the middle quiet for panels and buttons
        }
        const auto piece = [&](Vec2 p) {
            // Turns the sampled point back by the piece's angle instead of turning the piece, so
            // the plain upright box distance can be used.
            return sdRoundBox(engine::rotate(p - c, -angle), {0, 0}, half, 1.5f);
        };
        // The largest half size is 5 x 10, whose diagonal is about 11.2, so a reach of 12 holds a
        // piece at any angle.
        fill(img, around(c, 12), piece, [&](Vec2 p) {
            // Goes from 0.85 ten units above the piece's centre, through 1 at the centre, to 1.15
            // ten units below.
            const float s = 0.85f + 0.3f * clamp01((p.y - c.y) / 20.0f + 0.5f);
            return withAlpha(shade(colour, s), alpha);
        });
    }
    for (int i = 0; i < 30; ++i) {
        const Vec2 c{rng.between(10, 530), rng.between(10, 950)};
        sparkle(img, c, rng.between(4.0f, 11.0f), Rgba{1, 1, 1, rng.between(0.6f, 1.0f)});
    }
    return img;
}

// House advert for one of our own tickets, in the standard 320 x 50 banner proportions at the
// screen's width (540 x 84). Its button opens the odds panel, so it says so.
inline Image adBanner(Typesetter& ts, const TicketTheme& th, int density = 1) {
    constexpr int W = 540;
    constexpr int H = 84;
    constexpr float MID = H * 0.5f;
    Image img(W, H, CLEAR, density);
    const Vec2 c{W * 0.5f, MID};
    const auto box = [&](Vec2 p) { return sdRoundBox(p, c, {W * 0.5f - 2.0f, MID - 2.0f}, 14.0f); };
    fill(img, whole(img), box, verticalGradient(0, H, th.cardMid, th.cardBottom));
    // The rays get a layer of their own because they reach past the banner's rounded corners and
    // have to be trimmed before they are laid on the picture.
    Image rays(W, H, CLEAR, density);
    sunburst(rays, {52.0f, MID}, 12, 260.0f, withAlpha(th.accent, 0.14f));
    for (int y = 0; y < rays.height(); ++y) {
        for (int x = 0; x < rays.width(); ++x) {
            // Multiplying by `density` turns the distance into pixels, which gives a soft edge one
            // pixel wide: 0.5 on the outline, 1 from half a pixel inside, 0 from half a pixel
            // outside.
            rays.fadeAlpha(
                x, y, clamp01(0.5f - box(designPoint(rays, x, y)) * static_cast<float>(density)));
        }
    }
    img.draw(rays, 0, 0);
    // Drawn after the rays, so the metal frame covers their trimmed ends.
    fill(
        img, whole(img), [&](Vec2 p) { return std::fabs(box(p) + 1.5f) - 1.5f; },
        [&](Vec2 p) { return ramp(th.goldFoil ? goldStops() : silverStops(), p.y / H); });
    coin(img, {52.0f, MID}, 26.0f);
    TextStyle title = goldTitle(26, 3, th.accentDeep);
    if (!th.goldFoil) {
        title.paint = [](Vec2, float t) { return ramp(silverStops(), t); };
    }
    const std::string name = th.title + " TICKET";
    title.size = ts.fit(Face::Bold, name, 28, 300.0f, 30.0f, 3);
    drawText(img, ts, name, {240.0f, 29.0f}, title);
    TextStyle line;
    line.face = Face::Regular;
    line.size = 15;
    line.top = line.bottom = Rgba{1, 1, 1, 0.95f};
    // The amount and the title both come from the theme, so the advert follows the ticket it is
    // made for.
    drawText(img, ts, "Win up to " + groupDigits(th.topPrize()) + " points!", {240.0f, 58.0f},
             line);
    // Made at the banner's own density so that its pixels match when it is pasted in.
    const Image odds = button(104, 46, 20.0f, greenButton(), density);
    img.draw(odds, 410, 19);
    TextStyle label;
    label.size = 20;
    label.outline = 2;
    label.outlineColour = hex(0x145A24);
    // Centred on the button's face, not on the whole button: x is 410 + 52, and y is 19 + 21 = 40,
    // since the lip takes the lowest part of the 46 units.
    drawText(img, ts, "ODDS", {462.0f, 40.0f}, label);
    TextStyle tag;
    tag.size = 9;
    tag.top = tag.bottom = Rgba{1, 1, 1, 0.6f};
    drawText(img, ts, "AD", {522.0f, 11.0f}, tag);
    sparkle(img, {120.0f, 17.0f}, 7.0f, Rgba{1, 1, 1, 0.9f});
    sparkle(img, {380.0f, 68.0f}, 6.0f, Rgba{1, 1, 1, 0.8f});
    return img;
}

} // namespace assetgen
