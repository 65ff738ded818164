#pragma once
#include <string>
#include <vector>

#include "engine/gfx/Color.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Math.h"
#include "engine/object/Ref.h"
#include "engine/object/Template.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace game {

class ThrowableItem;

/// A food template that can be thrown, with the food key its item carries.
struct ThrowablePrefab {
    engine::Template prefab;
    std::string foodItemKey;
};

/// Turns swipes from the bottom of the screen into throws: two food items wait at the bottom (the current
/// one and a smaller next one); a valid upward swipe picks one of seven targets around the character's
/// head and launches the current item on a path that reaches it after that target's flight time.
class ThrowMechanism : public engine::Component {
  public:
    engine::Vec3 startPoint{0.0f};  // stage point where the touch began; zero outside the launch zone
    engine::Vec3 endPoint{0.0f};
    bool isSwipeDetected = false;
    static inline int targetIndex = 3;  // the head position the last classified swipe aims at
    bool DelayThrow = false;            // from a throw until the next item is ready
    float minX = -0.2f;
    float maxX = 0.2f;
    float magnitudeMargin = 0.3f;
    std::vector<float> flightTimes;                 // scene-set, one per target
    std::vector<ThrowablePrefab> ThrowablePrefabs;  // scene-set
    std::vector<ThrowablePrefab> ThrowablePrefabsFiltered;
    std::vector<engine::Ref<engine::GameObject>> FoodItemsList;  // every item thrown since activation
    engine::Ref<engine::GameObject> CurrentFoodItem, NextFoodItem;
    engine::Ref<ThrowableItem> CurrentFoodItemScript, NextFoodItemScript;
    engine::Vec3 CurrentFoodItemPositionIdel{0.0f}, NextFoodItemPositionIdle{0.0f};
    engine::Ref<engine::Transform> NextFoodItemTransform, CurrentFoodItemTransform;  // scene-set anchors
    /// Heights (world y) the anchors are put at on activation.
    float currentItemHeight = 1.48f, nextItemHeight = 1.3f;  // scene-set
    float reduce = 0.2f;
    engine::Vec3 _startVelocity{0.0f};  // scene-set
    float time = 1.5f;
    engine::Ref<engine::Transform> target;
    engine::Vec3 distance{0.0f};

    /// Picks the food kinds of the current level.
    void SetFoodItemsPerLevel();
    /// Spawns the waiting pair when there is no next item; otherwise throws the current item.
    void CurrentItemAndNextItem();
    void ApplyStartVelocity(engine::Rigidbody& _rigidBody);
    /// The swipe that ended in this poll (end minus start, stage units: see StagePoint), or zero.
    engine::Vec3 GetInput();
    /// Classifies a swipe into `targetIndex`; a swipe that rises at least kMinRise becomes a throw.
    void SetDirection(engine::Vec3 swipe);
    /// The head position a swipe (end minus start, viewport units) aims at, 0 to 6; changes nothing.
    int TargetIndexFor(engine::Vec3 swipe) const;
    /// Whether a touch that begins at this stage point can throw: the bottom fifth of the stage, between
    /// 40 % and 60 % of its width.
    static bool InLaunchZone(engine::Vec3 stagePoint);
    /// The portrait stage of the window, in pixels: the 9:16 rectangle that the play field's picture fills
    /// the same way in any window (see PortraitView). In a wider window it is the screens' stage, the full
    /// height in the middle; in a narrower one the full width, centred, with the picture going on above
    /// and below.
    static engine::Rect Stage();
    /// A screen point (pixels) in shares of the Stage(), from 0 at its bottom left to 1 at its top right,
    /// so that swipes read alike in every window.
    static engine::Vec3 StagePoint(engine::Vec2 screen);
    /// Width over height of the portrait stage.
    static constexpr float kStageAspect = 9.0f / 16.0f;
    /// The least rise (stage units) of a swipe that throws.
    static constexpr float kMinRise = 0.02f;
    /// The size of the food that moves up after a throw until a swipe can throw it, and how quickly it then
    /// grows to its full size (with "Throw It!" on it).
    static constexpr float kWaitingScale = 0.8f, kReadyPopSeconds = 0.12f;
    void ResetTouch();
    /// Destroys every item this component made (also run by the game manager when a level is lost).
    void CleanUp();

  protected:
    /// Records the anchors' places.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void LateUpdate() override;

  private:
    engine::Routine ApplyThrust(engine::Ref<engine::Rigidbody> _rigidBody,
                                engine::Ref<engine::Transform> _target);
    /// Sends the item thrown last on its way to `thrustTarget_`, once.
    void Thrust();
    engine::Routine GenrateNextItem();
    void SpawnPair();
    /// A drawn food of the level at `position`, waiting (no gravity) at `scale` with its label.
    engine::GameObject* Spawn(engine::Vec3 position, float scale, const char* label);
    void Throw();

    // The throw whose thrust is due: after the next frame's physics steps, or after one physics step if that
    // comes first, so that it falls as long from its anchor at any frame rate.
    engine::Ref<engine::Rigidbody> thrusting_;
    engine::Ref<engine::Transform> thrustTarget_;
    int thrustSteps_ = 0;  // fixed updates since the throw
};

}  // namespace game
