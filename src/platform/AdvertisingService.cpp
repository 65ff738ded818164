/*
 * Holds the one advertising service in use, filling the slot on first demand, and puts off its
 * events through the main-thread queue.
 */
#include "platform/AdvertisingService.h"

#include <algorithm>

#include "engine/Runtime.h"
#include "platform/DesktopAdvertising.h"
#include "platform/MainThread.h"

namespace platform {

namespace {
std::shared_ptr<AdvertisingService>& Slot() {
    static std::shared_ptr<AdvertisingService> service;
    return service;
}

void Forget() {
    Slot().reset();
}
}  // namespace

AdvertisingService& AdvertisingService::Current() {
    if (!Slot()) Use(nullptr);
    return *Slot();
}

void AdvertisingService::Use(std::shared_ptr<AdvertisingService> service) {
    // Forget only empties the slot, so it does no harm when several calls have registered it.
    engine::Runtime::AddShutdownHook(&Forget);
    Slot() = service ? std::move(service) : std::make_shared<DesktopAdvertising>();
}

void AdvertisingService::Later(std::function<void(AdEvents&)> raise) {
    // The weak pointer keeps a replaced service from living on in the queue; its pending events
    // are dropped.
    MainThread::Post([self = weak_from_this(), raise = std::move(raise)] {
        if (auto service = self.lock()) raise(service->events());
    });
}

int RecordingAdvertising::Count(const std::string& call) const {
    return static_cast<int>(std::count(calls_.begin(), calls_.end(), call));
}

}  // namespace platform
