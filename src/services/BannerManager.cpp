/*
 * Logs a debug line chosen by showBanner whenever the component is enabled.
 */
#include "services/BannerManager.h"

#include "engine/log/Log.h"

namespace game {

void BannerManager::OnEnable() {
    engine::Log::Debug("{}", showBanner ? "disply banner..." : "hide banner...");
}

}  // namespace game
