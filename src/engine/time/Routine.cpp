/*
 * Connects co_await to the RoutineScheduler: an awaited Routine hands over its frame as a child,
 * and the other waits here become conditions the scheduler polls.
 */
#include "engine/time/Routine.h"

#include "engine/time/RoutineScheduler.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
RoutineState& StateOf(Routine::Handle h) {
    return *h.promise().state;
}
}  // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    // Only a routine that was never started still owns its frame.
    if (handle_) handle_.destroy();
}

bool Routine::await_suspend(Handle parent) {
    parent_ = parent;
    // False lets the parent run on without suspending, as when the child ended before its first
    // wait.
    return RoutineScheduler::Get().StartChild(StateOf(parent), Release());
}

void Routine::await_resume() {
    if (!parent_) return;
    RoutineState& state = StateOf(parent_);
    // A child's exception surfaces at the parent's co_await; the exchange clears it so that a
    // later await does not throw it again.
    if (state.childError) std::rethrow_exception(std::exchange(state.childError, nullptr));
}

bool Coroutine::IsRunning() const {
    auto s = state_.lock();
    return s && !s->done && !s->cancelled;
}

void Coroutine::await_suspend(Routine::Handle waiter) const {
    // The weak pointer does not keep the awaited routine alive, and stopping the waiter does not
    // stop it.
    RoutineScheduler::Get().SuspendUntil(StateOf(waiter), [w = state_] { return !Coroutine(w).IsRunning(); });
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    RoutineScheduler::Get().SuspendUntil(StateOf(h), condition);
}

}  // namespace engine
