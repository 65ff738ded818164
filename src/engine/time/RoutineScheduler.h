#pragma once
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/time/Routine.h"
#include "engine/time/Time.h"

namespace engine {

class Component;

/// Book-keeping of one started routine (or a child routine awaited by another).
struct RoutineState {
    enum class Wait : std::uint8_t { None, NextFrame, Seconds, RealSeconds, EndOfFrame, Until, Child };
    Routine::Handle handle;
    Component* owner = nullptr;  // its routines end before the owner goes
    RoutineState* parent = nullptr;
    RoutineState* child = nullptr;
    std::size_t slot = 0;  // its place in the scheduler's lists
    bool running = false;
    bool startingChild = false;
    bool cancelled = false;
    bool done = false;
    std::function<bool()> condition;
    std::exception_ptr childError;
};

/// Resumes routines at their points of the frame and ends them with their owners.
class RoutineScheduler {
  public:
    static RoutineScheduler& Get() {
        static RoutineScheduler scheduler;
        return scheduler;
    }

    /// Runs `handle` at once up to its first wait.
    Coroutine Start(Component& owner, Routine::Handle handle);
    /// Runs a child routine for `parent`; true when the child is still running (the parent waits).
    bool StartChild(RoutineState& parent, Routine::Handle child);
    void Stop(const Coroutine& routine);
    void StopAllOf(Component& owner);

    /// Called by awaiters when their routine suspends.
    void Suspend(RoutineState& state, RoutineState::Wait wait, double until = 0.0) {
        Waiting& w = WaitOf(state);
        w.wait = wait;
        if (wait == RoutineState::Wait::EndOfFrame) endOfFrameWaits_ = true;
        w.until = until;
        w.frame = Time::frameCount();
        w.suspendedInEndPass = inEndPass_;
    }
    /// The same for a wait until `condition` holds.
    void SuspendUntil(RoutineState& state, std::function<bool()> condition);

    /// Frame point after the updates: next-frame, seconds and condition waits.
    void ResumeFramePass();
    /// Frame point after rendering.
    void ResumeEndOfFramePass();
    /// Ends every routine (shutdown, tests).
    void Clear();
    std::size_t runningCount() const;

  private:
    void Resume(RoutineState& state);
    void Finish(RoutineState& state);
    void Cancel(RoutineState& state);
    void DestroyFrame(RoutineState& state);
    void Compact();

    // What a pass tests of each routine, kept apart from the rest in one array, in start order: a pass walks
    // every routine, and most of them only wait.
    struct Waiting {
        RoutineState::Wait wait = RoutineState::Wait::None;
        bool suspendedInEndPass = false;
        std::uint64_t frame = 0;  // frame in which it suspended
        double until = 0.0;
    };
    Waiting& WaitOf(const RoutineState& state) { return waits_[state.slot]; }
    void Add(std::shared_ptr<RoutineState> state);

    std::vector<std::shared_ptr<RoutineState>> states_;
    std::vector<Waiting> waits_;  // beside states_, index for index
    std::size_t dead_ = 0;
    int depth_ = 0;
    bool inEndPass_ = false;
    bool endOfFrameWaits_ = false;  // a routine suspended until the end of a frame since the last such pass
};

inline void WaitForSeconds::await_suspend(Routine::Handle h) const {
    RoutineScheduler::Get().Suspend(*h.promise().state, RoutineState::Wait::Seconds, Time::time() + seconds);
}

inline void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    RoutineScheduler::Get().Suspend(*h.promise().state, RoutineState::Wait::RealSeconds,
                                    Time::realtimeSinceStartup() + seconds);
}

inline void NextFrame::await_suspend(Routine::Handle h) const {
    RoutineScheduler::Get().Suspend(*h.promise().state, RoutineState::Wait::NextFrame);
}

inline void WaitForEndOfFrame::await_suspend(Routine::Handle h) const {
    RoutineScheduler::Get().Suspend(*h.promise().state, RoutineState::Wait::EndOfFrame);
}

}  // namespace engine
