#include "home/StoreFailure.h"

#include "platform/core/Log.h"
#include "player/StoreError.h"
#include "ui/Toast.h"

std::string rewardNotSaved(int reward, const std::string& forWhat) {
    return "The " + std::to_string(reward) + " QX points for " + forWhat +
           " could not be saved. Nothing was lost: your balance is as it was.";
}

bool postedOrTold(engine::Scene& scene, const std::string& what, const std::string& message,
                  const std::function<void()>& posting) {
    try {
        posting();
        return true;
    } catch (const StoreError& error) {
        engine::Log::error(what + " was not saved: " + error.what());
        Toast(scene, message, Toast::DURATION_LONG);
        return false;
    }
}
