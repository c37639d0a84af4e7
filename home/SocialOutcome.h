#pragma once
// What an invitation or a wall post earns, decided from the social network's result alone:
// the toast to show and, for a success, the reward and its history description.

#include "platform/services/SocialNetworkTypes.h"

#include <cstdint>
#include <string>

inline constexpr std::int32_t INVITE_REWARD = 5; // per invited friend
inline constexpr std::int32_t WALL_POST_REWARD = 25;

struct SocialOutcome {
    enum class Kind {
        Cancelled, // the player closed the dialog
        Failed,    // the service reported an error
        Ignored,   // a success that names nobody: nothing happens at all
        Rewarded,
    };
    Kind kind = Kind::Ignored;
    std::string toast;
    std::int32_t reward = 0;
    std::string historyInfo;
    // What a reward was for, in the player's words ("your wall post").
    std::string rewardedFor;
};

// Cancelled first, then an error text, then no "to" entry, then a reward of 5 per friend
// ("to" holds their ids separated by commas).
SocialOutcome invitationOutcome(const engine::AppRequestResult& result);

// Cancelled first, then an error text, else a reward of 25.
SocialOutcome wallPostOutcome(const engine::FeedShareResult& result);
