/*
 * Builds the state machine's data by appending to lists and returning references, so that calls
 * can be chained. Names are stored as given and not checked here; an Animator matches them when it
 * links the controller. Nothing in these methods runs the machine.
 */
#include "engine/anim/AnimatorController.h"

namespace engine {

AnimatorTransition& AnimatorTransition::If(std::string parameter) {
    conditions.push_back({AnimatorCondition::Mode::If, std::move(parameter), 0.0f});
    return *this;
}

AnimatorTransition& AnimatorTransition::IfNot(std::string parameter) {
    conditions.push_back({AnimatorCondition::Mode::IfNot, std::move(parameter), 0.0f});
    return *this;
}

// The threshold itself does not pass, since Animator compares strictly.
AnimatorTransition& AnimatorTransition::Greater(std::string parameter, float threshold) {
    conditions.push_back({AnimatorCondition::Mode::Greater, std::move(parameter), threshold});
    return *this;
}

AnimatorTransition& AnimatorTransition::Less(std::string parameter, float threshold) {
    conditions.push_back({AnimatorCondition::Mode::Less, std::move(parameter), threshold});
    return *this;
}

// Counted in plays, not seconds: 1.5 on a clip of 2 seconds is reached after 3 seconds at speed 1.
AnimatorTransition& AnimatorTransition::ExitTime(float plays) {
    hasExitTime = true;
    exitTime = plays;
    return *this;
}

AnimatorTransition& AnimatorTransition::ToSelf(bool allowed) {
    canTransitionToSelf = allowed;
    return *this;
}

AnimatorController& AnimatorController::AddBool(std::string name, bool value) {
    // Bools share the float storage of the other types, as 1 or 0.
    parameters_.push_back({std::move(name), AnimatorParameterType::Bool, value ? 1.0f : 0.0f});
    return *this;
}

AnimatorController& AnimatorController::AddFloat(std::string name, float value) {
    parameters_.push_back({std::move(name), AnimatorParameterType::Float, value});
    return *this;
}

AnimatorController& AnimatorController::AddTrigger(std::string name) {
    parameters_.push_back({std::move(name), AnimatorParameterType::Trigger, 0.0f});
    return *this;
}

// The reference stays valid as more states are added, so the caller can still set speedParameter
// through it.
AnimatorState& AnimatorController::AddState(std::string name, std::shared_ptr<const AnimationClip> clip,
                                            float speed) {
    states_.push_back({std::move(name), std::move(clip), speed, {}});
    return states_.back();
}

AnimatorTransition& AnimatorController::AddTransition(std::string from, std::string to) {
    // Starts with no conditions and no exit time, and in that form Animator never fires it.
    transitions_.push_back({});
    transitions_.back().from = std::move(from);
    transitions_.back().to = std::move(to);
    return transitions_.back();
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string to) {
    // The empty source name is what marks a transition from any state.
    return AddTransition({}, std::move(to));
}

// With duplicate names the first state added wins.
int AnimatorController::FindState(const std::string& name) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
