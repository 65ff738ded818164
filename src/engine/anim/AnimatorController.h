#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

/// Kinds of animator parameters. A trigger stays set until a transition that tests it fires, which resets it.
enum class AnimatorParameterType { Bool, Float, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type;
    float defaultValue = 0.0f;  // bools and triggers: non-zero is set
};

/// One test of a transition.
struct AnimatorCondition {
    enum class Mode { If, IfNot, Greater, Less };
    Mode mode;
    std::string parameter;
    float threshold = 0.0f;
};

/// A change of state that fires when all its conditions hold (and, with an exit time, once the state has
/// played that far). Built by chaining: AddTransition("Idle", "Walk").If("move").
struct AnimatorTransition {
    std::string from;  ///< Empty: from any state.
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;  ///< In plays of the source state's clip (1: at its end).
    /// Whether a transition from any state may restart the state it leads to.
    bool canTransitionToSelf = false;

    /// A bool that is true, or a trigger that is set.
    AnimatorTransition& If(std::string parameter);
    AnimatorTransition& IfNot(std::string parameter);
    AnimatorTransition& Greater(std::string parameter, float threshold);
    AnimatorTransition& Less(std::string parameter, float threshold);
    AnimatorTransition& ExitTime(float plays = 1.0f);
    AnimatorTransition& ToSelf(bool allowed = true);
};

/// A state: the clip it plays and how fast.
struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  ///< May be empty: the state holds the rest pose.
    float speed = 1.0f;
    std::string speedParameter;  ///< A float parameter that multiplies the speed; empty for none.
};

/// A state machine definition shared by the Animators that play it; built in content code.
/// The first state added is where an Animator starts.
class AnimatorController {
  public:
    /// Parameters with their starting values; chainable.
    AnimatorController& AddBool(std::string name, bool value = false);
    AnimatorController& AddFloat(std::string name, float value = 0.0f);
    AnimatorController& AddTrigger(std::string name);
    /// A state playing `clip` (empty: the rest pose) at `speed`.
    AnimatorState& AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed = 1.0f);
    /// From `from` to `to`; chain conditions onto the result.
    AnimatorTransition& AddTransition(std::string from, std::string to);
    /// From whichever state is playing (checked before the state's own transitions).
    AnimatorTransition& AddAnyStateTransition(std::string to);

    /// The definition as built, for the Animators that play it.
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::deque<AnimatorState>& states() const { return states_; }
    const std::deque<AnimatorTransition>& transitions() const { return transitions_; }
    /// Index of a state by name, or -1.
    int FindState(const std::string& name) const;

  private:
    std::vector<AnimatorParameter> parameters_;
    std::deque<AnimatorState> states_;  // deques keep the references handed out valid
    std::deque<AnimatorTransition> transitions_;
};

}  // namespace engine
