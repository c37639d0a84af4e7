#pragma once
// A posting the store refuses is never silent: the reason goes to the log and a toast tells the
// player in plain words what did not happen and that nothing was lost. The posting's transaction
// has rolled back by then, so the caller only puts its screen back as it was.

#include "ui/TicketSale.h"

#include <functional>
#include <string>

namespace engine {
class Scene;
}

// The player's words for each refused posting. Successes keep their own texts.
inline constexpr const char* WELCOME_NOT_SAVED =
    "Your name could not be saved, so no points were added. Nothing was lost: please try again.";
inline constexpr const char* DAILY_REWARD_NOT_SAVED =
    "Your daily reward could not be saved yet. Nothing was lost: it is paid when you come back.";
// Told by the ticket sale, which the home screen shares with PLAY AGAIN.
inline constexpr const char* PURCHASE_NOT_SAVED = TICKET_NOT_BOUGHT;

// "The 25 QX points for your wall post could not be saved. Nothing was lost: ..."
std::string rewardNotSaved(int reward, const std::string& forWhat);

// Runs posting and returns true when it landed. When the store refuses it (StoreError), logs
// `what` with the store's reason, shows `message` for the long duration and returns false.
// Any other error goes on to the caller.
bool postedOrTold(engine::Scene& scene, const std::string& what, const std::string& message,
                  const std::function<void()>& posting);
