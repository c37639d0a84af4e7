#pragma once
// The game's application icon: a purple tile holding a ticket whose silver cover is half
// scratched away from a gold star. Drawn from fractions of the size, so every size is sharp.

#include "Pieces.h"
#include "Shapes.h"

namespace assetgen {

// The pixel sizes the desktop's icon theme gets; the largest one also goes on the window.
inline constexpr int APP_ICON_SIZES[] = {48, 128, 256};
// The sizes a browser asks of an installable page: its home screen icon and its splash screen.
inline constexpr int WEB_ICON_SIZES[] = {192, 512};

inline Image appIcon(int size) {
    Image img(size, size);
    const float s = static_cast<float>(size);
    const Vec2 c{s * 0.5f, s * 0.5f};
    const auto tile = [&](Vec2 p) { return sdRoundBox(p, c, {s * 0.46f, s * 0.46f}, s * 0.2f); };
    fill(img, whole(img), tile, verticalGradient(0.0f, s, hex(0x7B2FBE), hex(0x3D0B6B)));
    fill(
        img, whole(img), [&](Vec2 p) { return std::fabs(tile(p) + s * 0.012f) - s * 0.012f; },
        goldPaint(0.0f, s));

    // The ticket, a little above the middle so the star sits in the optical centre.
    const Vec2 ticketCentre{c.x, c.y + s * 0.02f};
    const Vec2 ticketHalf{s * 0.32f, s * 0.26f};
    const auto ticket = [&](Vec2 p) { return sdRoundBox(p, ticketCentre, ticketHalf, s * 0.05f); };
    dropShadow(img, whole(img), ticket, {0.0f, s * 0.02f}, s * 0.03f, 0.45f);
    fill(img, whole(img), ticket,
         verticalGradient(c.y - ticketHalf.y, c.y + ticketHalf.y, hex(0xFFF8E6), hex(0xFFE0A8)));
    goldStar(img, ticketCentre, s * 0.2f);

    // The silver cover still over the right part of the ticket, its edge torn by the scratch.
    const auto cover = [&](Vec2 p) {
        const float edge = ticketCentre.x + s * 0.06f + std::sin(p.y / s * 40.0f) * s * 0.015f;
        return std::max(ticket(p), edge - p.x);
    };
    fill(img, whole(img), cover,
         [&](Vec2 p) { return ramp(silverStops(), (p.y - c.y) / (2.0f * ticketHalf.y) + 0.5f); });
    sparkle(img, {s * 0.2f, s * 0.2f}, s * 0.09f, Rgba{1, 1, 1, 1});
    return img;
}

} // namespace assetgen
