/*
 * Builds the ornaments the pictures share: metal ramps, a title style, shadows, rays, ribbons,
 * coins and stars. Shapes are signed distance functions, negative inside, and a paint gives the
 * colour at a point. The drawing functions composite straight into the image they are given, in
 * design coordinates, so the order of their fills decides what covers what. The gold paints all
 * read one list of stops through ramp().
 */
#pragma once

#include "Shapes.h"
#include "Text.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace assetgen {

// Colour at t along evenly spread stops.
inline Rgba ramp(const std::vector<Rgba>& stops, float t) {
    // Needs at least two stops. Capping i at size - 2 lets t = 1 use the last pair: five stops
    // give scaled 4, i 3 and a fraction of 1, which is the last stop.
    const float scaled = clamp01(t) * static_cast<float>(stops.size() - 1);
    const auto i = static_cast<std::size_t>(std::min(scaled, static_cast<float>(stops.size() - 2)));
    return mix(stops[i], stops[i + 1], scaled - static_cast<float>(i));
}

// Polished gold: bright top, a darker band, a reflected glow and a deep bottom.
inline const std::vector<Rgba>& goldStops() {
    // Static because ramp() reads the list for every painted pixel, and callers get a reference to
    // it.
    static const std::vector<Rgba> stops{hex(0xFFF8D0), hex(0xFFD95A), hex(0xF2A900), hex(0xFFE28A),
                                         hex(0xB87800)};
    return stops;
}

// Five stops like the gold, so the bands fall at the same heights in either metal.
inline const std::vector<Rgba>& silverStops() {
    static const std::vector<Rgba> stops{hex(0xFFFFFF), hex(0xDDE3EA), hex(0xA7B1BE), hex(0xE9EEF3),
                                         hex(0x7D8896)};
    return stops;
}

// Captures by value, so the paint can outlive this call. top and bottom must differ; points beyond
// them take the end stops, as ramp() clamps.
inline auto goldPaint(float top, float bottom) {
    return [=](Vec2 p) { return ramp(goldStops(), (p.y - top) / (bottom - top)); };
}

inline TextStyle goldTitle(int size, int outline, Rgba outlineColour) {
    TextStyle s;
    s.size = size;
    s.outline = outline;
    s.outlineColour = outlineColour;
    s.shadowColour = Rgba{0, 0, 0, 0.45f};
    // Integer halving: an outline of 5 gives a drop of 4.
    s.shadowDy = static_cast<float>(std::max(2, outline / 2 + 2));
    s.paint = [](Vec2, float t) { return ramp(goldStops(), t); };
    return s;
}

// Soft shadow under any shape.
template <class Sdf>
void dropShadow(Image& img, Bounds b, Sdf sdf, Vec2 offset, float blur, float alpha) {
    // Sampling at p - offset moves the shape by +offset, and adding to the distance shrinks it, so
    // the blur spreads from slightly inside the edge. Call this before filling the shape itself,
    // or the shadow darkens it.
    fill(
        img, b, [&](Vec2 p) { return sdf(p - offset) + blur * 0.3f; }, Rgba{0, 0, 0, alpha}, blur);
}

// Alternating light wedges around a centre, fading outwards.
inline void sunburst(Image& img, Vec2 centre, int rays, float reach, Rgba colour,
                     float rotationDegrees = 0.0f) {
    // Half of one period, so lit wedges and gaps are equally wide: 12 rays give 15 degrees each.
    const float wedge = PI / static_cast<float>(rays);
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const Vec2 p = designPoint(img, x, y);
            const Vec2 d = p - centre;
            const float r = length(d);
            if (r < 1.0f || r > reach) {
                continue;
            }
            float a = std::atan2(d.y, d.x) - rotationDegrees * PI / 180.0f;
            // fmod keeps the sign of its input, so 8 PI, a whole number of periods, is added to
            // keep the angle positive without shifting the pattern. Afterwards a lit wedge is
            // centred on 0: with 12 rays, 7.5 degrees becomes 0, while 20 becomes 12.5 and falls
            // in a gap.
            a = std::fmod(a + 8.0f * PI, 2.0f * wedge) - wedge * 0.5f;
            const float edge = (wedge * 0.5f - std::fabs(a)) * r; // pixels to the wedge edge
            // Scaled to stored pixels, so the edge softens over one of them at any density.
            const float coverage = clamp01(edge * static_cast<float>(img.density()) + 0.5f);
            const float fade = 1.0f - smoothstep(reach * 0.25f, reach, r);
            img.blend(x, y, colour, coverage * fade);
        }
    }
}

// A banner with folded tails and a caption, the classic prize ribbon.
inline void ribbon(Image& img, Typesetter& ts, Vec2 centre, float width, float height, Rgba face,
                   const std::string& caption, int maxTextSize) {
    const float hw = width * 0.5f;
    const float hh = height * 0.5f;
    const Rgba tail = darken(face, 0.35f);
    const Rgba fold = darken(face, 0.6f);
    for (const float side : {-1.0f, 1.0f}) {
        // The tail starts behind the face so no gap shows at the join. For width 200 and height 40
        // it runs from 86 to 122 off centre, with its notch cut back to 110.
        const float inner = centre.x + side * (hw - height * 0.35f);
        const float outer = centre.x + side * (hw + height * 0.55f);
        const std::vector<Vec2> tailShape{{inner, centre.y - hh + height * 0.3f},
                                          {outer, centre.y - hh + height * 0.3f},
                                          {outer - side * height * 0.3f, centre.y + hh * 0.75f},
                                          {outer, centre.y + hh + height * 0.3f},
                                          {inner, centre.y + hh + height * 0.3f}};
        fill(
            img, whole(img), [&](Vec2 p) { return sdPolygon(p, tailShape); }, tail);
        // A darker triangle under the face's lower edge, ending level with the tail's bottom,
        // reads as the ribbon turning behind itself.
        const std::vector<Vec2> foldShape{
            {centre.x + side * (hw - height * 0.35f), centre.y + hh},
            {centre.x + side * hw, centre.y + hh},
            {centre.x + side * (hw - height * 0.35f), centre.y + hh + height * 0.3f}};
        fill(
            img, whole(img), [&](Vec2 p) { return sdPolygon(p, foldShape); }, fold);
    }
    // The face goes on after both tails, to cover their inner ends.
    fill(
        img, whole(img),
        [&](Vec2 p) {
            return sdRoundBox(p, centre, {hw, hh}, 2.0f);
        },
        verticalGradient(centre.y - hh, centre.y + hh, lighten(face, 0.25f), darken(face, 0.12f)));
    fill(
        img, whole(img),
        [&](Vec2 p) {
            // The absolute distance less 0.5 turns the box's outline into a line one pixel wide.
            return std::fabs(sdRoundBox(p, centre, {hw - 2.5f, hh - 2.5f}, 1.0f)) - 0.5f;
        },
        Rgba{1, 1, 1, 0.35f});
    if (!caption.empty()) {
        TextStyle s;
        // The fit leaves a margin of 5 pixels at each side and 3 above and below.
        s.size = ts.fit(Face::Bold, caption, maxTextSize, width - 10.0f, height - 6.0f, 1);
        s.outline = 1;
        s.outlineColour = darken(face, 0.55f);
        s.top = Rgba{1, 1, 1, 1};
        s.bottom = lighten(face, 0.8f);
        drawText(img, ts, caption, centre, s);
    }
}

// Gold coin with a raised rim and an embossed star.
inline void coin(Image& img, Vec2 c, float radius) {
    const Bounds b = around(c, radius + 4.0f);
    dropShadow(
        img, b, [&](Vec2 p) { return sdCircle(p, c, radius); }, {0.0f, radius * 0.06f},
        radius * 0.12f, 0.35f);
    // The dark disc stays visible as a thin rim, because the gold above it reaches only 0.93 of
    // the radius.
    fill(
        img, b, [&](Vec2 p) { return sdCircle(p, c, radius); }, hex(0xA86A00));
    fill(
        img, b, [&](Vec2 p) { return sdCircle(p, c, radius * 0.93f); },
        goldPaint(c.y - radius, c.y + radius));
    // The ramp runs upside down here, so the face looks sunken within the rim: at its top edge t
    // is 0.88, close to the deep last stop.
    fill(
        img, b, [&](Vec2 p) { return sdCircle(p, c, radius * 0.76f); },
        [&](Vec2 p) { return ramp(goldStops(), 1.0f - (p.y - c.y + radius) / (2.0f * radius)); });
    // The constant 0.3 keeps this line from vanishing on small coins.
    fill(
        img, b, [&](Vec2 p) { return sdRing(p, c, radius * 0.76f, radius * 0.025f + 0.3f); },
        withAlpha(hex(0x8A5200), 0.6f));
    const auto star = starPoints(c, radius * 0.5f, radius * 0.21f, 5);
    // Shifted down and right and filled first, so a dark sliver shows beside the gold star and
    // makes it look raised.
    const auto starLow =
        starPoints({c.x + radius * 0.03f, c.y + radius * 0.05f}, radius * 0.5f, radius * 0.21f, 5);
    fill(
        img, b, [&](Vec2 p) { return sdPolygon(p, starLow); }, withAlpha(hex(0x8A5200), 0.7f));
    fill(
        img, b, [&](Vec2 p) { return sdPolygon(p, star); },
        goldPaint(c.y - radius * 0.6f, c.y + radius * 0.9f));
    // glint: a soft white arc on the upper left
    fill(
        img, b,
        [&](Vec2 p) {
            // max() intersects the ring with a half-plane: a point counts only where its offsets
            // left and up from the centre add up to more than 0.3 of the radius.
            return std::max(sdRing(p, c, radius * 0.85f, radius * 0.04f),
                            -(c.x - p.x + c.y - p.y) + radius * 0.3f);
        },
        Rgba{1, 1, 1, 0.7f}, 1.5f);
}

// Gold five-pointed star with a dark rim and a bright facet.
inline void goldStar(Image& img, Vec2 c, float radius, Rgba rim = hex(0x9A4A00)) {
    const Bounds b = around(c, radius + 3.0f);
    const auto outer = starPoints(c, radius, radius * 0.45f, 5);
    const auto inner = starPoints(c, radius * 0.8f, radius * 0.36f, 5);
    fill(
        img, b, [&](Vec2 p) { return sdPolygon(p, outer); }, rim);
    // Adding to the distance shrinks the gold star, which leaves the first fill showing as the
    // rim.
    fill(
        img, b, [&](Vec2 p) { return sdPolygon(p, outer) + radius * 0.07f; },
        goldPaint(c.y - radius, c.y + radius * 0.8f));
    // Intersecting with p.x < c.x lights only the left half, which gives the star its facet.
    fill(
        img, b, [&](Vec2 p) { return std::max(sdPolygon(p, inner), p.x - c.x); },
        Rgba{1, 1, 1, 0.3f});
}

} // namespace assetgen
