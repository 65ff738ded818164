/*
 * Keeps a list of live screens that claim the Escape key. While at least one is left, a frame
 * system polls the key, takes it out of the input and, on its release, calls the newest screen's
 * callback. Take registers that system on first use; a shutdown hook empties the list and
 * unregisters it, so that a later Take registers it again.
 */
#include "platform/ScreenKeys.h"

#include <utility>
#include <vector>

#include "engine/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/time/FrameLoop.h"

namespace platform {

namespace {
// Added after the input system, so its poll sees this frame's keys before any component does.
class KeyHolder final : public engine::FrameSystem {
  public:
    struct Holder {
        engine::Ref<engine::Component> owner;
        std::function<void()> onBack;
    };
    std::vector<Holder> holders;
    bool added = false;

    void PollInput() override {
        std::erase_if(holders, [](const Holder& h) { return !h.owner; });
        if (holders.empty()) return;
        auto& input = engine::InputSystem::Get();
        const bool back = input.KeyUp(engine::KeyCode::Escape);
        input.TakeKey(engine::KeyCode::Escape);
        if (back) {
            // Copied because the callback may call Take: a push_back that moves the vector's
            // storage would destroy the function while it runs.
            auto onBack = holders.back().onBack;
            if (onBack) onBack();
        }
    }
};

KeyHolder& Holders() {
    static KeyHolder holder;
    return holder;
}

void Forget() {
    KeyHolder& keys = Holders();
    keys.holders.clear();
    engine::FrameLoop::RemoveSystem(&keys);
    keys.added = false;
}
}  // namespace

void ScreenKeys::Take(engine::Component& owner, std::function<void()> onBack) {
    KeyHolder& keys = Holders();
    if (!keys.added) {
        engine::FrameLoop::AddSystem(&keys);
        engine::Runtime::AddShutdownHook(&Forget);
        keys.added = true;
    }
    keys.holders.push_back({engine::Ref<engine::Component>(&owner), std::move(onBack)});
}

}  // namespace platform
