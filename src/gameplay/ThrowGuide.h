#pragma once
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Math.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"

namespace game {

class ThrowMechanism;

/// What the player sees of a swipe before, or instead of, a throw. A hint arrow over the launch zone until
/// the first throw since start-up; while a finger that landed in the zone is down, a marker on the spot that
/// the swipe would throw to if it lifted now (the throw mechanism's own reading, nothing changed); and when
/// a swipe starts outside the zone, rises too little to throw, or comes before the next food is ready (the
/// lock after a throw), the waiting food wiggles: no swipe goes unanswered.
class ThrowGuide : public engine::Component {
  public:
    engine::Ref<ThrowMechanism> mechanism;      // scene-set
    engine::Ref<engine::GameObject> aimMarker;  // scene-set, laid on the ground
    engine::Ref<engine::GameObject> hintArrow;  // scene-set
    /// Where the marker lies from a head position's foot on the ground (the body stands behind it).
    engine::Vec3 markerOffset{0.0f};  // scene-set

    /// Whether the player has thrown since the program started (the hint arrow is gone then).
    static bool playerHasThrown();

  protected:
    void Awake() override;
    void OnDisable() override;
    /// After the physics steps, which read the same touch first.
    void Update() override;

  private:
    engine::Routine Wiggle(engine::Ref<engine::Transform> item);
    /// The food that the next throw will take: not yet thrown, wherever it is on its way up.
    engine::GameObject* WaitingFood() const;
    void ShowMarker(int index);

    engine::Vec3 start_{0.0f};
    bool startedInZone_ = false;
    bool wiggling_ = false;
};

}  // namespace game
