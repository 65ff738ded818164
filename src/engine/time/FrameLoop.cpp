/*
 * Turns one span of real seconds into a whole frame: the clock in Time moves first, then the
 * systems and World are called at set points after it. Scaled time collects in accumulator_ and is
 * paid out in steps of kFixedStep, so a frame may take no step or several, and the rest carries
 * over to the next frame. The state is static, so the program has one loop and one clock.
 */
#include "engine/time/FrameLoop.h"

#include <algorithm>

#include "engine/object/World.h"
#include "engine/time/RoutineScheduler.h"
#include "engine/time/Time.h"

namespace engine {

void FrameLoop::AddSystem(FrameSystem* system) {
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void FrameLoop::RemoveSystem(FrameSystem* system) {
    std::erase(systems_, system);
}

namespace {
double ScaledDelta(double unscaledSeconds) {
    if (Time::held()) return 0.0;
    // The cap comes before the scale: a 1 s frame at scale 2 advances game time by 1/3 * 2, about
    // 0.67 s, which is more than kMaxDelta.
    return std::min(unscaledSeconds, static_cast<double>(Time::kMaxDelta)) * Time::timeScale();
}
}  // namespace

bool FrameLoop::FixedStepDue(double unscaledSeconds) {
    return accumulator_ + ScaledDelta(unscaledSeconds) >= Time::kFixedStep - 1e-9;
}

// The systems are walked by index: one added while they are ticked (a service posting its first answer from
// a contact callback) joins the walk instead of invalidating it.
void FrameLoop::RunFrame(double unscaledSeconds) {
    World& world = World::Get();
    RoutineScheduler& routines = RoutineScheduler::Get();

    Time::frameCount_++;
    frameSeconds_ = unscaledSeconds;
    Time::unscaledDeltaTime_ = static_cast<float>(unscaledSeconds);
    Time::realtime_ += unscaledSeconds;
    const double scaled = ScaledDelta(unscaledSeconds);
    Time::deltaTime_ = static_cast<float>(scaled);
    Time::time_ += scaled;
    // Has to precede the addition to accumulator_ below: FixedStepDue adds the frame's delta
    // itself and would otherwise count it twice.
    frameTakesFixedStep_ = FixedStepDue(unscaledSeconds);

    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeginFrame();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->PollInput();
    world.RunStarts();

    // Steps follow accumulated game time; the epsilon keeps 0.02 from slipping on float sums.
    accumulator_ += scaled;
    // From an empty accumulator, a 0.05 s frame at scale 1 runs two steps and leaves about 0.01 s.
    while (accumulator_ >= Time::kFixedStep - 1e-9) {
        accumulator_ -= Time::kFixedStep;
        Time::fixedTime_ += Time::kFixedStep;
        Time::inFixedStep_ = true;
        world.RunFixedUpdate();
        for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->PhysicsStep(Time::kFixedStep);
        Time::inFixedStep_ = false;
        world.RunStarts();
    }

    world.RunUpdate();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->AfterUpdate();
    routines.ResumeFramePass();
    world.RunLateUpdate();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render();
    routines.ResumeEndOfFramePass();
    world.RunDueDestroys(Time::time());
    world.EndFrame();
}

void FrameLoop::ResetClock() {
    Time::deltaTime_ = Time::unscaledDeltaTime_ = 0.0f;
    Time::timeScale_ = 1.0f;
    Time::time_ = Time::fixedTime_ = Time::realtime_ = 0.0;
    Time::frameCount_ = 0;
    frameSeconds_ = 0.0;
    Time::inFixedStep_ = false;
    Time::held_ = false;
    accumulator_ = 0.0;
}

}  // namespace engine
