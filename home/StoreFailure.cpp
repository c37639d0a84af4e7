/*
 * Words the refusals of rewards and runs store postings, turning a StoreError into a log entry, a
 * long toast and a false result that tells the caller to restore its screen.
 */
#include "home/StoreFailure.h"

#include "platform/core/Log.h"
#include "player/StoreError.h"
#include "player/StoreErrorReason.h"
#include "ui/Toast.h"

Refusal rewardNotSaved(int reward, const std::string& forWhat) {
    return {"The " + std::to_string(reward) + " QX points for " + forWhat + " could not be saved",
            "Nothing was lost: your balance is as it was."};
}

std::string rewardTooLarge(int reward, const std::string& forWhat) {
    return "The " + std::to_string(reward) + " QX points for " + forWhat +
           " could not be added: your balance cannot hold them.";
}

std::string refusalToast(const Refusal& refusal, const StoreError& error) {
    return refusalText(refusal.notDone, error, refusal.afterwards);
}

bool postedOrTold(engine::Scene& scene, const std::string& what, const Refusal& refusal,
                  const std::function<void()>& posting) {
    try {
        // Runs before this function returns, so the posting may refer to the caller's locals; true
        // means it ended without throwing.
        posting();
        return true;
    } catch (const StoreError& error) {
        engine::Log::error(what + " was not saved: " + error.what());
        Toast(scene, refusalToast(refusal, error), Toast::DURATION_LONG);
        return false;
    }
}
