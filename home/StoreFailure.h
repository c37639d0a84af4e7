#pragma once
// A posting the store refuses is never silent: the reason goes to the log and a toast tells the
// player in plain words what did not happen and that nothing was lost. The posting's transaction
// has rolled back by then, so the caller only puts its screen back as it was.

#include "home/TicketSale.h"

#include <functional>
#include <string>

class StoreError;

namespace engine {
class Scene;
}

// The player's words for each refused posting: what did not happen, then (after the store's
// reason) what becomes of it. Successes keep their own texts.
struct Refusal {
    std::string notDone;
    std::string afterwards;
};
inline const Refusal WELCOME_NOT_SAVED{"Your name could not be saved",
                                       "Nothing was lost: please try again."};
inline const Refusal DAILY_REWARD_NOT_SAVED{"Your daily reward could not be saved yet",
                                            "Nothing was lost: it is paid when you come back."};
// Told by the ticket sale, which the home screen shares with PLAY AGAIN.
inline const Refusal PURCHASE_NOT_SAVED{TICKET_NOT_BOUGHT, TICKET_NOT_BOUGHT_AFTERWARDS};

// A reward the balance cannot hold (it would pass 2147483647): refused, nothing written.
inline const std::string DAILY_REWARD_TOO_LARGE =
    "Your daily reward could not be added: your balance cannot hold 250 more QX points.";
// "The 25 QX points for your wall post could not be added: your balance cannot hold them."
std::string rewardTooLarge(int reward, const std::string& forWhat);

// "The 25 QX points for your wall post could not be saved", balance as it was.
Refusal rewardNotSaved(int reward, const std::string& forWhat);

// The toast for `refusal` refused by `error`.
std::string refusalToast(const Refusal& refusal, const StoreError& error);

// Runs posting and returns true when it landed. When the store refuses it (StoreError), logs
// `what` with the store's error, shows the refusal with the reason for the long duration and
// returns false. Any other error goes on to the caller.
bool postedOrTold(engine::Scene& scene, const std::string& what, const Refusal& refusal,
                  const std::function<void()>& posting);
