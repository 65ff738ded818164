#pragma once
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/object/Component.h"
#include "engine/object/Math.h"
#include "engine/object/Ref.h"

namespace engine {

class Transform;

/// Plays an AnimatorController on its object, once per frame after every Update (and the agents' moves),
/// in game time. Each frame at most one transition fires, then the state's clip advances and poses the
/// children. While applyRootMotion is on, the clip's root motion moves and turns the object; while it is
/// off, root motion is dropped.
class Animator : public Component {
  public:
    bool applyRootMotion = false;
    float speed = 1.0f;  ///< Multiplies every state's speed.

    /// Starts the controller's first state from the rest pose; parameters take their defaults.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const { return controller_; }

    /// Unknown names and names of another type are logged once each and ignored.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    /// Sets the trigger until a transition that tests it fires.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    /// The playing state's name; empty without a controller.
    const std::string& currentStateName() const;
    bool IsInState(std::string_view name) const { return currentStateName() == name; }
    /// Plays of the current state's clip so far (1.5: one play and a half).
    float normalizedTime() const { return normalizedTime_; }

    /// Advances by `dt` game seconds (the frame loop does this).
    void Advance(float dt);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Value {
        AnimatorParameterType type;
        float value;
    };
    struct Bone {
        std::string path;
        Ref<Transform> transform;
        Vec3 restPosition;
        Quat restRotation;
    };
    // A transition with its conditions' parameters found by index, and its target once looked up.
    struct Link {
        const AnimatorTransition* transition;
        std::vector<int> parameters;  // per condition; -1 when there is no such parameter
        int target = -2;              // -2: not looked up yet
    };
    // What a state needs each frame, found once by name.
    struct StateLinks {
        std::vector<Link> outgoing;
        std::vector<int> speedParameters;
        const AnimationClip* posed = nullptr;  // the clip `bones` was found for
        std::vector<int> bones;                // per channel of `posed`; -1 when the child is missing
    };
    Value* Find(std::string_view name, AnimatorParameterType type);
    const Value* Find(std::string_view name, AnimatorParameterType type) const;
    int IndexOf(const std::string& name) const;
    void LinkController();
    bool LinkedToController() const;
    bool Holds(const Link& link) const;
    void Enter(int state);
    void Pose(const AnimationClip& clip, float phase, StateLinks& links);
    void RestoreRest();
    int BoneAt(const std::string& path);
    static float Phase(const AnimationClip& clip, float plays);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<std::string> names_;
    std::vector<Value> values_;
    std::vector<Bone> bones_;
    std::vector<Link> anyState_;
    std::vector<StateLinks> states_;
    std::size_t linkedTransitions_ = 0;
    int state_ = -1;
    float normalizedTime_ = 0.0f;
    mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace engine
