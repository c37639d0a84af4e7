/*
 * Paints the whole ticket card into one image. ticketBackground asks cardLayout for the boxes,
 * then paints body, heading, play window, security print, prize list and small print over one
 * another, and ends with the trim, which also cuts the corners. The helpers share that image and
 * work in design units; the loops over pixels bring in the density themselves. Some texts and
 * ornaments have fixed positions that match the layout's boxes, so a change to the layout has to
 * be followed here.
 */
#pragma once

#include "TicketArt.h"
#include "TicketCardLayout.h"

#include <string>
#include <vector>

namespace assetgen {

// The card is designed on a TICKET_WIDTH x TICKET_HEIGHT grid (TicketCardLayout.h) and written
// at the 540 x 960 it fills on screen.
inline constexpr int TICKET_ON_SCREEN_WIDTH = 540;
// The two scales are almost equal, 540/563 = 0.959 and 960/1000 = 0.96, so circles stay round to
// the eye.
inline constexpr int TICKET_ON_SCREEN_HEIGHT = 960;
// The ticket scenes' camera background, which shows round the card's corners.
inline constexpr Rgba TICKET_BACKDROP{0.08f, 0.05f, 0.16f, 1.0f};

// A framed window on the card: darker inset, metal trim, small stars at the corners.
inline void cardWindow(Image& img, const TicketTheme& th, float left, float top, float right,
                       float bottom, float shade = 0.55f) {
    const Vec2 c{(left + right) * 0.5f, (top + bottom) * 0.5f};
    const Vec2 half{(right - left) * 0.5f, (bottom - top) * 0.5f};
    // One distance function drives the shadow, fill, inner shade and trim, so they all follow the
    // same outline.
    const auto box = [&](Vec2 p) { return sdRoundBox(p, c, half, 18.0f); };
    dropShadow(img, whole(img), box, {0.0f, 3.0f}, 8.0f, 0.35f);
    // shade is the opacity at the top and rises by 0.1 towards the bottom, so it should not exceed
    // 0.9. The card's colours are used the other way up, which sets the window off from the body
    // that shines through.
    fill(img, whole(img), box,
         verticalGradient(top, bottom, withAlpha(darken(th.cardBottom, 0.3f), shade),
                          withAlpha(darken(th.cardTop, 0.5f), shade + 0.1f)));
    // inner glow along the top edge reads as depth
    fill(
        img, whole(img), [&](Vec2 p) { return std::max(box(p), -(box(p) + 10.0f)); },
        verticalGradient(top, top + 40.0f, Rgba{0, 0, 0, 0.25f}, Rgba{0, 0, 0, 0.0f}));
    // A band 3.2 units wide lying half inside and half outside the edge. Its ramp divides by the
    // window's height, so top and bottom must differ.
    fill(
        img, whole(img), [&](Vec2 p) { return std::fabs(box(p)) - 1.6f; },
        [&](Vec2 p) {
            return ramp(th.goldFoil ? goldStops() : silverStops(), (p.y - top) / (bottom - top));
        });
    fill(
        img, whole(img),
        [&](Vec2 p) {
            // A hairline 6 units in. Its inner side lies at 6.6, within the 8 units that
            // CARD_FRAME_INSIDE allows for the trim.
            return std::fabs(sdRoundBox(p, c, half - Vec2{6, 6}, 13.0f)) - 0.6f;
        },
        withAlpha(th.accent, 0.35f));
    for (const Vec2 corner : {Vec2{left + 16, top + 16}, Vec2{right - 16, top + 16},
                              Vec2{left + 16, bottom - 16}, Vec2{right - 16, bottom - 16}}) {
        const auto star = starPoints(corner, 6.0f, 2.6f, 5);
        fill(
            img, around(corner, 8), [&](Vec2 p) { return sdPolygon(p, star); },
            withAlpha(th.accent, 0.8f));
    }
}

// Light security print inside a window: the ticket's name repeated in rows, as on real tickets.
inline void securityPrint(Image& img, Typesetter& ts, const TicketTheme& th, float left, float top,
                          float right, float bottom) {
    // The print gets a layer of its own so that it can be clipped without fading the card beneath.
    // Width and height are divided by the density because the constructor takes design units.
    Image layer(img.width() / img.density(), img.height() / img.density(), CLEAR, img.density());
    TextStyle s;
    s.size = 13;
    s.top = s.bottom = withAlpha(th.accent, 0.055f);
    // The title's printed width plus a gap. The gap also keeps the step above zero, without which
    // the inner loop would not end.
    const float step = static_cast<float>(ts.mask(Face::Bold, s.size, th.title).inkWidth()) + 34.0f;
    int row = 0;
    for (float y = top + 18.0f; y < bottom; y += 30.0f, ++row) {
        // Odd rows start half a step later, like bricks. Running one step past the right side
        // fills the row up to the edge, and the overhang is clipped below.
        for (float x = left + ((row % 2 == 0) ? 0.0f : step * 0.5f); x < right + step; x += step) {
            drawText(layer, ts, th.title, {x, y}, s);
        }
    }
    const Vec2 c{(left + right) * 0.5f, (top + bottom) * 0.5f};
    // The clip box is 8 units smaller on all sides, which keeps the print off the window's frame.
    const Vec2 half{(right - left) * 0.5f - 8.0f, (bottom - top) * 0.5f - 8.0f};
    const auto k = static_cast<float>(img.density());
    for (int y = 0; y < layer.height(); ++y) {
        for (int x = 0; x < layer.width(); ++x) {
            const Vec2 p = designPoint(layer, x, y);
            // Multiplying by the density turns the distance into pixels, so the edge fades over
            // one pixel at any density: opacity is 0.5 on the line and 0 half a pixel outside.
            layer.fadeAlpha(x, y, clamp01(0.5f - sdRoundBox(p, c, half, 12.0f) * k));
        }
    }
    img.draw(layer, 0, 0);
}

// The prize list: a heading and the amounts in rows of four, the top prize in gold.
inline void prizeTable(Image& img, Typesetter& ts, const TicketTheme& th,
                       const std::vector<int>& amounts, const CardLayout& layout,
                       const std::string& heading) {
    const float top = layout.prizes.top;
    cardWindow(img, th, layout.prizes.left, top, layout.prizes.right, layout.prizes.bottom, 0.4f);
    TextStyle head;
    head.size = 17;
    head.top = th.accent;
    head.bottom = lighten(th.accent, 0.4f);
    head.outline = 2;
    head.outlineColour = th.accentDeep;
    drawText(img, ts, heading, {281.5f, top + 20.0f}, head);
    // Expects the amounts with the top prize first, since position and not value decides which one
    // is gold and larger. The layout has room for three rows, so twelve at most.
    for (std::size_t i = 0; i < amounts.size(); ++i) {
        const int row = static_cast<int>(i / 4);
        const int col = static_cast<int>(i % 4);
        // The first two rows are taken to be full, and the third holds what is left over. Eleven
        // amounts leave three, which are then centred on the card.
        const int inRow = row < 2 ? 4 : static_cast<int>(amounts.size()) - 8;
        // Columns are 118 units apart around the card's middle, 281.5. A row of four runs from
        // 104.5 to 458.5.
        const float x = 281.5f + (static_cast<float>(col) - (inRow - 1) * 0.5f) * 118.0f;
        const float y = layout.firstPrizeRow + layout.prizeRowStep * static_cast<float>(row);
        const AmountScheme scheme = schemeFor(amounts[i]);
        TextStyle s;
        s.size = i == 0 ? 19 : 17;
        const std::string text = groupDigits(amounts[i]);
        // Half the printed width places the dot just left of the number, however long it is. The
        // dot moves 6 units left and the text 6 right, so the pair stays roughly centred on x.
        const float inkHalf =
            static_cast<float>(ts.mask(Face::Bold, s.size, text).inkWidth()) * 0.5f;
        const Vec2 dot{x - inkHalf - 6.0f, y};
        fill(
            img, around(dot, 6), [&](Vec2 p) { return sdCircle(p, dot, 4.0f); },
            scheme.gold ? hex(0xFFD54F) : scheme.mid());
        s.outline = 2;
        s.outlineColour = Rgba{0, 0, 0, 0.55f};
        if (i == 0) {
            // The top prize is coloured by the gold ramp over the height of its letters, not by
            // its scheme.
            s.paint = [](Vec2, float t) { return ramp(goldStops(), t); };
        } else {
            s.top = Rgba{1, 1, 1, 1};
            s.bottom = lighten(scheme.mid(), 0.6f);
        }
        drawText(img, ts, text, {x + 6.0f, y}, s);
    }
}

// Price seal in the header: a round star-edged badge.
inline void priceBadge(Image& img, Typesetter& ts, const TicketTheme& th, Vec2 c) {
    // Eighteen shallow points, between 34 and 40 units out, make the notched edge. The coloured
    // disc of radius 29 then leaves a gold rim.
    std::vector<Vec2> seal = starPoints(c, 40.0f, 34.0f, 18);
    const Bounds b = around(c, 46.0f);
    dropShadow(
        img, b, [&](Vec2 p) { return sdPolygon(p, seal); }, {0.0f, 3.0f}, 5.0f, 0.45f);
    fill(
        img, b, [&](Vec2 p) { return sdPolygon(p, seal); }, goldPaint(c.y - 40, c.y + 40));
    const Rgba face = th.goldFoil ? hex(0xD32F2F) : hex(0xFF7043);
    fill(
        img, b, [&](Vec2 p) { return sdCircle(p, c, 29.0f); },
        verticalGradient(c.y - 29, c.y + 29, lighten(face, 0.2f), darken(face, 0.25f)));
    TextStyle s;
    s.size = 26;
    s.outline = 2;
    s.outlineColour = darken(face, 0.6f);
    drawText(img, ts, std::to_string(th.price()), {c.x, c.y - 5.0f}, s);
    // The style is reused for the small word; the outline is switched off because it would clog
    // letters of this size.
    s.size = 10;
    s.outline = 0;
    drawText(img, ts, "POINTS", {c.x, c.y + 15.0f}, s);
}

// The card's rounded outline as a distance: negative inside.
inline float cardDistance(Vec2 p) {
    // The outline lies 1 unit inside the image's border, which leaves room for its soft edge.
    // cardTrim measures both the metal band and the corner cut from it.
    const Vec2 mid{TICKET_WIDTH * 0.5f, TICKET_HEIGHT * 0.5f};
    return sdRoundBox(p, mid, mid - Vec2{1, 1}, 30.0f);
}

// The card's body: its colour ramp with a faint wave, a sunburst and a glow behind the title.
inline void cardBody(Image& img, const TicketTheme& th) {
    const auto k = static_cast<float>(img.density());
    const Vec2 mid{TICKET_WIDTH * 0.5f, TICKET_HEIGHT * 0.5f};
    // cardTop appears twice, so the colour returns to it below the middle tone before running into
    // cardBottom.
    const std::vector<Rgba> body{th.cardTop, th.cardMid, th.cardTop, th.cardBottom};
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            // Design coordinates of the pixel's corner, as the 1x card has always used.
            const float dx = static_cast<float>(x) / k;
            const float dy = static_cast<float>(y) / k;
            const float fy = dy / TICKET_HEIGHT;
            // Upright stripes about 90 units apart (2 pi / 0.07), swaying up to 43 units sideways
            // as they go down the card.
            const float wave = std::sin(0.07f * dx + 3.0f * std::sin(0.011f * dy));
            Rgba c = ramp(body, fy);
            c = mix(c, th.accent, smoothstep(0.92f, 1.0f, wave) * 0.06f);
            // Overwrites the pixel instead of blending, so this loop has to run before anything
            // else is drawn.
            img.set(x, y, c);
        }
    }
    sunburst(img, {mid.x, 105.0f}, 20, 420.0f, withAlpha(th.accent, 0.09f));
    fill(
        img, whole(img),
        [&](Vec2 p) {
            // The gradient reaches zero alpha at the same radius of 200, so the circle shows no
            // edge.
            return sdCircle(p, {mid.x, 100.0f}, 200.0f);
        },
        radialGradient({mid.x, 100.0f}, 200.0f, withAlpha(lighten(th.cardMid, 0.4f), 0.45f),
                       withAlpha(th.cardMid, 0.0f)));
}

// The title, the subtitle ribbon and the price seal.
inline void cardHeading(Image& img, Typesetter& ts, const TicketTheme& th,
                        const CardLayout& layout) {
    const Vec2 mid{TICKET_WIDTH * 0.5f, TICKET_HEIGHT * 0.5f};
    // The size given here is a placeholder until the fit below; the outline is kept, and the fit
    // needs it.
    TextStyle title = goldTitle(80, 6, th.accentDeep);
    if (!th.goldFoil) {
        // Tickets without gold foil keep the outline and shading set up by goldTitle but take
        // silver for the letters.
        title.paint = [](Vec2, float t) { return ramp(silverStops(), t); };
    }
    const CardBox& tb = layout.title;
    title.size =
        ts.fit(Face::Bold, th.title, 88, tb.right - tb.left, tb.bottom - tb.top, title.outline);
    drawText(img, ts, th.title, {(tb.left + tb.right) * 0.5f, (tb.top + tb.bottom) * 0.5f}, title);
    sparkle(img, {70, 52}, 14.0f, Rgba{1, 1, 1, 0.95f});
    sparkle(img, {430, 128}, 10.0f, Rgba{1, 1, 1, 0.9f});
    sparkle(img, {120, 140}, 7.0f, Rgba{1, 1, 1, 0.8f});
    // Centred at the middle of layout.ribbon (y 150 to 190), though the position is written out
    // here: moving that box means changing this line too.
    ribbon(img, ts, {mid.x, 170.0f}, 300.0f, 32.0f, th.goldFoil ? hex(0xC62828) : hex(0xF4511E),
           "SCRATCH TICKET", 20);
    // The badge box is 92 units wide, and the seal with its points reaches 40 from the centre, so
    // 6 units remain around it.
    priceBadge(img, ts, th,
               {(layout.badge.left + layout.badge.right) * 0.5f,
                (layout.badge.top + layout.badge.bottom) * 0.5f});
}

// The print below the play area; on the Million card the bonus window and its words too.
inline void cardFinePrint(Image& img, Typesetter& ts, const TicketTheme& th,
                          const CardLayout& layout, bool bonusWindow) {
    const Vec2 mid{TICKET_WIDTH * 0.5f, TICKET_HEIGHT * 0.5f};
    // The flag must be the one cardLayout was called with: this branch reads two print boxes, and
    // the layout has the second one, like the bonus window, only when it is true.
    if (bonusWindow) {
        const CardBox& bw = layout.bonusWindow;
        cardWindow(img, th, bw.left, bw.top, bw.right, bw.bottom);
        TextStyle bonus = goldTitle(23, 3, th.accentDeep);
        // This and the other words and the star in the window have fixed coordinates inside its
        // box of 96 to 467 by 736 to 870.
        drawText(img, ts, "BONUS", {158.0f, 786.0f}, bonus);
        TextStyle small;
        small.size = 12;
        small.top = small.bottom = Rgba{1, 1, 1, 0.85f};
        drawText(img, ts, "EXTRA PRIZE", {158.0f, 814.0f}, small);
        goldStar(img, {405.0f, 788.0f}, 24.0f);
        drawText(img, ts, "UP TO 500", {405.0f, 828.0f}, small);
        TextStyle foot;
        foot.face = Face::Regular;
        foot.size = 15;
        foot.top = foot.bottom = Rgba{1, 1, 1, 0.85f};
        foot.size = 13;
        const CardBox& first = layout.print[0];
        const CardBox& second = layout.print[1];
        drawText(img, ts, "Scratch all cells. Three equal amounts win.",
                 {mid.x, (first.top + first.bottom) * 0.5f}, foot);
        foot.size = 11;
        foot.top = foot.bottom = Rgba{1, 1, 1, 0.55f};
        drawText(img, ts, "Played for points only - no cash value",
                 {mid.x, (second.top + second.bottom) * 0.5f}, foot);
    } else {
        // Without the bonus window a single line of print remains, centred at y = 907.5 below the
        // prize list.
        TextStyle foot;
        foot.face = Face::Regular;
        foot.size = 11;
        foot.top = foot.bottom = Rgba{1, 1, 1, 0.6f};
        drawText(img, ts, "Played for points only - no cash value",
                 {mid.x, (layout.print[0].top + layout.print[0].bottom) * 0.5f}, foot);
    }
}

// Metal trim with a row of pearls, then the rounded corners cut.
inline void cardTrim(Image& img, const TicketTheme& th) {
    const auto k = static_cast<float>(img.density());
    const std::vector<Rgba>& trim = th.goldFoil ? goldStops() : silverStops();
    // The overlap of the card's inside and everything less than 9 units deep: a band along the
    // edge. The sine gives slanting reflections and is scaled to the ramp's range of 0 to 1.
    fill(
        img, whole(img),
        [&](Vec2 p) { return std::max(cardDistance(p), -(cardDistance(p) + 9.0f)); },
        [&](Vec2 p) { return ramp(trim, 0.5f + 0.5f * std::sin(p.y * 0.02f + p.x * 0.01f)); });
    // A dark line over the inner border of the metal band, separating it from the body.
    fill(
        img, whole(img), [&](Vec2 p) { return std::fabs(cardDistance(p) + 9.0f) - 0.8f; },
        withAlpha(darken(th.cardBottom, 0.4f), 0.9f));
    fill(
        img, whole(img), [&](Vec2 p) { return std::fabs(cardDistance(p) + 15.0f) - 0.7f; },
        withAlpha(th.accent, 0.55f));
    // Cuts the corners by lowering alpha, so it has to come last: anything painted afterwards
    // could fill them again. A pixel half a pixel or more outside the outline becomes fully
    // transparent.
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            img.fadeAlpha(x, y, clamp01(0.5f - cardDistance(designPoint(img, x, y)) * k));
        }
    }
}

// The ticket card. The Million card has a window for the bonus cell below its prize list.
inline Image ticketBackground(Typesetter& ts, const TicketTheme& th, int density = 1) {
    const std::vector<int> amounts = th.amounts();
    // th.kind is read without a check and must point to a ticket kind. The value picks both the
    // layout and the print.
    const bool bonusWindow = th.kind->hasBonus;
    const CardLayout layout = cardLayout(bonusWindow);
    Image img(TICKET_WIDTH, TICKET_HEIGHT, CLEAR, density);
    cardBody(img, th);
    cardHeading(img, ts, th, layout);
    // The play area and the prize list; the bottom strip below the prize list stays free for
    // the scene's check button.
    const CardBox& play = layout.play;
    cardWindow(img, th, play.left, play.top, play.right, play.bottom);
    // Comes after the window, whose dark fill would otherwise dim the print. prizeTable draws its
    // own window first for the same reason.
    securityPrint(img, ts, th, play.left, play.top, play.right, play.bottom);
    prizeTable(img, ts, th, amounts, layout, "MATCH 3 AMOUNTS - WIN THAT PRIZE");
    cardFinePrint(img, ts, th, layout, bonusWindow);
    cardTrim(img, th);
    return img;
}

} // namespace assetgen
