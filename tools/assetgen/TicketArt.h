/*
 * Paints the square pictures of a ticket cell: prize amounts, the no-win tile and the scratch-off
 * covers. The four picture functions create an Image, lay shapes and text over one another from
 * back to front and return it, while the other drawing helpers paint into the image they are
 * handed, so the order of calls decides what stays visible. Shapes are mostly signed distances,
 * negative inside, passed to fill with a colour or a colour function. Amount tiles take a density
 * and are laid out in design units, whereas cover foil is made at one pixel per unit.
 */
#pragma once

#include "Noise.h"
#include "Palette.h"
#include "Pieces.h"

#include <string>
#include <vector>

namespace assetgen {

// Cell art is designed on a 128 px grid and written at the 96 px a cell takes on screen.
inline constexpr int CELL_SIZE = 128;
// The scale is 3/4, so a stroke 4 units wide ends up 3 px wide on screen.
inline constexpr int CELL_ON_SCREEN = 96;

// "1,000,000": how the amount reads in small print.
inline std::string groupDigits(int amount) {
    // Works on the characters, so it expects an amount of zero or more: a minus sign would be
    // counted as a digit.
    const std::string digits = std::to_string(amount);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in when the digits still to come form whole groups of three. For 25000 that
        // is at i = 2, with three digits left. The i > 0 test keeps 100000 from starting with a
        // comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            grouped += ',';
        }
        grouped += digits[i];
    }
    return grouped;
}

// "1M", "25K": the big print on a medallion; small amounts stay as they are.
inline std::string shortAmount(int amount) {
    // Whole millions only: 1500000 drops to the next test and reads "1500K".
    if (amount >= 1000000 && amount % 1000000 == 0) {
        return std::to_string(amount / 1000000) + "M";
    }
    // Nothing is rounded, so 12500 stays "12500", and 5000 is below the limit and stays "5000".
    // numberPicture compares the result with the plain number to choose its caption.
    if (amount >= 10000 && amount % 1000 == 0) {
        return std::to_string(amount / 1000) + "K";
    }
    return std::to_string(amount);
}

// Ticket paper: cream with a faint guilloche in the scheme's colour.
inline void paper(Image& img, Rgba tint, float strength) {
    const Bounds design = whole(img);
    // Slightly above the middle, at y = 58.9 on a 128 grid, which is close to the medallion's
    // centre at 57.
    const Vec2 c{static_cast<float>(design.right) * 0.5f,
                 static_cast<float>(design.bottom) * 0.46f};
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            // The pattern is computed from design coordinates, so a higher density refines it
            // without changing its scale.
            const Vec2 p = designPoint(img, x, y);
            const Vec2 d = p - c;
            const float r = length(d);
            const float a = std::atan2(d.y, d.x);
            // Rings about 10.5 units apart (2 pi / 0.6), pushed in and out by up to 2.3 units in
            // six lobes. The factor on the angle must stay a whole number, or a seam shows where
            // atan2 jumps from pi to -pi.
            const float wave = std::sin(0.6f * r + 1.4f * std::sin(6.0f * a));
            // A lightened tint, half strength at the centre and gone 90 units out, just short of
            // the lower corners.
            Rgba base = mix(hex(0xFFFCF2), lighten(tint, 0.55f), clamp01(1.0f - r / 90.0f) * 0.5f);
            // Wave values below 0.75 add nothing, so thin lines remain instead of broad bands;
            // strength caps their opacity.
            base = mix(base, tint, smoothstep(0.75f, 1.0f, wave) * strength);
            img.set(x, y, base);
        }
    }
}

// Chooses the metal of the medallion's rim. numberPicture gives Ruby to the gold scheme, Gold to
// other amounts from 10000 up and Silver to the rest.
enum class Ring { Silver, Gold, Ruby };

// light, mid and deep run outwards from the highlight on the disc, and ink outlines the big print.
// amountTile also uses mid for the paper's tint, the frame and the corner dots. It is filled by
// position, so the order of the fields matters.
struct Medallion {
    Rgba light, mid, deep, ink;
    Ring ring = Ring::Silver;
};

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. Light and dark stops alternate to give the banding of polished metal.
inline const std::vector<Rgba>& rubyStops() {
    static const std::vector<Rgba> stops{hex(0xFF9A9A), hex(0xE53935), hex(0x9E0E0E), hex(0xD32F2F),
                                         hex(0x6A0808)};
    return stops;
}

// The coin-like disc that carries a cell's amount.
inline void medallion(Image& img, Vec2 c, float radius, const Medallion& m) {
    // One box serves all the layers; the 6 units beyond the radius leave room for soft edges and
    // the shadow.
    const Bounds b = around(c, radius + 6.0f);
    dropShadow(
        img, b, [&](Vec2 p) { return sdCircle(p, c, radius); }, {0.0f, 2.5f}, 5.0f, 0.4f);
    const std::vector<Rgba>& ringStops = m.ring == Ring::Gold   ? goldStops()
                                         : m.ring == Ring::Ruby ? rubyStops()
                                                                : silverStops();
    // Fills the whole disc, with the ramp running from 0 at the top to 1 at the bottom. The
    // smaller disc painted later covers all but the outer 5.5 units, and what is left is the rim.
    fill(
        img, b, [&](Vec2 p) { return sdCircle(p, c, radius); },
        [&](Vec2 p) { return ramp(ringStops, (p.y - c.y + radius) / (2.0f * radius)); });
    fill(
        img, b, [&](Vec2 p) { return sdRing(p, c, radius - 0.5f, 0.8f); },
        withAlpha(darken(m.deep, 0.3f), 0.8f));
    const float inner = radius - 5.5f;
    const Vec2 highlight{c.x - inner * 0.35f, c.y - inner * 0.45f};
    const std::vector<Rgba> disc{m.light, m.mid, m.deep};
    // The ramp is centred on a highlight up and to the left. The farthest edge lies about 1.57
    // inner radii from it, and dividing by 1.75 gives 0.9, so the disc never quite reaches its
    // deepest colour.
    fill(
        img, b, [&](Vec2 p) { return sdCircle(p, c, inner); },
        [&](Vec2 p) { return ramp(disc, length(p - highlight) / (inner * 1.75f)); });
    fill(
        img, b, [&](Vec2 p) { return sdRing(p, c, inner, 0.9f); },
        withAlpha(darken(m.deep, 0.4f), 0.7f));
    // glossy cap over the upper half
    fill(
        img, b,
        [&](Vec2 p) {
            // The larger of two distances is the overlap of both shapes. The second circle's
            // lowest point is exactly c.y, where the gradient also reaches zero alpha, so the
            // gloss ends without an edge.
            return std::max(sdCircle(p, c, inner - 3.0f),
                            sdCircle(p, {c.x, c.y - inner * 0.95f}, inner * 0.95f));
        },
        verticalGradient(c.y - inner, c.y, Rgba{1, 1, 1, 0.5f}, Rgba{1, 1, 1, 0.0f}));
}

// A number cell: paper, medallion, big print and a ribbon with the caption.
inline Image amountTile(Typesetter& ts, const Medallion& m, const std::vector<std::string>& lines,
                        const std::string& caption, Rgba ribbonFace, bool rays,
                        Rgba textTop = Rgba{1, 1, 1, 1}, Rgba textBottom = Rgba{1, 1, 1, 1},
                        int density = 1) {
    Image img(CELL_SIZE, CELL_SIZE, CLEAR, density);
    paper(img, m.mid, 0.13f);
    const Vec2 c{64.0f, 57.0f};
    if (rays) {
        // Painted before the frame and the medallion so that the rays come out from behind them.
        sunburst(img, c, 14, 90.0f, withAlpha(hex(0xFFB300), 0.45f), 6.0f);
    }
    fill(
        img, whole(img),
        [](Vec2 p) {
            // Taking the absolute distance turns the filled box into an outline, 0.9 units to
            // either side of its edge.
            return std::fabs(sdRoundBox(p, {64, 64}, {59.5f, 59.5f}, 10.0f)) - 0.9f;
        },
        withAlpha(m.mid, 0.7f));
    for (const Vec2 corner : {Vec2{12, 12}, Vec2{116, 12}, Vec2{12, 116}, Vec2{116, 116}}) {
        fill(
            img, around(corner, 4), [&](Vec2 p) { return sdCircle(p, corner, 2.2f); },
            withAlpha(m.mid, 0.8f));
    }
    medallion(img, c, 47.0f, m);
    // The inner disc is 83 units across (2 x 41.5), so print of this width keeps 3.5 units from
    // the rim at its widest line.
    const float discWidth = 76.0f;
    TextStyle s;
    s.outline = 3;
    s.outlineColour = m.ink;
    s.shadowColour = Rgba{0, 0, 0, 0.45f};
    s.shadowDy = 2.5f;
    s.top = textTop;
    s.bottom = textBottom;
    // lines must hold at least one entry. With more than one, the first two are drawn and further
    // ones are ignored.
    if (lines.size() == 1) {
        s.size = ts.fit(Face::Bold, lines[0], 46, discWidth, 44.0f, s.outline);
        drawText(img, ts, lines[0], {c.x, c.y - 1.0f}, s);
    } else {
        // Both lines get a height of 28 and sit 14 units above and below the centre, so they meet
        // without overlapping. Their sizes are fitted separately and may differ.
        s.size = ts.fit(Face::Bold, lines[0], 34, discWidth - 10.0f, 28.0f, s.outline);
        drawText(img, ts, lines[0], {c.x, c.y - 14.0f}, s);
        s.size = ts.fit(Face::Bold, lines[1], 34, discWidth, 28.0f, s.outline);
        drawText(img, ts, lines[1], {c.x, c.y + 14.0f}, s);
    }
    // Has to follow the medallion: the disc reaches down to y = 104, and the ribbon centred at 106
    // lies across its lower edge.
    ribbon(img, ts, {64.0f, 106.0f}, 96.0f, 20.0f, ribbonFace, caption, 14);
    if (rays) {
        sparkle(img, {20, 24}, 9.0f, Rgba{1, 1, 1, 0.95f});
        sparkle(img, {108, 30}, 7.0f, Rgba{1, 1, 1, 0.95f});
        sparkle(img, {104, 84}, 5.0f, Rgba{1, 1, 1, 0.9f});
    }
    return img;
}

inline Image numberPicture(Typesetter& ts, int amount, int density = 1) {
    const AmountScheme scheme = schemeFor(amount);
    const std::string big = shortAmount(amount);
    // If the big print was shortened, the caption spells it out: "25K" over "25,000". If not, the
    // caption would repeat the number, so 500 gets "POINTS" instead.
    const std::string caption = big == std::to_string(amount) ? "POINTS" : groupDigits(amount);
    if (scheme.gold) {
        // The gold scheme brings its own fixed colours, red print and rays in place of the
        // scheme's light, mid, deep and ink.
        const Medallion m{hex(0xFFF6C8), hex(0xFFC83D), hex(0xC07A00), hex(0x4A0D00), Ring::Ruby};
        return amountTile(ts, m, {big}, caption, hex(0xD32F2F), true, hex(0xFF5A4F), hex(0xB0120A),
                          density);
    }
    const Medallion m{scheme.light(), scheme.mid(), scheme.deep(), scheme.ink(),
                      amount >= 10000 ? Ring::Gold : Ring::Silver};
    return amountTile(ts, m, {big}, caption, scheme.deep(), false, Rgba{1, 1, 1, 1},
                      lighten(scheme.mid(), 0.7f), density);
}

inline Image nothingPicture(Typesetter& ts, int density = 1) {
    const Medallion m{hex(0xF2F5F8), hex(0xA3AFBC), hex(0x5A6674), hex(0x27303A), Ring::Silver};
    return amountTile(ts, m, {"NO", "WIN"}, "TRY AGAIN", hex(0x607080), false, Rgba{1, 1, 1, 1},
                      Rgba{1, 1, 1, 1}, density);
}

// Brushed, mottled foil filling the whole picture; fully opaque.
inline Image foil(int width, int height, bool gold, unsigned seed, float angleDegrees) {
    // No density is passed, so pixels and design units are the same here; foilBevel and emboss
    // rely on that when they read the image size.
    Image img(width, height);
    const ValueNoise mottle(seed, 16);
    // A second seed derived from the first keeps the streaks from repeating the mottling. Unsigned
    // arithmetic makes overflow wrap harmlessly.
    const ValueNoise streaks(seed * 31u + 7u, 64);
    // Two numbers are drawn per pixel, row by row. Adding a draw or changing the loop order
    // changes the grain of all the pixels after it.
    Prng grain(seed ^ 0xA5A5A5u);
    const float a = angleDegrees * PI / 180.0f;
    const Vec2 dir{std::cos(a), std::sin(a)};
    const Vec2 across{-dir.y, dir.x};
    // Shifts the light bands by a fraction from 0 up to 96/97, so that seeds differ in where the
    // shine falls.
    const float phase = static_cast<float>(seed % 97u) / 97.0f;
    const std::vector<Rgba>& stops = gold ? goldStops() : silverStops();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            const float along = dot(p, dir) / static_cast<float>(width);
            // Two sine bands along the brushing direction keep t between 0.1 and 0.9 before the
            // noise is added.
            float t = 0.5f + 0.3f * std::sin(2.0f * PI * (along * 1.3f + phase)) +
                      0.1f * std::sin(2.0f * PI * (along * 3.7f + phase * 2.0f));
            t += (mottle.fractal(p.x / 22.0f, p.y / 22.0f) - 0.5f) * 0.22f;
            // The noise is read over 100 times faster across the brushing direction than along it
            // (90 / 0.8), which stretches its spots into fine scratches.
            t += (streaks.at(dot(p, across) / 0.8f, dot(p, dir) / 90.0f) - 0.5f) * 0.07f;
            // Noise can carry t out of range, hence the clamp. The lookup then stays within 0.1 to
            // 0.9 of the ramp and leaves out its extreme ends.
            Rgba c = ramp(stops, 0.1f + 0.8f * clamp01(t));
            c = shade(c, 1.0f + (grain.unit() - 0.5f) * 0.07f);
            // About 0.4% of the pixels, or some 65 on a 128 x 128 cover.
            if (grain.unit() < 0.004f) {
                c = lighten(c, 0.6f); // a glinting flake
            }
            c.a = 1.0f;
            img.set(x, y, c);
        }
    }
    return img;
}

// Bevelled edge so the foil reads as a separate pressed-on layer.
inline void foilBevel(Image& img) {
    // Pixel sizes are used as design coordinates, which is right for an image of density 1 such as
    // foil returns.
    const float w = static_cast<float>(img.width());
    const float h = static_cast<float>(img.height());
    const Vec2 c{w * 0.5f, h * 0.5f};
    fill(
        img, whole(img),
        [&](Vec2 p) {
            // The three outlines lie 1, 4 and 5.5 units in from the edge: dark, light, then a
            // fainter dark one, which together read as a raised lip.
            return std::fabs(sdRoundBox(p, c, {w * 0.5f - 1.0f, h * 0.5f - 1.0f}, 2.0f)) - 1.2f;
        },
        Rgba{0, 0, 0, 0.35f});
    fill(
        img, whole(img),
        [&](Vec2 p) {
            return std::fabs(sdRoundBox(p, c, {w * 0.5f - 4.0f, h * 0.5f - 4.0f}, 6.0f)) - 0.6f;
        },
        Rgba{1, 1, 1, 0.55f});
    fill(
        img, whole(img),
        [&](Vec2 p) {
            return std::fabs(sdRoundBox(p, c, {w * 0.5f - 5.5f, h * 0.5f - 5.5f}, 5.0f)) - 0.5f;
        },
        Rgba{0, 0, 0, 0.18f});
}

// Stamps a shape as if pressed up out of the foil: lit from the top left.
template <class Sdf> void emboss(Image& img, Bounds b, Sdf sdf, bool gold, float depth = 1.6f) {
    fill(
        img, b,
        [&](Vec2 p) {
            // Sampling at p minus an offset moves the shape down and right, giving the shadow; the
            // plus below moves it up and left for the light edge. The face painted last covers the
            // middle, so just slivers of both remain.
            return sdf(p - Vec2{depth, depth});
        },
        Rgba{0, 0, 0, 0.32f}, 1.5f);
    fill(
        img, b,
        [&](Vec2 p) {
            return sdf(p + Vec2{depth * 0.8f, depth * 0.8f});
        },
        Rgba{1, 1, 1, 0.6f}, 1.5f);
    const std::vector<Rgba>& stops = gold ? goldStops() : silverStops();
    fill(img, b, sdf, [&](Vec2 p) {
        // The ramp is read from bottom to top over the whole picture, not over the shape. At y =
        // 56 of 128 it is at 0.56. The slight transparency lets the foil's grain show through.
        return withAlpha(ramp(stops, 1.0f - p.y / static_cast<float>(img.height())), 0.92f);
    });
}

// A coin with a star struck in it.
inline void coinEmblem(Image& img, const Bounds& b, bool gold, Vec2 c) {
    emboss(
        img, b, [&](Vec2 p) { return sdCircle(p, c, 32.0f); }, gold);
    fill(
        img, b, [&](Vec2 p) { return sdRing(p, c, 26.0f, 0.8f); }, Rgba{0, 0, 0, 0.25f});
    const auto star = starPoints(c, 17.0f, 7.5f, 5);
    // The smaller star gets a shallower depth than the coin so that its edges do not swallow it.
    emboss(
        img, b, [&](Vec2 p) { return sdPolygon(p, star); }, gold, 1.0f);
}

// A star with a groove inside its edge.
inline void starEmblem(Image& img, const Bounds& b, bool gold, Vec2 c) {
    const auto star = starPoints(c, 38.0f, 16.0f, 5);
    emboss(
        img, b, [&](Vec2 p) { return sdPolygon(p, star) + 0.0f; }, gold);
    // Nearly the same proportions as the outer star, so the groove follows its edge.
    const auto inner = starPoints(c, 24.0f, 10.0f, 5);
    fill(
        img, b, [&](Vec2 p) { return std::fabs(sdPolygon(p, inner)) - 0.6f; }, Rgba{0, 0, 0, 0.2f});
}

// A four-leaf clover on its stem.
inline void cloverEmblem(Image& img, const Bounds& b, bool gold, Vec2 c) {
    // The smallest of the distances joins stem and leaves into one shape. Embossed one by one, the
    // leaves would cast shadows on each other. Offset and radius are both 13, so all four circles
    // meet at the centre.
    const auto clover = [&](Vec2 p) {
        float d = sdRoundBox(p, {c.x + 6.0f, c.y + 26.0f}, {2.5f, 12.0f}, 2.0f);
        for (const Vec2 o : {Vec2{0, -13}, Vec2{13, 0}, Vec2{0, 13}, Vec2{-13, 0}}) {
            d = std::min(d, sdCircle(p, c + o, 13.0f));
        }
        return d;
    };
    emboss(img, b, clover, gold);
    fill(
        img, b, [&](Vec2 p) { return sdCircle(p, c, 4.0f); }, Rgba{0, 0, 0, 0.2f});
}

// A cut gem with its facets.
inline void gemEmblem(Image& img, const Bounds& b, bool gold, Vec2 c) {
    // The corners are listed in order round the outline. The facet lines below repeat some of
    // these coordinates and must move with them.
    const std::vector<Vec2> gem{{c.x - 32, c.y - 8},
                                {c.x - 17, c.y - 25},
                                {c.x + 17, c.y - 25},
                                {c.x + 32, c.y - 8},
                                {c.x, c.y + 30}};
    emboss(
        img, b, [&](Vec2 p) { return sdPolygon(p, gem); }, gold);
    const std::vector<std::pair<Vec2, Vec2>> facets{{{c.x - 32, c.y - 8}, {c.x + 32, c.y - 8}},
                                                    {{c.x - 10, c.y - 8}, {c.x, c.y + 30}},
                                                    {{c.x + 10, c.y - 8}, {c.x, c.y + 30}},
                                                    {{c.x - 17, c.y - 25}, {c.x - 10, c.y - 8}},
                                                    {{c.x + 17, c.y - 25}, {c.x + 10, c.y - 8}}};
    for (const auto& [from, to] : facets) {
        fill(
            img, b,
            [&](Vec2 p) {
                // Distance to a line segment: project the point onto it, clamp to its ends, then
                // subtract half the line's width. The two ends must differ, since the squared
                // length is a divisor.
                const Vec2 e = to - from;
                const float t = std::clamp(dot(p - from, e) / dot(e, e), 0.0f, 1.0f);
                return length(p - from - e * t) - 0.6f;
            },
            Rgba{0, 0, 0, 0.25f});
    }
}

// A heart.
inline void heartEmblem(Image& img, const Bounds& b, bool gold, Vec2 c) {
    std::vector<Vec2> heart;
    // Samples the well-known heart curve at 72 angles, stopping before the full turn so that the
    // first point is not repeated. y is subtracted because it grows downwards in the image. The
    // tip ends up 37.7 units below c, inside the box coverEmblem passes.
    for (int i = 0; i < 72; ++i) {
        const float t = static_cast<float>(i) / 72.0f * 2.0f * PI;
        const float s = std::sin(t);
        heart.push_back({c.x + 2.1f * 16.0f * s * s * s,
                         c.y + 2.0f -
                             2.1f * (13.0f * std::cos(t) - 5.0f * std::cos(2 * t) -
                                     2.0f * std::cos(3 * t) - std::cos(4 * t))});
    }
    emboss(
        img, b, [&](Vec2 p) { return sdPolygon(p, heart); }, gold);
}

// A lucky seven with its shadow and highlight.
inline void sevenEmblem(Image& img, Typesetter& ts, bool gold, Vec2 c) {
    TextStyle s;
    // A glyph has no distance function for emboss, so its three layers are repeated here with
    // text: shadow, light edge, face.
    s.size = 64;
    s.top = s.bottom = Rgba{0, 0, 0, 0.32f};
    drawText(img, ts, "7", {c.x + 1.6f, c.y + 1.6f}, s);
    s.top = s.bottom = Rgba{1, 1, 1, 0.6f};
    drawText(img, ts, "7", {c.x - 1.3f, c.y - 1.3f}, s);
    const std::vector<Rgba>& stops = gold ? goldStops() : silverStops();
    s.paint = [&stops](Vec2, float t) { return withAlpha(ramp(stops, 1.0f - t), 0.92f); };
    drawText(img, ts, "7", c, s);
}

// Emblem i (1..6) of the covers: coin, star, clover, gem, heart, lucky seven.
inline void coverEmblem(Image& img, Typesetter& ts, int index, bool gold, Vec2 c) {
    // Must hold the largest emblem with its embossed offset: the star's points and the clover's
    // stem reach 38 units from c.
    const Bounds b = around(c, 44.0f);
    switch (index) {
    case 1:
        coinEmblem(img, b, gold, c);
        break;
    case 2:
        starEmblem(img, b, gold, c);
        break;
    case 3:
        cloverEmblem(img, b, gold, c);
        break;
    case 4:
        gemEmblem(img, b, gold, c);
        break;
    case 5:
        heartEmblem(img, b, gold, c);
        break;
    // Takes 6 and also any index outside 1 to 5.
    default:
        sevenEmblem(img, ts, gold, c);
        break;
    }
}

// Cover i (1..6) of a ticket kind: the foil, an emblem and "SCRATCH" in small print.
inline Image coverPicture(Typesetter& ts, bool gold, unsigned seed, int index) {
    // The index changes both seed and brushing angle, from 63 degrees for cover 1 to 253 for cover
    // 6, so covers of one ticket differ.
    Image img = foil(CELL_SIZE, CELL_SIZE, gold, seed + static_cast<unsigned>(index) * 977u,
                     25.0f + 38.0f * static_cast<float>(index));
    foilBevel(img);
    coverEmblem(img, ts, index, gold, {64.0f, 56.0f});
    TextStyle s;
    s.size = 12;
    s.top = s.bottom = Rgba{1, 1, 1, 0.55f};
    // A pale copy 0.7 units up and left goes under the dark one and gives the letters a light
    // edge.
    drawText(img, ts, "SCRATCH", {63.3f, 109.3f}, s);
    s.top = s.bottom = withAlpha(gold ? hex(0x6B4200) : hex(0x3E4855), 0.75f);
    drawText(img, ts, "SCRATCH", {64.0f, 110.0f}, s);
    return img;
}

// The bonus cell's cover: silver foil with a red star and a "BONUS" ribbon.
inline Image bonusCover(Typesetter& ts, unsigned seed) {
    Image img = foil(CELL_SIZE, CELL_SIZE, false, seed * 13u + 5u, 135.0f);
    foilBevel(img);
    const Vec2 c{64.0f, 52.0f};
    sunburst(img, c, 12, 70.0f, Rgba{1, 1, 1, 0.35f});
    const auto star = starPoints(c, 40.0f, 18.0f, 5);
    const Bounds b = around(c, 46.0f);
    dropShadow(
        img, b, [&](Vec2 p) { return sdPolygon(p, star); }, {0.0f, 2.0f}, 4.0f, 0.4f);
    fill(
        img, b, [&](Vec2 p) { return sdPolygon(p, star); }, goldPaint(c.y - 40, c.y + 30));
    // Adding 3.5 to the distance shrinks the star by that much, leaving a gold border from the
    // fill before it.
    fill(
        img, b, [&](Vec2 p) { return sdPolygon(p, star) + 3.5f; },
        verticalGradient(c.y - 36, c.y + 26, hex(0xFF6E6E), hex(0xB71C1C)));
    const auto facet = starPoints(c, 30.0f, 13.0f, 5);
    // The second term is negative left of the centre, so the overlap lightens just the star's left
    // half.
    fill(
        img, b, [&](Vec2 p) { return std::max(sdPolygon(p, facet), p.x - c.x); },
        Rgba{1, 1, 1, 0.22f});
    ribbon(img, ts, {64.0f, 102.0f}, 94.0f, 24.0f, hex(0x1E63C8), "BONUS", 18);
    sparkle(img, {22, 22}, 8.0f, Rgba{1, 1, 1, 1});
    sparkle(img, {106, 30}, 6.0f, Rgba{1, 1, 1, 1});
    return img;
}

} // namespace assetgen
