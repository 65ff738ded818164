#include "engine/time/RoutineScheduler.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/object/Component.h"
#include "engine/object/TypeName.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
// Game and real times are sums of floats; a wait that is due "now" must not slip a frame on rounding.
constexpr double kTimeEpsilon = 1e-6;

void LogFailure(const RoutineState& state, const std::exception_ptr& error) {
    std::string what = "unknown exception";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Log::Error("Routine of {} on '{}' failed: {}", TypeName(*state.owner), state.owner->gameObject().name(),
               what);
}
}  // namespace

Coroutine RoutineScheduler::Start(Component& owner, Routine::Handle handle) {
    auto state = std::make_shared<RoutineState>();
    state->handle = handle;
    state->owner = &owner;
    handle.promise().state = state.get();
    owner.routineCount_++;
    states_.push_back(state);
    Resume(*state);
    return Coroutine(state);
}

bool RoutineScheduler::StartChild(RoutineState& parent, Routine::Handle handle) {
    if (!handle) return false;
    if (parent.cancelled) {
        // The parent was stopped earlier in this step: it waits for nothing and goes at this suspension.
        handle.destroy();
        return true;
    }
    auto child = std::make_shared<RoutineState>();
    child->handle = handle;
    child->owner = parent.owner;
    child->parent = &parent;
    handle.promise().state = child.get();
    parent.owner->routineCount_++;
    parent.child = child.get();
    parent.wait = RoutineState::Wait::Child;
    states_.push_back(child);

    parent.startingChild = true;
    Resume(*child);
    parent.startingChild = false;
    // A parent stopped by its own child (its object went away) must not run on past this wait.
    if (parent.cancelled) return true;
    if (child->done || child->cancelled) {
        parent.child = nullptr;
        parent.wait = RoutineState::Wait::None;
        return false;
    }
    return true;
}

void RoutineScheduler::Suspend(RoutineState& state, RoutineState::Wait wait, double until) {
    state.wait = wait;
    if (wait == RoutineState::Wait::EndOfFrame) endOfFrameWaits_ = true;
    state.until = until;
    state.frame = Time::frameCount();
    state.suspendedInEndPass = inEndPass_;
}

void RoutineScheduler::SuspendUntil(RoutineState& state, std::function<bool()> condition) {
    Suspend(state, RoutineState::Wait::Until);
    state.condition = std::move(condition);
}

void RoutineScheduler::Resume(RoutineState& state) {
    state.wait = RoutineState::Wait::None;
    if (state.condition) state.condition = nullptr;
    state.running = true;
    ++depth_;
    state.handle.resume();
    --depth_;
    state.running = false;
    if (state.cancelled) {
        DestroyFrame(state);
        dead_++;
    } else if (state.handle.done())
        Finish(state);
}

void RoutineScheduler::Finish(RoutineState& state) {
    std::exception_ptr error = state.handle.promise().error;
    state.done = true;
    state.owner->routineCount_--;
    dead_++;
    DestroyFrame(state);

    RoutineState* parent = state.parent;
    if (parent && !parent->cancelled && parent->child == &state) {
        parent->child = nullptr;
        parent->childError = error;
        parent->wait = RoutineState::Wait::None;
        // A child that ends before its first wait hands back through await_suspend instead.
        if (!parent->startingChild) Resume(*parent);
    } else if (error) {
        LogFailure(state, error);
    }
}

void RoutineScheduler::Cancel(RoutineState& state) {
    if (state.cancelled || state.done) return;
    state.cancelled = true;
    state.owner->routineCount_--;
    dead_++;
    if (state.child) Cancel(*state.child);
    // A routine that stops itself finishes its current step; its frame goes when it suspends.
    if (!state.running) DestroyFrame(state);
}

void RoutineScheduler::DestroyFrame(RoutineState& state) {
    if (state.handle) {
        state.handle.destroy();
        state.handle = {};
    }
    state.condition = nullptr;
}

void RoutineScheduler::Stop(const Coroutine& routine) {
    if (auto s = routine.state_.lock()) {
        // Stopping a routine stops the chain of routines it is waiting on.
        Cancel(*s);
    }
}

void RoutineScheduler::StopAllOf(Component& owner) {
    if (owner.routineCount_ == 0) return;
    for (std::size_t i = 0; i < states_.size(); ++i) {
        RoutineState& s = *states_[i];
        if (s.owner == &owner && !s.parent) Cancel(s);
    }
    for (std::size_t i = 0; i < states_.size(); ++i) {
        RoutineState& s = *states_[i];
        if (s.owner == &owner) Cancel(s);
    }
}

void RoutineScheduler::ResumeFramePass() {
    const std::uint64_t frame = Time::frameCount();
    const double now = Time::time() + kTimeEpsilon;
    const double real = Time::realtimeSinceStartup() + kTimeEpsilon;
    const std::size_t count = states_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineState* s = states_[i].get();
        if (s->done || s->cancelled || s->running || s->frame >= frame) continue;
        bool ready = false;
        switch (s->wait) {
            case RoutineState::Wait::NextFrame:
                ready = true;
                break;
            case RoutineState::Wait::Seconds:
                ready = now >= s->until;
                break;
            case RoutineState::Wait::RealSeconds:
                ready = real >= s->until;
                break;
            case RoutineState::Wait::Until:
                try {
                    ready = s->condition && s->condition();
                } catch (...) {
                    LogFailure(*s, std::current_exception());
                    Cancel(*s);
                }
                break;
            default:
                break;
        }
        if (ready && !s->cancelled) Resume(*s);
    }
    Compact();
}

void RoutineScheduler::ResumeEndOfFramePass() {
    // Most frames nothing waits for their end: the walk is skipped then.
    if (!endOfFrameWaits_) return Compact();
    endOfFrameWaits_ = false;
    const std::uint64_t frame = Time::frameCount();
    inEndPass_ = true;
    const std::size_t count = states_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineState* s = states_[i].get();
        if (s->done || s->cancelled || s->running || s->wait != RoutineState::Wait::EndOfFrame) continue;
        if (s->frame == frame && s->suspendedInEndPass) continue;
        Resume(*s);
    }
    inEndPass_ = false;
    Compact();
}

void RoutineScheduler::Compact() {
    if (depth_ > 0 || dead_ == 0) return;
    std::erase_if(states_, [](const std::shared_ptr<RoutineState>& s) {
        return (s->done || s->cancelled) && !s->running;
    });
    dead_ = 0;
}

void RoutineScheduler::Clear() {
    for (std::size_t i = 0; i < states_.size(); ++i) Cancel(*states_[i]);
    states_.clear();
    dead_ = 0;
}

std::size_t RoutineScheduler::runningCount() const {
    return static_cast<std::size_t>(
        std::count_if(states_.begin(), states_.end(), [](auto& s) { return !s->done && !s->cancelled; }));
}

}  // namespace engine
