#include "services/Utils.h"

#include "engine/Runtime.h"
#include "engine/log/Log.h"
#include "services/AdsManager.h"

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
    engine::Log::Debug("show interstitial...");
    // Counted again from here whether or not an ad was ready: the next try is three level ends away.
    gamePlayCount = 0;
    auto& sdk = AdsManager::Sdk();
    if (sdk.IsInterstitialReady()) sdk.ShowInterstitial();
}

}  // namespace game
