#pragma once
#include "engine/object/Component.h"
#include "engine/object/Math.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"

namespace game {

/// How a throw looks: the item's model flies a flatter arc than its body, drawn lower by `flatten` times
/// the body's height above the straight line from the throw to its target. From the player's camera the
/// real arc crosses in front of the face early in the flight, while the food is still big; the drawn one
/// rises into the face from below. The body, its contacts, end point and flight time are untouched: the
/// two meet at the target, and after the first contact the model slides back onto the body.
class FlightView : public engine::Component {
  public:
    engine::Ref<engine::Transform> model;  // scene-set: the item's visible parts, centred on the body
    float flatten = 0.75f;                 // scene-set

    /// Draws the flight from `from` to `to` (world points) from now on.
    void Fly(engine::Vec3 from, engine::Vec3 to);
    /// How far below its body the model is drawn this frame.
    float lowering() const { return lowering_; }

  protected:
    /// After the physics steps, the updates and the routines: where the body ends the frame.
    void LateUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

  private:
    engine::Vec3 from_{0.0f}, to_{0.0f};
    bool flying_ = false;
    float lowering_ = 0.0f;
};

}  // namespace game
