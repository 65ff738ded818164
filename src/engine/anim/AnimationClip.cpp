/*
 * Builds animation clips in code: each factory gets a clip from Make, then adds channels that pair
 * a rig path with a curve. A curve takes the phase of the play, 0 at its start and 1 at its end,
 * and returns Euler angles or a position. Root motion stays apart from the channels: Turn and Step
 * store only a total, and RootTurnAt and RootMoveAt give the share of it reached at a phase.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Eases from 0 to 1 with no slope at either end. The clamp lets callers pass values outside that
// range, which Eat and Alert rely on to hold a pose.
float Smooth(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

std::shared_ptr<AnimationClip> Make(std::string name, float length, bool loop) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    clip->length = std::max(length, 1e-3f);
    clip->loop = loop;
    return clip;
}

void Rotate(AnimationClip& c, const std::string& path, std::function<Vec3(float)> curve) {
    // A rig that leaves this part's path empty gets no channel for it.
    if (path.empty()) return;
    c.channels.push_back({path, AnimationClip::Property::EulerAngles, std::move(curve)});
}

void Move(AnimationClip& c, const std::string& path, std::function<Vec3(float)> curve) {
    if (path.empty()) return;
    c.channels.push_back({path, AnimationClip::Property::Position, std::move(curve)});
}

// Legs swing against each other, arms against the legs; `cycles` swings per play.
void Swing(AnimationClip& c, const Rig& rig, float degrees, float cycles) {
    // The sign also scales: with 25 degrees the left leg peaks at 25 while the left arm peaks at
    // -15.
    auto at = [degrees, cycles](float sign) {
        return [=](float p) { return Vec3(sign * degrees * std::sin(kTau * cycles * p), 0, 0); };
    };
    Rotate(c, rig.leftLeg, at(1));
    Rotate(c, rig.rightLeg, at(-1));
    Rotate(c, rig.leftArm, at(-0.6f));
    Rotate(c, rig.rightArm, at(0.6f));
}

}  // namespace

Vec3 AnimationClip::RootMoveAt(float phase) const {
    // Without its own progress curve the clip eases: half the total at phase 0.5, about 0.16 of it
    // at 0.25.
    return rootMotion * (rootProgress ? rootProgress(phase) : Smooth(phase));
}

float AnimationClip::RootTurnAt(float phase) const {
    return rootTurnDegrees * (rootProgress ? rootProgress(phase) : Smooth(phase));
}

std::shared_ptr<AnimationClip> AnimationClip::Idle(const Rig& rig, float length) {
    auto c = Make("Idle", length, true);
    Move(*c, rig.body, [](float p) { return Vec3(0, 0.01f * std::sin(kTau * p), 0); });
    return c;
}

std::shared_ptr<AnimationClip> AnimationClip::Walk(const Rig& rig, float length, float swingDegrees) {
    auto c = Make("Walk", length, true);
    Swing(*c, rig, swingDegrees, 1.0f);
    // The absolute value lifts the body twice per cycle, once for each leg's swing.
    Move(*c, rig.body, [](float p) { return Vec3(0, 0.04f * std::abs(std::sin(kTau * p)), 0); });
    return c;
}

std::shared_ptr<AnimationClip> AnimationClip::Turn(const Rig& rig, float length, float rootDegrees) {
    auto c = Make("Turn", length, true);
    const float lean = rootDegrees < 0 ? 8.0f : -8.0f;
    Rotate(*c, rig.body, [lean](float p) { return Vec3(0, 0, lean * std::sin(kTau * 0.5f * p)); });
    Swing(*c, rig, 12.0f, 2.0f);
    c->rootTurnDegrees = rootDegrees;
    return c;
}

std::shared_ptr<AnimationClip> AnimationClip::Eat(const Rig& rig, float length) {
    auto c = Make("Eat", length, true);
    Rotate(*c, rig.head, [](float p) {
        // Rises over the first quarter, holds at 1, and falls over the last quarter, so the head
        // is level where the loop restarts.
        const float dip = Smooth(p * 4.0f) * Smooth((1.0f - p) * 4.0f);
        return Vec3(35.0f * dip + 6.0f * std::sin(kTau * 3.0f * p) * dip, 0, 0);
    });
    Rotate(*c, rig.body, [](float p) { return Vec3(10.0f * std::sin(kTau * 0.5f * p), 0, 0); });
    return c;
}

std::shared_ptr<AnimationClip> AnimationClip::Jump(const Rig& rig, float length, float height) {
    auto c = Make("Jump", length, false);
    // Crouch for the first fifth, fly on a parabola, land at the end.
    Move(*c, rig.body, [height](float p) {
        // Sinks to a tenth of the height at phase 0.1 and is back at 0 by 0.2, where the parabola
        // takes over.
        if (p < 0.2f) return Vec3(0, -0.1f * height * std::sin(kTau * 0.5f * p / 0.2f), 0);
        const float f = (p - 0.2f) / 0.8f;
        // Peaks at exactly the height when f is 0.5, which is phase 0.6.
        return Vec3(0, 4.0f * height * f * (1.0f - f), 0);
    });
    auto tuck = [](float sign) {
        return [sign](float p) { return Vec3(sign * 40.0f * std::sin(kTau * 0.5f * p), 0, 0); };
    };
    Rotate(*c, rig.leftLeg, tuck(-1));
    Rotate(*c, rig.rightLeg, tuck(-1));
    Rotate(*c, rig.leftArm, tuck(1));
    Rotate(*c, rig.rightArm, tuck(1));
    return c;
}

std::shared_ptr<AnimationClip> AnimationClip::Step(Vec3 displacement, const Rig& rig, float length) {
    auto c = Make("Step", length, false);
    c->rootMotion = displacement;
    Swing(*c, rig, 25.0f, 0.5f);
    Move(*c, rig.body, [](float p) { return Vec3(0, 0.05f * std::sin(kTau * 0.5f * p), 0); });
    // Lean a little the way the step goes.
    const Vec3 lean = glm::length(displacement) > 0 ? glm::normalize(displacement) * 8.0f : Vec3(0.0f);
    Rotate(*c, rig.body, [lean](float p) {
        const float s = std::sin(kTau * 0.5f * p);
        // Moving along z tips the body about x, and moving along x tips it about z; a step towards
        // +x peaks at -8 degrees.
        return Vec3(lean.z * s, 0, -lean.x * s);
    });
    return c;
}

std::shared_ptr<AnimationClip> AnimationClip::Alert(const Rig& rig, float length) {
    auto c = Make("Alert", length, false);
    // The pose is reached at phase 0.3 and held to the end.
    auto in = [](Vec3 pose) { return [pose](float p) { return pose * Smooth(p / 0.3f); }; };
    Rotate(*c, rig.body, in({-10, 0, 0}));
    Rotate(*c, rig.head, in({-15, 0, 0}));
    Rotate(*c, rig.leftArm, in({-150, 0, 10}));
    Rotate(*c, rig.rightArm, in({-150, 0, -10}));
    return c;
}

}  // namespace engine
