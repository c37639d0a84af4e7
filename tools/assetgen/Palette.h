#pragma once

#include "Color.h"
#include "ticket/TicketKind.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace assetgen {

// Colour scheme of one prize amount's medallion. Top prizes are gold; the rest get a hue of
// their own, chosen so that no two amounts of the same ticket look alike.
struct AmountScheme {
    bool gold = false;
    float hue = 0.0f;

    Rgba light() const { return gold ? hex(0xFFF3B0) : hsv(hue, 0.35f, 1.0f); }
    Rgba mid() const { return gold ? hex(0xFFC53A) : hsv(hue, 0.85f, 0.92f); }
    Rgba deep() const { return gold ? hex(0xA86400) : hsv(hue, 0.95f, 0.5f); }
    Rgba ink() const { return gold ? hex(0x5A1A00) : hsv(hue, 0.95f, 0.28f); }
};

inline AmountScheme schemeFor(int amount) {
    switch (amount) {
    case 1000000:
    case 500000:
        return {true, 45.0f};
    case 100000:
        return {false, 352.0f}; // ruby
    case 25000:
        return {false, 272.0f}; // amethyst
    case 10000:
        return {false, 272.0f};
    case 5000:
        return {false, 352.0f};
    case 1000:
        return {false, 130.0f}; // emerald
    case 500:
        return {false, 212.0f}; // sapphire
    case 350:
        return {false, 130.0f};
    case 250:
        return {false, 24.0f}; // tangerine
    case 200:
        return {false, 24.0f};
    case 180:
        return {false, 300.0f}; // magenta
    case 150:
        return {false, 186.0f}; // aqua
    case 125:
        return {false, 300.0f};
    case 100:
        return {false, 88.0f}; // lime
    case 90:
        return {false, 160.0f}; // jade
    case 60:
        return {false, 330.0f}; // rose
    case 50:
        return {false, 240.0f}; // indigo
    case 30:
        return {false, 88.0f};
    case 25:
        return {false, 330.0f};
    default:
        throw std::invalid_argument("no colour scheme for amount " + std::to_string(amount));
    }
}

// Look of one ticket kind: card colours, accent metal and cover foil. What is printed on the
// card (price, prizes) comes from the game's own catalogue.
struct TicketTheme {
    const TicketKind* kind = nullptr;
    std::string title; // printed on the card
    Rgba cardTop;      // card gradient
    Rgba cardMid;
    Rgba cardBottom;
    Rgba accent;           // trim and headings
    Rgba accentDeep;       // outlines on the accent
    bool goldFoil = false; // covers in gold (true) or silver foil
    unsigned seed = 0;     // varies the noise between the kinds

    int price() const { return kind->price; }
    int topPrize() const { return kind->prizeRows.front().amount; }
    std::vector<int> amounts() const {
        std::vector<int> all;
        for (const PrizeRow& row : kind->prizeRows) {
            all.push_back(row.amount);
        }
        return all;
    }
};

// Million: royal purple and gold.
inline TicketTheme millionTheme() {
    TicketTheme t;
    t.kind = &millionKind();
    t.title = "MILLION";
    t.cardTop = hex(0x2B0A57);
    t.cardMid = hex(0x6A1FA8);
    t.cardBottom = hex(0x1C0640);
    t.accent = hex(0xFFD54F);
    t.accentDeep = hex(0x3A0A52);
    t.goldFoil = true;
    t.seed = 0x1A11u;
    return t;
}

// Half-Million: deep teal and silver with coral touches.
inline TicketTheme halfMillionTheme() {
    TicketTheme t;
    t.kind = &halfMillionKind();
    t.title = "HALF-MILLION";
    t.cardTop = hex(0x033D3A);
    t.cardMid = hex(0x0A8F82);
    t.cardBottom = hex(0x02302E);
    t.accent = hex(0xE6F4F1);
    t.accentDeep = hex(0x07332F);
    t.goldFoil = false;
    t.seed = 0x2B22u;
    return t;
}

} // namespace assetgen
