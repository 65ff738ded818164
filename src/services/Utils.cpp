#include "services/Utils.h"

#include "engine/Runtime.h"
#include "engine/log/Log.h"

namespace game {

namespace {
void ForgetCount() {
    Utils::gamePlayCount = 0;
}
}  // namespace

void Utils::showInterstitial() {
    engine::Runtime::AddShutdownHook(&ForgetCount);
    gamePlayCount += 1;
    if (gamePlayCount < 3) return;
    engine::Log::Info("show interstitial...");
    gamePlayCount = 0;
    // No advertising service is linked in yet, so no interstitial is ever ready.
}

}  // namespace game
