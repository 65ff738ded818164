#pragma once
#include <optional>
#include <string>

#include "core/GameData.h"
#include "engine/gui/WorldText.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Math.h"
#include "engine/object/Ref.h"
#include "engine/physics/Rigidbody.h"

namespace game {

/// A food item on the play field: decides from its first contacts whether a throw was eaten, missed, taken by
/// an animal or bounced off the head, and is pulled toward the face while a magnet ability runs.
class ThrowableItem : public engine::Component {
  public:
    std::string foodItemKey;                   // scene-set per template
    engine::Ref<engine::Rigidbody> rigidbody;  // scene-set
    bool MouthHit = true;
    bool hit = false;  // already counted as missed
    std::optional<GameData::FoodItem> mfoodItem;
    engine::Ref<engine::WorldText> itemText;     // scene-set
    engine::Ref<engine::GameObject> FireEffect;  // scene-set
    engine::Vec3 direction{0.0f};
    engine::Vec3 heading{0.0f};
    float distance = 0;
    float startTime = 0;      // real seconds since start
    bool Destroying = false;  // the outcome is settled
    bool Thrown = false;      // it left the player's hand; food still waiting is never pulled away

    /// The food record of `foodItemKey`, looked up once; null when the design data has none.
    const GameData::FoodItem* foodItem();

  protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

  private:
    engine::Routine WaitForEat();
    void PullTowardFace();
    void OnMissed();
};

}  // namespace game
