#pragma once
// What a screen of the game draws, as boxes: every label's text where its ink lands, every
// picture and fill in drawing order, and the faults a player would see among them. A label's
// text must stay inside its own box, clear of other labels' text, and uncovered by anything
// drawn after it, unless that is a panel the scene lays over the screen below it (everything
// under the topmost panel that covers the whole screen is left out, as the player cannot reach
// it). A label without a solid back must also keep off the ticket card's frames and print and
// off the cells.

#include "platform/core/Math.h"

#include <string>
#include <vector>

namespace engine {
class Resources;
class Scene;
} // namespace engine

namespace enginetest {

// A framed window or a printed block of the picture under the scene, in screen units (origin
// bottom-left).
struct ArtBoxes {
    std::vector<engine::Rect> windows; // framed: a label is wholly inside or wholly outside
    float frameInside = 0.0f;          // how far a frame's trim reaches into its window
    float frameOutside = 0.0f;         // and its shadow out of it
    std::vector<engine::Rect> print;   // printed text and pictures: a label keeps off them
};

// The ticket card's frames and print for the scene's kind, or none off a ticket.
ArtBoxes ticketCardArt(const engine::Scene& scene);

// The faults of the screen as the scene stands now, one line each; empty when there are none.
std::vector<std::string> screenFaults(const engine::Scene& scene, engine::Resources& resources,
                                      float pixelScale, const ArtBoxes& art);

} // namespace enginetest
