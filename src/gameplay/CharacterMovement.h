#pragma once
#include <memory>
#include <stack>
#include <string>
#include <vector>

#include "core/FaceFiles.h"
#include "engine/anim/Animator.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/Texture2D.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Math.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"

namespace game {

/// The target character: walks between numbered standing positions along the steps of the movement
/// document, warns before each step, shows the captured face's reactions and counts the throws in flight.
/// Standing positions count from 1; entry k - 1 of `PossibleHeadPositions` is its head when it stands at k.
class CharacterMovement : public engine::Component {
  public:
    using Transition = std::vector<std::string>;
    using TransitionTable = std::vector<std::vector<Transition>>;

    static inline engine::Ref<CharacterMovement> instance;

    bool PoseOnly = false;  // scene-set: only shows the neutral face
    engine::Vec3 starPosition{0.0f};
    engine::Ref<engine::GameObject> Face;  // scene-set
    engine::Ref<engine::MeshRenderer> faceMaterialRender;
    engine::Ref<engine::GameObject> freezEffect;                        // scene-set
    engine::Ref<engine::GameObject> vecumeInhealerEffect;               // scene-set
    std::vector<engine::Ref<engine::Transform>> PossibleHeadPositions;  // scene-set, 7 entries
    int MouthOpenCounter = 0;  // throws whose outcome has not yet closed the mouth
    engine::Ref<engine::Animator> animator;
    engine::Vec3 positionBeforeTeleportAbility{0.0f};  // zero: none
    TransitionTable TransitionData;
    int current = 4;
    int next = 4;
    bool isMotionActive = false;
    float InterTransitionTime = 3;
    float TranslateDistance = 0.5f;
    std::stack<std::string> TransitionQuoue;
    bool inTransition = false;
    engine::Vec3 targetPosition{0.0f};
    /// A step is under way (until its placement sequence has put the character at `targetPosition`).
    bool stepping = false;
    std::shared_ptr<engine::Texture2D> openMouth, naturel, angryFace;

    void ShowNaturel();
    void ShowMouthOpen();
    /// Angry, red-tinted face for half a second.
    void ShowAngry();
    engine::Routine BackToMouthNaturel(float time);
    void EatFood();
    void AnimalEatFood();
    void PlayerThrow();

    /// The level's standing positions (whole numbers of its movement list).
    std::vector<int> ValidPositionsWRTLevel() const;
    /// Direction of a step name; zero for any other name.
    static engine::Vec3 GetDirection(const std::string& step);
    /// World offset of one step of that name, for a step length of `translateDistance`.
    static engine::Vec3 StepOffset(const std::string& step, float translateDistance);
    engine::Routine ResetPosition(float time, engine::Vec3 target);
    /// Whether a point of the ground is a standing spot: under one of the head positions (any point when
    /// there are none). The character waits only on spots: a step that ends elsewhere goes on into the next.
    bool IsSpot(engine::Vec3 point) const;
    /// Listener of the throw event: jumps under the aimed head position while a bull's-eye ability runs.
    void OnTrowAtTargetEvent();

  protected:
    /// Finds the face's renderer.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Routine motionRoutienes();
    void ChooseTransition();
    /// Starts the step on top of the queue from `from` (where the character stands, or where the step before
    /// ends) and takes it off.
    void PerformStep(const std::string& step, engine::Vec3 from);

    void ShowFace(std::shared_ptr<engine::Texture2D>& cache, game::Face face, engine::Color color);
    void ReadTransitionData();
};

}  // namespace game
