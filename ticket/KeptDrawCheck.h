#pragma once
// Whether a kept ticket holds a draw its kind can make and a layout its layout could have laid
// out. A stored row is outside input: a ticket that fails here is damaged, and is refunded rather
// than played (a win of 2,000,000,000, a 777 on a Half-Million, pictures from elsewhere).

#include "player/TicketInPlay.h"
#include "ticket/TicketKind.h"

#include <optional>
#include <string>

// What is wrong with `ticket` as a ticket of `kind`, or none when it can be played.
std::optional<std::string> keptDrawProblem(const TicketKind& kind, const TicketInPlay& ticket);
