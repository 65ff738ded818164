/*
 * Answers a touch on the screen without taking part in the throw. Each update reads touch 0 in
 * stage coordinates, remembers where it began and asks the throw mechanism which target the swipe
 * so far would pick; that index drives the marker. A lifted swipe that matches one of three failed
 * cases starts a coroutine that shakes the waiting food. The launch zone, minimum rise and throw
 * lock come from ThrowMechanism, so both readings of a swipe use the same limits.
 */
#include "gameplay/ThrowGuide.h"

#include <cmath>

#include "core/GameManager.h"
#include "engine/Runtime.h"
#include "engine/gfx/Camera.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "gameplay/CharacterMovement.h"
#include "gameplay/ThrowMechanism.h"
#include "gameplay/ThrowableItem.h"

namespace game {

using engine::Vec3;

namespace {
// A swipe that starts this high or higher is not taken for a throw that missed the food.
constexpr float kNearZoneTop = 0.5f;
// One swing lasts 0.13 s, so the 0.4 s hold about three of them.
constexpr float kWiggleSeconds = 0.4f, kWiggleDegrees = 14.0f, kWigglePeriod = 0.13f;

// For the life of the program's run: a fresh start of the runtime shows the hint again.
bool playerHasThrown_ = false;
void ForgetThrows() {
    playerHasThrown_ = false;
}
}  // namespace

bool ThrowGuide::playerHasThrown() {
    return playerHasThrown_;
}

void ThrowGuide::Awake() {
    engine::Runtime::AddShutdownHook(&ForgetThrows);
}

// Clearing wiggling_ lets a later enable wiggle again even if the routine was cut off before its
// own reset.
void ThrowGuide::OnDisable() {
    if (aimMarker) aimMarker->SetActive(false);
    if (hintArrow) hintArrow->SetActive(false);
    startedInZone_ = false;
    wiggling_ = false;
}

void ThrowGuide::Update() {
    const ThrowMechanism* thrower = mechanism.Get();
    const bool playing =
        thrower && GameManager::instance && GameManager::instance->gameState == GameState::STATE_GAMEPLAY;
    // Throw() puts the item on this list. The flag stays set once the list empties again, so the
    // arrow does not come back between throws.
    if (thrower && !thrower->FoodItemsList.empty()) playerHasThrown_ = true;
    if (hintArrow) hintArrow->SetActive(playing && !playerHasThrown_);

    // -1 means no target: it stays so without a touch, after a lift or cancel, and during the
    // throw lock, and ShowMarker then hides the marker.
    int aimed = -1;
    if (playing && engine::Camera::main() && engine::Input::touchCount() > 0) {
        const engine::Touch touch = engine::Input::GetTouch(0);
        const Vec3 at = ThrowMechanism::StagePoint(touch.position);
        if (touch.phase == engine::TouchPhase::Began) {
            start_ = at;
            startedInZone_ = ThrowMechanism::InLaunchZone(at);
        }
        const Vec3 swipe = at - start_;
        const bool lifted = touch.phase == engine::TouchPhase::Ended;
        if (touch.phase != engine::TouchPhase::Canceled) {
            const bool rises = swipe.y >= ThrowMechanism::kMinRise;
            const bool ready = !thrower->DelayThrow;
            if (!lifted && startedInZone_ && rises && ready) aimed = thrower->TargetIndexFor(swipe);
            // A start at height 0.3 outside the zone counts as a miss of the food; one at 0.6 gets
            // no answer.
            const bool missedTheFood = ready && !startedInZone_ && rises && start_.y < kNearZoneTop;
            const bool tooShort = ready && startedInZone_ && !rises;
            // The next food is not in place yet: the swipe is not taken, and says so.
            const bool tooEarly = !ready && startedInZone_ && rises;
            engine::GameObject* waiting = WaitingFood();
            if (lifted && (missedTheFood || tooShort || tooEarly) && waiting && !wiggling_)
                StartCoroutine(Wiggle(&waiting->transform()));
        }
        if (lifted) startedInZone_ = false;
    }
    ShowMarker(aimed);
}

void ThrowGuide::ShowMarker(int index) {
    if (!aimMarker) return;
    const CharacterMovement* character = CharacterMovement::instance.Get();
    // An index past the end of the head positions, or one whose entry is empty, hides the marker.
    const bool known = index >= 0 && character &&
                       index < static_cast<int>(character->PossibleHeadPositions.size()) &&
                       character->PossibleHeadPositions[index];
    aimMarker->SetActive(known);
    if (!known) return;
    const Vec3 head = character->PossibleHeadPositions[index]->position();
    aimMarker->transform().SetPosition(Vec3(head.x, 0.0f, head.z) + markerOffset);
}

engine::GameObject* ThrowGuide::WaitingFood() const {
    const ThrowMechanism* thrower = mechanism.Get();
    if (!thrower) return nullptr;
    // Just after a throw the current item is still the thrown one, until the next one moves up.
    for (const auto* item : {thrower->CurrentFoodItem.Get(), thrower->NextFoodItem.Get()}) {
        const auto* food = item ? item->GetComponent<ThrowableItem>() : nullptr;
        if (food && !food->Thrown) return const_cast<engine::GameObject*>(item);
    }
    return nullptr;
}

engine::Routine ThrowGuide::Wiggle(engine::Ref<engine::Transform> item) {
    // While this is set no second wiggle starts; one that did would take a tilted rotation for the
    // rest pose.
    wiggling_ = true;
    const engine::Quat rest = item->localRotation();
    engine::Ref<ThrowableItem> food = item->GetComponent<ThrowableItem>();
    for (float t = 0; t < kWiggleSeconds; t += engine::Time::deltaTime()) {
        // A throw takes the food over: leave it be.
        if (!item || !mechanism || (food && food->Thrown)) {
            wiggling_ = false;
            co_return;
        }
        // The swing fades linearly: at 0.2 s it is half of 14, at most 7 degrees either way.
        const float fade = 1.0f - t / kWiggleSeconds;
        const float degrees = kWiggleDegrees * fade * std::sin(engine::kTau * t / kWigglePeriod);
        item->SetLocalRotation(rest * glm::angleAxis(glm::radians(degrees), Vec3(0, 0, 1)));
        co_await engine::NextFrame{};
    }
    // The last frame can leave a small tilt, so the exact rest rotation is put back.
    if (item) item->SetLocalRotation(rest);
    wiggling_ = false;
}

}  // namespace game
