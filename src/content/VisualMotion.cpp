/*
 * Moves decorations a little every frame by game time. `Bob` and `Pulse` remember their pose in
 * `Awake` and compute each frame from it, so errors don't add up, and restore it when disabled.
 * `Spin` keeps no rest pose and turns on from the current rotation.
 */
#include "content/VisualMotion.h"

#include <cmath>
#include <numbers>

#include "content/ModelKit.h"
#include "engine/object/Transform.h"
#include "engine/time/Time.h"

namespace content {

using engine::Time;
using engine::Vec3;

namespace {
// A period of zero or less counts as 1, avoiding a division by zero.
float Wave(float time, float period, float phase) {
    return std::sin(kTau * (time / (period > 0 ? period : 1.0f) + phase));
}
}  // namespace

void Spin::Update() {
    const float length = glm::length(axis);
    if (length <= 0) return;
    const float angle = glm::radians(degreesPerSecond * Time::deltaTime());
    transform().SetLocalRotation(transform().localRotation() * glm::angleAxis(angle, axis / length));
}

void Bob::Awake() {
    rest_ = transform().localPosition();
}

void Bob::Update() {
    time_ += Time::deltaTime();
    transform().SetLocalPosition(rest_ + amplitude * Wave(time_, period, phase));
}

void Bob::OnDisable() {
    transform().SetLocalPosition(rest_);
}

void Pulse::Awake() {
    rest_ = transform().localScale();
}

void Pulse::Update() {
    time_ += Time::deltaTime();
    if (!flicker) {
        transform().SetLocalScale(rest_ * (1.0f + amount * Wave(time_, period, phase)));
        return;
    }
    // The weights sum to 1, so height stays within `amount` of rest: 0.92 to 1.08 at 0.08.
    const float up = 0.6f * Wave(time_, period, phase) + 0.4f * Wave(time_, period * 0.37f, phase * 1.7f);
    const float side = Wave(time_, period * 0.61f, phase + 0.25f);
    transform().SetLocalScale(
        rest_ * Vec3{1.0f + 0.4f * amount * side, 1.0f + amount * up, 1.0f + 0.4f * amount * side});
}

void Pulse::OnDisable() {
    transform().SetLocalScale(rest_);
}

}  // namespace content
