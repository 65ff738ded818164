/*
 * Runs a small state machine over the controller's data and turns the current state's clip into
 * child poses and root motion. SetController copies the parameters and resolves names to indices,
 * so Advance seldom compares strings. Advance then checks the links, fires at most one transition,
 * moves the time on, poses the children and last moves the root. Poses are set from a stored rest
 * pose, so offsets do not add up over frames, whereas root motion is added to the object's
 * transform as the difference between two totals.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimSystem.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

namespace engine {

namespace {

const char* TypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    // Reached only by a value outside the enum.
    return "?";
}

// Root move or turn after `plays` plays: whole plays of a looping clip add up.
template <class T, class At>
T RootAfter(const AnimationClip& clip, float plays, T whole, At at) {
    // A clip that plays once stays at its end total, so later frames differ by zero and the root
    // stops.
    if (!clip.loop) return at(std::min(plays, 1.0f));
    // With 2.25 plays and a whole of 4 this gives 8 plus at(0.25). Since totals are subtracted, a
    // frame from 0.9 to 1.1 plays crosses the loop's seam without a jump back.
    const float full = std::floor(plays);
    return whole * full + at(plays - full);
}

}  // namespace

// The old children go back to rest before bones_ is cleared, because bones_ holds the only record
// of their rest pose. Parameters are copied into names_ and values_, which share indices;
// parameters added to the controller later are not picked up until this is called again.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    RestoreRest();
    bones_.clear();
    controller_ = std::move(controller);
    names_.clear();
    values_.clear();
    state_ = -1;
    normalizedTime_ = 0.0f;
    // state_ stays -1 here, which makes Advance return at once and currentStateName give an empty
    // string.
    if (!controller_) return;
    for (const AnimatorParameter& p : controller_->parameters()) {
        names_.push_back(p.name);
        values_.push_back({p.type, p.defaultValue});
    }
    LinkController();
    if (!controller_->states().empty()) Enter(0);
}

// Unlike Find, this neither checks the type nor logs; Holds treats the -1 as a condition that
// fails.
int Animator::IndexOf(const std::string& name) const {
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return static_cast<int>(i);
    return -1;
}

// Rebuilds every link, which also forgets looked-up targets and each state's bone indices. bones_
// is kept, so children already posed do not lose their rest pose.
void Animator::LinkController() {
    anyState_.clear();
    states_.clear();
    linkedTransitions_ = 0;
    if (!controller_) return;
    const AnimatorController& ctrl = *controller_;
    auto link = [this](const AnimatorTransition& t) {
        // Points into the controller's deque, where adding more transitions at the end does not
        // move existing ones.
        Link l{&t, {}};
        for (const AnimatorCondition& c : t.conditions) l.parameters.push_back(IndexOf(c.parameter));
        return l;
    };
    states_.resize(ctrl.states().size());
    for (const AnimatorTransition& t : ctrl.transitions()) {
        if (t.from.empty()) anyState_.push_back(link(t));
        for (std::size_t s = 0; s < states_.size(); ++s)
            if (!t.from.empty() && t.from == ctrl.states()[s].name) states_[s].outgoing.push_back(link(t));
    }
    for (std::size_t s = 0; s < states_.size(); ++s) {
        const std::string& speed = ctrl.states()[s].speedParameter;
        // A name that matches no parameter adds no index, which leaves the state's speed unscaled.
        if (speed.empty()) continue;
        for (std::size_t i = 0; i < names_.size(); ++i)
            if (names_[i] == speed) states_[s].speedParameters.push_back(static_cast<int>(i));
    }
    linkedTransitions_ = ctrl.transitions().size();
}

// A controller may still be built on after an Animator took it. Only the links this frame tests are checked.
bool Animator::LinkedToController() const {
    const AnimatorController& ctrl = *controller_;
    // The counts are compared first because states_ is indexed by state_ below.
    if (ctrl.transitions().size() != linkedTransitions_ || ctrl.states().size() != states_.size())
        return false;
    // Holds reads one parameter index per condition, so a condition chained on after linking would
    // make it read past the end.
    auto same = [](const Link& l) { return l.parameters.size() == l.transition->conditions.size(); };
    return std::all_of(anyState_.begin(), anyState_.end(), same) &&
           std::all_of(states_[state_].outgoing.begin(), states_[state_].outgoing.end(), same);
}

Animator::Value* Animator::Find(std::string_view name, AnimatorParameterType type) {
    return const_cast<Value*>(static_cast<const Animator*>(this)->Find(name, type));
}

// The first parameter of that name decides: with another type the search ends in null. The pointer
// leads into values_ and is good only until SetController refills it.
const Animator::Value* Animator::Find(std::string_view name, AnimatorParameterType type) const {
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (names_[i] != name) continue;
        if (values_[i].type == type) return &values_[i];
        // Keyed by name alone, so a name gives one message however it is misused afterwards.
        if (warned_.insert(std::string(name)).second)
            Log::Error("Animator on '{}': parameter '{}' is a {}, not a {}", gameObject().name(), name,
                       TypeName(values_[i].type), TypeName(type));
        return nullptr;
    }
    if (warned_.insert(std::string(name)).second)
        Log::Error("Animator on '{}': no parameter '{}'", gameObject().name(), name);
    return nullptr;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Value* v = Find(name, AnimatorParameterType::Bool)) v->value = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(std::string_view name) const {
    const Value* v = Find(name, AnimatorParameterType::Bool);
    return v && v->value != 0.0f;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Value* v = Find(name, AnimatorParameterType::Float)) v->value = value;
}

float Animator::GetFloat(std::string_view name) const {
    const Value* v = Find(name, AnimatorParameterType::Float);
    return v ? v->value : 0.0f;
}

// Setting a trigger that is already set changes nothing, so two calls before a transition count as
// one.
void Animator::SetTrigger(std::string_view name) {
    if (Value* v = Find(name, AnimatorParameterType::Trigger)) v->value = 1.0f;
}

void Animator::ResetTrigger(std::string_view name) {
    if (Value* v = Find(name, AnimatorParameterType::Trigger)) v->value = 0.0f;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const Value* v = Find(name, AnimatorParameterType::Trigger);
    return v && v->value != 0.0f;
}

const std::string& Animator::currentStateName() const {
    // Gives the returned reference something lasting to refer to when no state is playing.
    static const std::string none;
    return controller_ && state_ >= 0 ? controller_->states()[state_].name : none;
}

// Tests without changing anything; Advance resets the triggers once the transition really fires.
bool Animator::Holds(const Link& link) const {
    const AnimatorTransition& t = *link.transition;
    if (t.conditions.empty() && !t.hasExitTime) return false;  // would fire every frame
    // normalizedTime_ is still the value from the end of the last frame, as Advance tests
    // transitions before adding dt.
    if (t.hasExitTime && normalizedTime_ < t.exitTime) return false;
    for (std::size_t k = 0; k < t.conditions.size(); ++k) {
        const AnimatorCondition& c = t.conditions[k];
        // A missing parameter fails every mode, IfNot included.
        if (link.parameters[k] < 0) return false;
        const Value* v = &values_[link.parameters[k]];
        switch (c.mode) {
            case AnimatorCondition::Mode::If:
                if (v->value == 0.0f) return false;
                break;
            case AnimatorCondition::Mode::IfNot:
                if (v->value != 0.0f) return false;
                break;
            case AnimatorCondition::Mode::Greater:
                // Strictly greater, and the negated form also makes a NaN value fail.
                if (!(v->value > c.threshold)) return false;
                break;
            case AnimatorCondition::Mode::Less:
                if (!(v->value < c.threshold)) return false;
                break;
        }
    }
    return true;
}

// The next clip may not drive the same children, so without the reset those left out would freeze
// in their last pose. Entering the playing state again restarts it.
void Animator::Enter(int state) {
    RestoreRest();
    state_ = state;
    normalizedTime_ = 0.0f;
}

// The rest pose is read on the first request for a path, before Pose has moved that child; later
// requests reuse the entry. A missing child gets an entry too, with a null transform. The result
// is an index because push_back may move the bones.
int Animator::BoneAt(const std::string& path) {
    for (std::size_t i = 0; i < bones_.size(); ++i)
        if (bones_[i].path == path) return static_cast<int>(i);
    Transform* t = transform().Find(path);
    bones_.push_back({path, Ref<Transform>(t), t ? t->localPosition() : Vec3(0.0f),
                      t ? t->localRotation() : Quat(1, 0, 0, 0)});
    return static_cast<int>(bones_.size() - 1);
}

void Animator::RestoreRest() {
    for (Bone& b : bones_)
        if (Transform* t = b.transform.Get()) {
            t->SetLocalPosition(b.restPosition);
            t->SetLocalRotation(b.restRotation);
        }
}

// At 2.25 plays a looping clip is at phase 0.25, while one that plays once is held at 1.
float Animator::Phase(const AnimationClip& clip, float plays) {
    return clip.loop ? plays - std::floor(plays) : std::min(plays, 1.0f);
}

void Animator::Pose(const AnimationClip& clip, float phase, StateLinks& links) {
    // Bones are looked up again only when the state's clip or its number of channels has changed.
    if (links.posed != &clip || links.bones.size() != clip.channels.size()) {
        links.posed = &clip;
        links.bones.clear();
        for (const AnimationClip::Channel& ch : clip.channels) links.bones.push_back(BoneAt(ch.path));
    }
    for (std::size_t i = 0; i < clip.channels.size(); ++i) {
        const AnimationClip::Channel& ch = clip.channels[i];
        Bone* b = &bones_[links.bones[i]];
        if (!b->transform) continue;
        // Each channel starts from rest, so if two drive the same property of one child, the later
        // one wins.
        const Vec3 offset = ch.curve(phase);
        if (ch.property == AnimationClip::Property::Position)
            b->transform->SetLocalPosition(b->restPosition + offset);
        else
            b->transform->SetLocalRotation(b->restRotation * EulerToQuat(offset));
    }
}

void Animator::Advance(float dt) {
    // At time scale 0 the machine stands still: no transition fires and no trigger is used up.
    if (!controller_ || state_ < 0 || dt <= 0.0f) return;
    const AnimatorController& ctrl = *controller_;
    if (!LinkedToController()) LinkController();
    // Transitions from any state come first, then the playing state's own, in the order they were added.
    const AnimatorTransition* fired = nullptr;
    for (int pass = 0; pass < 2 && !fired; ++pass)
        for (Link& link : pass == 0 ? anyState_ : states_[state_].outgoing) {
            // Most transitions do not hold: their target is looked up only when one does.
            if (!Holds(link)) continue;
            const AnimatorTransition& t = *link.transition;
            // The result is cached even when it is -1, until the next LinkController.
            if (link.target == -2) link.target = ctrl.FindState(t.to);
            const int target = link.target;
            // A transition skipped here uses up no trigger, and the search goes on. The self test
            // applies only to the any-state pass; a state's own transition back to itself is
            // allowed.
            if (target < 0 || (pass == 0 && target == state_ && !t.canTransitionToSelf)) continue;
            fired = &t;
            // Every trigger named in a condition is reset, whatever the condition's mode.
            for (const AnimatorCondition& c : t.conditions)
                for (std::size_t i = 0; i < names_.size(); ++i)
                    if (names_[i] == c.parameter && values_[i].type == AnimatorParameterType::Trigger)
                        values_[i].value = 0.0f;
            Enter(target);
            break;
        }

    // Read after the transition, so a newly entered state already gets this frame's dt.
    const AnimatorState& st = ctrl.states()[state_];
    StateLinks& links = states_[state_];
    float rate = speed * st.speed;
    for (int i : links.speedParameters) rate *= values_[i].value;
    // Without a clip the length counts as 1 second, so time still runs and exit times can be
    // reached.
    const float length = st.clip ? st.clip->length : 1.0f;
    // This is 0 just after Enter, so root motion starts at the new clip's beginning.
    const float before = normalizedTime_;
    // For example, dt 0.1 at rate 2 on a clip of 0.8 seconds adds 0.25 plays.
    normalizedTime_ += dt * rate / length;
    if (!st.clip) return;
    const AnimationClip& clip = *st.clip;
    Pose(clip, Phase(clip, normalizedTime_), links);
    if (!applyRootMotion) return;
    auto move = [&](float p) { return clip.RootMoveAt(p); };
    auto turn = [&](float p) { return clip.RootTurnAt(p); };
    const Vec3 step = RootAfter(clip, normalizedTime_, clip.rootMotion, move) -
                      RootAfter(clip, before, clip.rootMotion, move);
    const float yaw = RootAfter(clip, normalizedTime_, clip.rootTurnDegrees, turn) -
                      RootAfter(clip, before, clip.rootTurnDegrees, turn);
    Transform& t = transform();
    // The step is turned from the object's own axes into the world with the rotation from before
    // this frame's yaw.
    if (step != Vec3(0.0f)) t.SetPosition(t.position() + t.rotation() * step);
    if (yaw != 0.0f) t.SetRotation(t.rotation() * glm::angleAxis(glm::radians(yaw), kUp));
}

void Animator::OnEnable() {
    AnimSystem::Get().Add(*this);
}

// Leaves state_, the time and the children's pose as they are, so enabling again does not restart
// the controller.
void Animator::OnDisable() {
    AnimSystem::Get().Remove(*this);
}

}  // namespace engine
