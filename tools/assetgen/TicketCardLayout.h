#pragma once
// Where the ticket card puts its frames and its printed texts, on the card's 563 x 1000 design
// grid. The card is drawn from these, and the scenes' own labels are checked against them, so
// nothing the scene writes lands on a frame or on the card's print.

#include <vector>

namespace assetgen {

inline constexpr int TICKET_WIDTH = 563;
inline constexpr int TICKET_HEIGHT = 1000;

struct CardBox {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

// A framed window's trim reaches this far inside its box, and its shadow this far outside.
inline constexpr float CARD_FRAME_INSIDE = 8.0f;
inline constexpr float CARD_FRAME_OUTSIDE = 6.0f;

struct CardLayout {
    CardBox title;  // the kind's name, fitted into this box
    CardBox badge;  // the price seal
    CardBox ribbon; // "SCRATCH TICKET"
    CardBox play;   // the window the main cells lie in
    CardBox prizes; // the prize list's window
    // Rows of the prize list: the first row's centre and the step between rows.
    float firstPrizeRow = 0.0f;
    float prizeRowStep = 0.0f;
    bool bonus = false;
    CardBox bonusWindow;          // the bonus cell's window (Million only)
    std::vector<CardBox> print;   // small print outside the windows
    std::vector<CardBox> windows; // every framed window
};

inline CardLayout cardLayout(bool bonusWindow) {
    CardLayout l;
    // The seal sits at the right end of the title line; the title keeps clear of it.
    l.badge = {440.0f, 34.0f, 532.0f, 126.0f};
    l.title = {50.0f, 50.0f, 420.0f, 134.0f};
    l.ribbon = {116.0f, 150.0f, 447.0f, 190.0f};
    l.bonus = bonusWindow;
    l.play = {30.0f, 212.0f, 533.0f, bonusWindow ? 588.0f : 766.0f};
    l.prizes = bonusWindow ? CardBox{30.0f, 598.0f, 533.0f, 728.0f}
                           : CardBox{30.0f, 774.0f, 533.0f, 900.0f};
    // The heading's line, then three rows that end clear of the frame's bottom trim.
    constexpr float headingRoom = 42.0f;
    constexpr float bottomRoom = 16.0f;
    l.prizeRowStep = (l.prizes.bottom - l.prizes.top - headingRoom - bottomRoom) / 3.0f;
    l.firstPrizeRow = l.prizes.top + headingRoom + l.prizeRowStep * 0.5f;
    l.windows = {l.play, l.prizes};
    if (bonusWindow) {
        l.bonusWindow = {96.0f, 736.0f, 467.0f, 870.0f};
        l.windows.push_back(l.bonusWindow);
        l.print = {{120.0f, 876.0f, 443.0f, 892.0f}, {150.0f, 893.0f, 413.0f, 906.0f}};
    } else {
        l.print = {{150.0f, 901.0f, 413.0f, 914.0f}};
    }
    return l;
}

} // namespace assetgen
