#pragma once
// How a player's finger scratches a ticket, for the benchmarks: each cell in turn, in rows a
// little less than a brush apart, back and forth at about 700 screen pixels a second, with a
// finger's small wobble; and the way to a fresh ticket once one has settled.

#include "GameRun.h"

#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "platform/engine/InputScript.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

// Pointer places, one a frame, over `cells` (screen rectangles, origin bottom-left) in order.
inline std::vector<engine::Vec2> fingerPath(const std::vector<engine::Rect>& cells) {
    constexpr float STEP = 12.0f; // screen pixels a frame
    constexpr float ROW = 22.0f;  // between rows: a 30-pixel brush overlaps the last row a little
    constexpr float INSET = 8.0f;
    std::vector<engine::Vec2> path;
    for (const engine::Rect& c : cells) {
        bool rightwards = true;
        for (float y = c.y + INSET; y <= c.y + c.height - INSET + 0.01f; y += ROW) {
            const float from = rightwards ? c.x + INSET : c.x + c.width - INSET;
            const float to = rightwards ? c.x + c.width - INSET : c.x + INSET;
            const int steps = std::max(1, static_cast<int>(std::fabs(to - from) / STEP));
            for (int i = 0; i <= steps; ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(steps);
                const float wobble = 3.0f * std::sin(static_cast<float>(path.size()) * 0.7f);
                path.push_back({from + (to - from) * t, y + wobble});
            }
            rightwards = !rightwards;
        }
    }
    return path;
}

// From wherever the last ticket left the player (scratched to its settlement, or not begun) to
// a new Million ticket whose cells are laid out. A won ticket's panel is closed.
inline void toFreshTicket(GameRun& game) {
    if (game.engine().scene().name() != "Home") {
        game.play("wait 5\n");
        if (game.engine().scene().name() != "Home") {
            game.play("tap ButtonClose\nwait 1.5\n");
        }
    }
    if (game.engine().scene().name() != "Home") {
        throw std::runtime_error("bench: the ticket did not go home");
    }
    game.play(OPEN_MILLION);
}

} // namespace bench
