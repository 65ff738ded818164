/*
 * Runs coroutines step by step, on two passes of the frame loop. states_ and waits_ are parallel
 * lists matched by slot, so adding and compacting have to change both. Start and StartChild run a
 * routine at once to its first wait; later the passes resume those whose wait is met, and Finish
 * wakes a waiting parent. Ended or cancelled entries stay listed until Compact drops them, which
 * keeps indexes steady during a pass.
 */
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
    // The promise needs its state before the first step, because the awaiters find the state
    // through it. The handle must not be null.
    handle.promise().state = state.get();
    owner.routineCount_++;
    Add(state);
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
    // Linked before the child runs, so that cancelling the parent from inside it also cancels the
    // child.
    parent.child = child.get();
    WaitOf(parent).wait = RoutineState::Wait::Child;
    Add(child);

    // While this is set, Finish does not resume the parent, which is still inside its
    // await_suspend; returning false below lets it run on.
    parent.startingChild = true;
    Resume(*child);
    parent.startingChild = false;
    // A parent stopped by its own child (its object went away) must not run on past this wait.
    if (parent.cancelled) return true;
    if (child->done || child->cancelled) {
        parent.child = nullptr;
        WaitOf(parent).wait = RoutineState::Wait::None;
        return false;
    }
    return true;
}

void RoutineScheduler::Add(std::shared_ptr<RoutineState> state) {
    state->slot = states_.size();
    states_.push_back(std::move(state));
    waits_.emplace_back();
}

void RoutineScheduler::SuspendUntil(RoutineState& state, std::function<bool()> condition) {
    Suspend(state, RoutineState::Wait::Until);
    state.condition = std::move(condition);
}

void RoutineScheduler::Resume(RoutineState& state) {
    // This reference is not used after the resume: the routine may start others, which can move
    // waits_. The wait is cleared beforehand because the next co_await sets a new one.
    Waiting& w = WaitOf(state);
    if (w.wait == RoutineState::Wait::Until) state.condition = nullptr;
    w.wait = RoutineState::Wait::None;
    state.running = true;
    ++depth_;
    state.handle.resume();
    --depth_;
    state.running = false;
    // Cancel left the frame alone while the routine ran, so it goes here. Testing this before
    // done() keeps Finish from lowering routineCount_ a second time.
    if (state.cancelled) {
        DestroyFrame(state);
        dead_++;
    } else if (state.handle.done())
        Finish(state);
}

void RoutineScheduler::Finish(RoutineState& state) {
    // Taken first, as the promise dies with the frame.
    std::exception_ptr error = state.handle.promise().error;
    state.done = true;
    state.owner->routineCount_--;
    dead_++;
    DestroyFrame(state);

    RoutineState* parent = state.parent;
    // The error goes to the waiting parent, where await_resume throws it; with no parent to take
    // it, it is logged.
    if (parent && !parent->cancelled && parent->child == &state) {
        parent->child = nullptr;
        parent->childError = error;
        WaitOf(*parent).wait = RoutineState::Wait::None;
        // A child that ends before its first wait hands back through await_suspend instead.
        if (!parent->startingChild) Resume(*parent);
    } else if (error) {
        LogFailure(state, error);
    }
}

void RoutineScheduler::Cancel(RoutineState& state) {
    // A repeated stop returns here, so routineCount_ drops once per routine.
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
    // Routines without a parent go first and take their chains with them; the second walk catches
    // what is left. The size is read anew each turn, since destroying a frame runs destructors
    // that could start routines.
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
    // Fixed here, so routines started during the pass are left for a later one.
    const std::size_t count = states_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Read before any resume: a resumed routine may start others, which moves the lists.
        const Waiting& w = waits_[i];
        if (w.frame >= frame) continue;
        const RoutineState::Wait wait = w.wait;
        if (wait == RoutineState::Wait::None || wait == RoutineState::Wait::EndOfFrame ||
            wait == RoutineState::Wait::Child)
            continue;
        // With until at 1.5 and time at 1.4999995, the epsilon brings now to 1.5000005, so the
        // routine resumes this frame.
        if (wait == RoutineState::Wait::Seconds && now < w.until) continue;
        if (wait == RoutineState::Wait::RealSeconds && real < w.until) continue;
        RoutineState* s = states_[i].get();
        if (s->done || s->cancelled || s->running) continue;
        bool ready = true;
        if (wait == RoutineState::Wait::Until) {
            try {
                // An empty condition counts as unmet. One that throws ends its routine, since the
                // error arises outside the coroutine.
                ready = s->condition && s->condition();
            } catch (...) {
                LogFailure(*s, std::current_exception());
                Cancel(*s);
            }
        }
        if (ready && !s->cancelled) Resume(*s);
    }
    Compact();
}

void RoutineScheduler::ResumeEndOfFramePass() {
    // Most frames nothing waits for their end: the walk is skipped then.
    if (!endOfFrameWaits_) return Compact();
    // Lowered before the walk, so that a raise during the pass is not lost.
    endOfFrameWaits_ = false;
    const std::uint64_t frame = Time::frameCount();
    inEndPass_ = true;
    const std::size_t count = states_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Waiting& w = waits_[i];
        // A routine that waits again from within this pass goes at the end of the next frame, not
        // twice in this one.
        if (w.wait != RoutineState::Wait::EndOfFrame || (w.frame == frame && w.suspendedInEndPass)) continue;
        RoutineState* s = states_[i].get();
        if (s->done || s->cancelled || s->running) continue;
        Resume(*s);
    }
    inEndPass_ = false;
    Compact();
}

void RoutineScheduler::Compact() {
    // Nothing moves while a routine is on the stack. Otherwise, with A ended, B and C slide from
    // slots 1 and 2 to 0 and 1 in the same order.
    if (depth_ > 0 || dead_ == 0) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < states_.size(); ++i) {
        RoutineState& s = *states_[i];
        if ((s.done || s.cancelled) && !s.running) continue;
        if (kept != i) {
            states_[kept] = std::move(states_[i]);
            waits_[kept] = waits_[i];
        }
        s.slot = kept++;
    }
    states_.resize(kept);
    waits_.resize(kept);
    dead_ = 0;
}

void RoutineScheduler::Clear() {
    // Cancelling before clearing destroys the suspended frames and lowers their owners'
    // routineCount_.
    for (std::size_t i = 0; i < states_.size(); ++i) Cancel(*states_[i]);
    states_.clear();
    waits_.clear();
    dead_ = 0;
}

std::size_t RoutineScheduler::runningCount() const {
    return static_cast<std::size_t>(
        std::count_if(states_.begin(), states_.end(), [](auto& s) { return !s->done && !s->cancelled; }));
}

}  // namespace engine
