/*
 * Translates the result of a social dialog into one SocialOutcome that holds all the caller needs
 * to toast, pay and record. Nothing is paid or stored here. Both functions test for cancelling and
 * errors first and leave through toastOnly, so a reward is only filled in on the path that reaches
 * the end.
 */
#include "home/SocialOutcome.h"

#include "player/Database.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {

const std::string DAY_LIMIT = "Something went wrong, maybe you have reached the day limit";

// Leaves reward at 0 and the history texts empty, as the struct's defaults have them.
SocialOutcome toastOnly(SocialOutcome::Kind kind, std::string toast) {
    SocialOutcome outcome;
    outcome.kind = kind;
    outcome.toast = std::move(toast);
    return outcome;
}

} // namespace

SocialOutcome invitationOutcome(const engine::AppRequestResult& result) {
    if (result.cancelled) {
        return toastOnly(SocialOutcome::Kind::Cancelled,
                         "You have cancelled the invitation. No QX points earned");
    }
    if (!result.error.empty()) {
        return toastOnly(SocialOutcome::Kind::Failed, DAY_LIMIT);
    }
    const auto to = result.resultDictionary.find("to");
    if (to == result.resultDictionary.end()) {
        // Relies on Kind::Ignored being the struct's default kind; another default would change
        // what this result means.
        return {};
    }
    // Ids are counted by their separators: "12,34,56" has two commas, so 3 friends and a reward of
    // 15.
    const auto friends =
        static_cast<long long>(std::count(to->second.begin(), to->second.end(), ',')) + 1;
    // Dividing the limit avoids overflowing in the test itself. 2147483647 / 5 is 429496729, and
    // that many friends earn 2147483645, which still fits, so the cast and the product below
    // cannot overflow.
    if (friends > std::numeric_limits<std::int32_t>::max() / INVITE_REWARD) {
        throw std::overflow_error("An invitation of " + std::to_string(friends) +
                                  " friends is more than a balance can take");
    }
    const std::string word = friends == 1 ? " user" : " users";
    SocialOutcome outcome;
    outcome.kind = SocialOutcome::Kind::Rewarded;
    outcome.reward = static_cast<std::int32_t>(friends) * INVITE_REWARD;
    outcome.toast = "You invited " + std::to_string(friends) + word + ". You earned " +
                    std::to_string(outcome.reward) + " QX points";
    outcome.historyInfo = Database::LOG_INFO_FB_INVITE + std::to_string(friends) + word;
    outcome.rewardedFor = "your invitation";
    return outcome;
}

SocialOutcome wallPostOutcome(const engine::FeedShareResult& result) {
    if (result.cancelled) {
        return toastOnly(SocialOutcome::Kind::Cancelled,
                         "You have cancelled the wall post. No QX points earned");
    }
    if (!result.error.empty()) {
        return toastOnly(SocialOutcome::Kind::Failed, DAY_LIMIT);
    }
    SocialOutcome outcome;
    outcome.kind = SocialOutcome::Kind::Rewarded;
    outcome.reward = WALL_POST_REWARD;
    // The number is written out in the text, so it has to change together with WALL_POST_REWARD.
    outcome.toast = "You earned 25 QX points for sharing";
    outcome.historyInfo = Database::LOG_INFO_FB_SHARE;
    outcome.rewardedFor = "your wall post";
    return outcome;
}
