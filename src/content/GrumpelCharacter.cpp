#include "content/GrumpelCharacter.h"

#include <memory>
#include <string>

#include "content/EffectModels.h"
#include "content/GrumpelModel.h"
#include "content/PlayField.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "gameplay/CharacterHeadBounce.h"
#include "gameplay/MoveAlertSign.h"

namespace content {

using engine::GameObject;
using engine::Vec3;

namespace {
const char* const kSteps[] = {"FRONT",      "BACK",        "LEFT",      "RIGHT",
                              "FRONT_LEFT", "FRONT_RIGHT", "BACK_LEFT", "BACK_RIGHT"};

// Idle between moves, a warning pose while "MoveAlert" holds, and one step animation per step name whose
// root motion walks the step's offset in its one second.
std::shared_ptr<engine::AnimatorController> StepController() {
    auto controller = std::make_shared<engine::AnimatorController>();
    // The parts of the character's model that the clips move.
    engine::Rig rig;
    rig.body = "Body";
    rig.head = "Head";
    rig.leftLeg = "LegL";
    rig.rightLeg = "LegR";
    rig.leftArm = "ArmL";
    rig.rightArm = "ArmR";
    controller->AddBool("MoveAlert");
    for (const char* step : kSteps) controller->AddTrigger(step);
    controller->AddState("Idle", engine::AnimationClip::Idle(rig));
    controller->AddState("Alert", engine::AnimationClip::Alert(rig));
    controller->AddTransition("Idle", "Alert").If("MoveAlert");
    controller->AddTransition("Alert", "Idle").IfNot("MoveAlert");
    for (const char* step : kSteps) {
        const Vec3 offset = game::CharacterMovement::StepOffset(step, playfield::kStepLength);
        controller->AddState(step, engine::AnimationClip::Step(offset, rig));
        controller->AddAnyStateTransition(step).If(step);
        controller->AddTransition(step, "Idle").ExitTime(1.0f);
    }
    return controller;
}

void BuildColliders(engine::Transform& root) {
    // The mouth stands out in front of the face, so that food arriving from the front meets it first.
    auto& mouth = GameObject::Create("Mouth", &root);
    mouth.SetTag("PlayerMouth");
    mouth.transform().SetLocalPosition({0, playfield::kMouthHeight, -0.05f});
    mouth.AddComponent<engine::BoxCollider>().SetSize({0.55f, 0.45f, 0.4f});

    // The crown of the head, facing the player: food that clips it is knocked back toward them.
    auto& crown = GameObject::Create("HeadCrown", &root);
    crown.SetTag("head");
    crown.transform().SetLocalPosition({0, 1.8f, 0.55f});
    crown.transform().SetLocalEulerAngles({0, 180, 0});
    crown.AddComponent<engine::SphereCollider>().SetRadius(0.42f);
    crown.AddComponent<game::characterHeadBounce>();

    auto& belly = GameObject::Create("BodyCollider", &root);
    belly.transform().SetLocalPosition({0, 0.7f, 0.5f});
    auto& capsule = belly.AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(0.45f);
    capsule.SetHeight(1.3f);
}
}  // namespace

game::CharacterMovement& BuildGrumpelCharacter(engine::Transform& parent) {
    auto& character = GameObject::Create("GrumpelMate", &parent);
    const engine::Vec2 start = playfield::kStandingPositions[3];
    character.transform().SetPosition({start.x, 0, start.y});
    const GrumpelParts look = BuildGrumpelModel(character.transform());
    BuildColliders(character.transform());

    auto& animator = character.AddComponent<engine::Animator>();
    animator.SetController(StepController());
    auto& warning = character.AddComponent<game::MoveAlertSign>();
    warning.animator = &animator;
    warning.sign = look.alert;

    auto& freeze = GameObject::Create("FreezEffect", &character.transform());
    BuildFreezeEffect(freeze.transform());
    auto& whirlwind = GameObject::Create("WhirlwindEffect", &character.transform());
    BuildWhirlwindEffect(whirlwind.transform());

    auto& movement = character.AddComponent<game::CharacterMovement>();
    movement.Face = look.face;
    movement.freezEffect = &freeze;
    movement.vecumeInhealerEffect = &whirlwind;
    movement.TranslateDistance = playfield::kStepLength;
    return movement;
}

}  // namespace content
