#pragma once
#include "engine/object/Component.h"
#include "engine/object/Math.h"

// Tiny looping motions for decorations. They run on game time only (they stand still while the game is
// paused) and keep their own phase, so headless runs stay the same from run to run.
namespace content {

/// Turns its object about a local axis at a steady rate.
class Spin : public engine::Component {
  public:
    engine::Vec3 axis{0, 1, 0};
    float degreesPerSecond = 90.0f;

  protected:
    void Update() override;
};

/// Sways its object to and fro along `amplitude` around where it was when first shown.
class Bob : public engine::Component {
  public:
    engine::Vec3 amplitude{0, 0.05f, 0};
    float period = 1.0f;
    float phase = 0.0f;  ///< In cycles, to keep neighbours out of step.

  protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

  private:
    engine::Vec3 rest_{0.0f};
    float time_ = 0.0f;
};

/// Grows and shrinks its object's scale around its first scale, like a heartbeat or a flame.
class Pulse : public engine::Component {
  public:
    float amount = 0.08f;  ///< Share of the scale added at the peak.
    float period = 0.8f;
    float phase = 0.0f;
    /// A flame flickers: two unrelated beats stretch it up and squeeze it sideways.
    bool flicker = false;

  protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

  private:
    engine::Vec3 rest_{1.0f};
    float time_ = 0.0f;
};

}  // namespace content
