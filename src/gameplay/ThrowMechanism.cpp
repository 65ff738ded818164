/*
 * Turns swipes into thrown food and keeps the pair of current and next item supplied. Physics
 * steps read the touch and only choose a target and raise a flag; LateUpdate acts on the flag once
 * per frame. A throw gives the item a start velocity, and Thrust soon replaces it with the
 * velocity that reaches the target in the set flight time. Meanwhile GenrateNextItem moves the
 * next item up and spawns another. DelayThrow is set by the throw and cleared at the end of that
 * routine, so swipes in between are dropped.
 */
#include "gameplay/ThrowMechanism.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/Global.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/physics/Physics.h"
#include "engine/random/Random.h"
#include "engine/tween/Tween.h"
#include "gameplay/CharacterMovement.h"
#include "gameplay/DestroyGameObject.h"
#include "gameplay/FlightView.h"
#include "gameplay/ThrowableItem.h"

namespace game {

using engine::Vec3;

// Keeps the placed positions, because OnEnable moves the anchors. Starting from the moved ones
// would multiply the next anchor's x again at each enable.
void ThrowMechanism::Awake() {
    if (CurrentFoodItemTransform) CurrentFoodItemPositionIdel = CurrentFoodItemTransform->position();
    if (NextFoodItemTransform) NextFoodItemPositionIdle = NextFoodItemTransform->position();
}

void ThrowMechanism::OnEnable() {
    // Swipes are read in physics steps: every swipe must begin and end in a frame that has one.
    engine::InputSystem::Get().SetPointersWaitForFixedStep(true);
    // A GenrateNextItem cut off before its end leaves the lock set, which would block every swipe
    // of this run.
    DelayThrow = false;
    // A touch from before the level (the flick before Home, the press that chose the level) must not
    // become a swipe: only a touch that begins in this level can throw.
    startPoint = endPoint = distance = Vec3(0.0f);
    isSwipeDetected = false;
    CurrentFoodItem.Reset();
    NextFoodItem.Reset();
    FoodItemsList.clear();
    targetIndex = 3;
    if (CurrentFoodItemTransform && NextFoodItemTransform) {
        Vec3 current = CurrentFoodItemPositionIdel;
        Vec3 next = NextFoodItemPositionIdle;
        current.y = currentItemHeight;
        next.y = nextItemHeight;
        // Wider screens than 16:9 take the next item further out. Taller ones keep it where it is: the view
        // narrows around both items alike, and bringing it in would put it over the current one.
        const float ratio =
            static_cast<float>(engine::Screen::height()) / static_cast<float>(engine::Screen::width());
        // Ratio is height over width. On 1920 x 1080 it is 0.5625, so f is 1 + 0.5 * 1.2165, about
        // 1.61; at a ratio of 2.2 the formula gives 0.79 and the lower bound makes it 1.
        const double f = std::max(1.0, 1.0 - 0.5 * (static_cast<double>(ratio) - 1.779));
        next.x = static_cast<float>(next.x * f);
        CurrentFoodItemTransform->SetPosition(current);
        NextFoodItemTransform->SetPosition(next);
    }
    SetFoodItemsPerLevel();
    // NextFoodItem was reset above, so this call spawns the first pair instead of throwing. It
    // needs the filtered prefab list from the line before.
    CurrentItemAndNextItem();
}

void ThrowMechanism::OnDisable() {
    engine::InputSystem::Get().SetPointersWaitForFixedStep(false);
    CleanUp();
}

void ThrowMechanism::CleanUp() {
    for (auto& item : FoodItemsList)
        if (item) Destroy(item);
    FoodItemsList.clear();
    if (CurrentFoodItem) Destroy(CurrentFoodItem);
    if (NextFoodItem) Destroy(NextFoodItem);
}

// Keeps the prefabs whose key the level names. A key listed twice adds its prefab once, and
// without a GameManager the list stays empty, so Spawn logs an error and returns null.
void ThrowMechanism::SetFoodItemsPerLevel() {
    ThrowablePrefabsFiltered.clear();
    if (!GameManager::instance) return;
    const std::vector<std::string> keys = SplitField(GameManager::instance->currentLevelInfo.FoodItems);
    for (const ThrowablePrefab& prefab : ThrowablePrefabs)
        if (std::find(keys.begin(), keys.end(), prefab.foodItemKey) != keys.end())
            ThrowablePrefabsFiltered.push_back(prefab);
}

// --- input ---------------------------------------------------------------------------------------------

void ThrowMechanism::FixedUpdate() {
    // The second fixed update after a throw comes after one physics step: in a frame that carries several,
    // the thrust must not wait for the frame's end while the item falls.
    if (thrusting_ && ++thrustSteps_ >= 2) Thrust();
    if (!GameManager::instance || GameManager::instance->gameState != GameState::STATE_GAMEPLAY) {
        ResetTouch();
        return;
    }
    distance = GetInput();
    // A swipe during the lock is lost, not stored for later. Several physics steps in one frame
    // may see the same lift; they only set the same target and flag again.
    if (distance != Vec3(0.0f) && !DelayThrow) SetDirection(distance);
}

// Returns the swipe from start to lift in stage units, or zero for none. An x of zero in
// startPoint marks a touch that began outside the launch zone; a real start cannot have it, since
// the zone begins at x = 0.4.
Vec3 ThrowMechanism::GetInput() {
    if (engine::Input::touchCount() == 0 || !engine::Camera::main()) return Vec3(0.0f);
    const engine::Touch touch = engine::Input::GetTouch(0);
    const Vec3 at = StagePoint(touch.position);
    if (touch.phase == engine::TouchPhase::Began) startPoint = InLaunchZone(at) ? at : Vec3(0.0f);
    if (touch.phase == engine::TouchPhase::Ended && startPoint.x != 0.0f) {
        endPoint = at;
        return endPoint - startPoint;
    }
    return Vec3(0.0f);
}

bool ThrowMechanism::InLaunchZone(Vec3 stagePoint) {
    return stagePoint.x >= 0.4f && stagePoint.x <= 0.6f && stagePoint.y <= 0.2f;
}

engine::Rect ThrowMechanism::Stage() {
    const float w = static_cast<float>(engine::Screen::width()),
                h = static_cast<float>(engine::Screen::height());
    // With an aspect of 0.5625, a 1920 x 1080 window gives a stage 607.5 wide that starts at x =
    // 656.25. A window narrower than the aspect keeps its full width and centres the stage
    // vertically.
    if (w >= h * kStageAspect) return {(w - h * kStageAspect) * 0.5f, 0.0f, h * kStageAspect, h};
    return {0.0f, (h - w / kStageAspect) * 0.5f, w, w / kStageAspect};
}

// Stage coordinates run from 0 to 1 across the stage; a touch beside it gives values outside that
// range.
Vec3 ThrowMechanism::StagePoint(engine::Vec2 screen) {
    const engine::Rect stage = Stage();
    if (stage.width <= 0.0f || stage.height <= 0.0f) return Vec3(0.0f);
    return {(screen.x - stage.x) / stage.width, (screen.y - stage.y) / stage.height, 0.0f};
}

// Maps a swipe to a head position index: 0 to 2 on the left, 3 in the middle, 4 to 6 on the right.
// With a margin of m, a rise of 1.5 m is band 1, so it gives index 1 on the left and 5 on the
// right. A dx equal to minX or maxX still counts as middle.
int ThrowMechanism::TargetIndexFor(Vec3 swipe) const {
    const float dx = swipe.x, dy = swipe.y;
    // On either side the outer spot comes first, so a longer swipe reaches the spot nearer the middle.
    const int band = dy < magnitudeMargin ? 0 : dy <= 2 * magnitudeMargin ? 1 : 2;
    if (dx < minX) return band;
    if (dx > maxX) return 4 + band;
    return 3;
}

void ThrowMechanism::SetDirection(Vec3 swipe) {
    targetIndex = TargetIndexFor(swipe);
    // A swipe that rises too little changes targetIndex but throws nothing, because LateUpdate
    // looks only at the flag.
    if (swipe.y >= kMinRise) isSwipeDetected = true;
}

void ThrowMechanism::ResetTouch() {
    startPoint = endPoint;
    distance = Vec3(0.0f);
    isSwipeDetected = false;
}

// --- throwing ------------------------------------------------------------------------------------------

void ThrowMechanism::LateUpdate() {
    if (isSwipeDetected) CurrentItemAndNextItem();
    isSwipeDetected = false;
}

void ThrowMechanism::CurrentItemAndNextItem() {
    // An empty NextFoodItem means that no pair is ready, so a swipe then brings up food instead of
    // throwing.
    if (!NextFoodItem)
        SpawnPair();
    else
        Throw();
}

engine::GameObject* ThrowMechanism::Spawn(Vec3 position, float scale, const char* label) {
    if (ThrowablePrefabsFiltered.empty()) {
        engine::Log::Error("The level's food list names no food this play field can throw");
        return nullptr;
    }
    const int pick = engine::Random::Range(0, static_cast<int>(ThrowablePrefabsFiltered.size()));
    engine::GameObject* item =
        engine::Instantiate(ThrowablePrefabsFiltered[pick].prefab, position, glm::identity<engine::Quat>());
    if (!item) return nullptr;
    item->transform().SetLocalScale(Vec3(scale));
    if (auto* food = item->GetComponent<ThrowableItem>()) {
        // Without gravity the item hangs at its anchor until Throw switches it on.
        if (food->rigidbody) food->rigidbody->SetUseGravity(false);
        if (food->itemText) food->itemText->SetText(label);
    }
    return item;
}

void ThrowMechanism::SpawnPair() {
    if (!CurrentFoodItemTransform || !NextFoodItemTransform) return;
    CurrentFoodItem = Spawn(CurrentFoodItemTransform->position(), 1.0f, "Throw It!");
    CurrentFoodItemScript = CurrentFoodItem ? CurrentFoodItem->GetComponent<ThrowableItem>() : nullptr;
    NextFoodItem = Spawn(NextFoodItemTransform->position(), 0.65f, "Next Item");
    NextFoodItemScript = NextFoodItem ? NextFoodItem->GetComponent<ThrowableItem>() : nullptr;
}

void ThrowMechanism::Throw() {
    ThrowableItem* item = CurrentFoodItemScript.Get();
    const auto* character = CharacterMovement::instance.Get();
    // Everything is checked before anything changes, so a refused throw sets no lock and counts
    // nothing. The index must fit both lists: with 7 heads but 5 flight times, index 5 is refused.
    if (!item || !item->rigidbody || !character ||
        targetIndex >=
            static_cast<int>(std::min(character->PossibleHeadPositions.size(), flightTimes.size())))
        return;
    item->rigidbody->SetUseGravity(true);
    item->Thrown = true;
    if (item->itemText) item->itemText->gameObject().SetActive(false);
    FoodItemsList.emplace_back(&item->gameObject());
    if (auto* destroyer = item->GetComponent<DestroyGameObject>()) destroyer->DestroyFoodItem();
    target = character->PossibleHeadPositions[targetIndex];
    // Thrust reads this member later; the lock set next keeps another throw from overwriting it
    // first.
    time = flightTimes[targetIndex];
    DelayThrow = true;
    if (GameManager::instance) GameManager::instance->session.CountThrow();
    ApplyStartVelocity(*item->rigidbody);
    // The thrust is due either at the second physics update from here or after the timed wait of
    // ApplyThrust, whichever comes first.
    thrusting_ = item->rigidbody;
    thrustTarget_ = target;
    thrustSteps_ = 0;
    StartCoroutine(ApplyThrust(item->rigidbody, target));
    StartCoroutine(GenrateNextItem());
    if (SoundManager::instance) {
        if (GameManager::instance && GameManager::instance->StreakCounter > 0)
            SoundManager::instance->PlayStreakSound();
        else
            SoundManager::instance->PlayThrowSound();
    }
}

void ThrowMechanism::ApplyStartVelocity(engine::Rigidbody& _rigidBody) {
    using engine::ForceMode;
    _rigidBody.AddForce({_startVelocity.x, 0, 0}, ForceMode::VelocityChange);
    _rigidBody.AddForce({0, _startVelocity.y, 0}, ForceMode::VelocityChange);
    _rigidBody.AddForce({0, 0, _startVelocity.z}, ForceMode::VelocityChange);
}

engine::Routine ThrowMechanism::ApplyThrust(engine::Ref<engine::Rigidbody> _rigidBody,
                                            engine::Ref<engine::Transform> _target) {
    co_await engine::WaitForSeconds{0.01f};
    if (thrusting_ == _rigidBody && thrustTarget_ == _target) Thrust();  // unless a physics step did
}

void ThrowMechanism::Thrust() {
    using engine::ForceMode;
    const engine::Ref<engine::Rigidbody> _rigidBody = thrusting_;
    const engine::Ref<engine::Transform> _target = thrustTarget_;
    // Cleared before any work, so the other trigger finds nothing left to do and the item is
    // thrust only once.
    thrusting_.Reset();
    thrustTarget_.Reset();
    if (!_rigidBody || !_target) return;  // eaten, caught or cleaned up already
    // Aimed from this object, not from the item: the anchors sit on it.
    const Vec3 d = _target->position() - transform().position();
    _rigidBody->transform().SetParent(nullptr, true);
    const float t = time;
    const float g = glm::length(engine::Physics::gravity);
    // Start velocity and gravity have already acted on the item, so the forces below are worked
    // out as differences from its present velocity.
    const Vec3 v = _rigidBody->velocity();
    _rigidBody->AddForce({d.x / t - v.x, 0, 0}, ForceMode::VelocityChange);
    // Reaching height d.y in t seconds needs d.y / t + g * t / 2 upwards. For d.y = 1, t = 1 and g
    // = 9.81 that is 5.905; gravity takes 4.905 of the rise and leaves 1. Only the share reduce of
    // the present vertical speed is cancelled, while x and z are cancelled in full.
    _rigidBody->AddForce({0, (d.y + t * t * g * 0.5f) / t - v.y * reduce, 0}, ForceMode::VelocityChange);
    _rigidBody->AddForce({0, 0, d.z / t - v.z}, ForceMode::VelocityChange);
    if (auto* view = _rigidBody->GetComponent<FlightView>())
        view->Fly(_rigidBody->transform().position(), _target->position());

    auto* item = _rigidBody->GetComponent<ThrowableItem>();
    const GameData::FoodItem* record = item ? item->foodItem() : nullptr;
    // An item without a record tumbles about both axes, like one whose record does not say Rotate.
    const bool spinOnly = record && record->AllowedRotation == AllowedRotations::Rotate;
    _rigidBody->AddTorque((spinOnly ? Vec3(0, 1, 0) : Vec3(1, 1, 0)) * Global::RotateForce);
    if (item && item->FireEffect && GameManager::instance && GameManager::instance->StreakCounter > 0)
        item->FireEffect->SetActive(true);
    // Sent after the aim has been read and applied, so a character that jumps in answer does not
    // alter this flight.
    GameManager::TriggerEvent(Global::EventThrowAtTarget);
}

// Brings the next item up in timed stages. For T = 2 the handover comes at 0.1 s, the move starts
// at 0.35 s, the new next item appears at 0.85 s and the lock opens at 2.35 s. The waits after the
// start of the move add up to T, so the move ends as swipes are taken again.
engine::Routine ThrowMechanism::GenrateNextItem() {
    const float T = GameManager::instance ? GameManager::instance->currentLevelInfo.TransitionSpeed : 0.0f;
    co_await engine::WaitForSeconds{0.1f};
    // Until the new spawn below, both members name the same item.
    CurrentFoodItem = NextFoodItem;
    co_await engine::WaitForSeconds{T * 0.125f};
    if (CurrentFoodItem && CurrentFoodItemTransform) {
        auto& moving = CurrentFoodItem->transform();
        engine::Tween::Move(moving, CurrentFoodItemTransform->position(), T)
            .SetEase(engine::Ease::OutElastic);
        // Not quite its full size until a swipe can throw it: the food only looks ready when it is.
        engine::Tween::Scale(moving, Vec3(kWaitingScale), T).SetEase(engine::Ease::OutElastic);
    }
    co_await engine::WaitForSeconds{T * 0.25f};
    if (CurrentFoodItem) {
        // Throw works through this script, which still belongs to the thrown item up to here; the
        // lock covers that gap.
        CurrentFoodItemScript = CurrentFoodItem->GetComponent<ThrowableItem>();
        if (NextFoodItemTransform) {
            NextFoodItem = Spawn(NextFoodItemTransform->position(), 0.65f, "Next Item");
            NextFoodItemScript = NextFoodItem ? NextFoodItem->GetComponent<ThrowableItem>() : nullptr;
        }
    }
    co_await engine::WaitForSeconds{T * 0.75f};
    // Reached even when no item could be moved up or spawned, so a failed spawn does not leave the
    // throw locked.
    DelayThrow = false;
    // "Throw It!" is said when it is true: from the moment a swipe is taken again.
    if (CurrentFoodItem && CurrentFoodItemScript && !CurrentFoodItemScript->Thrown) {
        if (CurrentFoodItemScript->itemText) CurrentFoodItemScript->itemText->SetText("Throw It!");
        engine::Tween::Scale(CurrentFoodItem->transform(), Vec3(1.0f), kReadyPopSeconds)
            .SetEase(engine::Ease::OutBack);
    }
}

}  // namespace game
