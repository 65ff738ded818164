#include "gameplay/ThrowGuide.h"

#include <cmath>

#include "core/GameManager.h"
#include "engine/Runtime.h"
#include "engine/gfx/Camera.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "gameplay/CharacterMovement.h"
#include "gameplay/ThrowMechanism.h"

namespace game {

using engine::Vec3;

namespace {
// A swipe that starts this high or higher is not taken for a throw that missed the food.
constexpr float kNearZoneTop = 0.5f;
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
    if (thrower && !thrower->FoodItemsList.empty()) playerHasThrown_ = true;
    if (hintArrow) hintArrow->SetActive(playing && !playerHasThrown_);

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
        if (!thrower->DelayThrow && touch.phase != engine::TouchPhase::Canceled) {
            const bool rises = swipe.y >= ThrowMechanism::kMinRise;
            if (!lifted && startedInZone_ && rises) aimed = thrower->TargetIndexFor(swipe);
            const bool missedTheFood = !startedInZone_ && rises && start_.y < kNearZoneTop;
            const bool tooShort = startedInZone_ && !rises;
            if (lifted && (missedTheFood || tooShort) && thrower->CurrentFoodItem && !wiggling_)
                StartCoroutine(Wiggle(&thrower->CurrentFoodItem->transform()));
        }
        if (lifted) startedInZone_ = false;
    }
    ShowMarker(aimed);
}

void ThrowGuide::ShowMarker(int index) {
    if (!aimMarker) return;
    const CharacterMovement* character = CharacterMovement::instance.Get();
    const bool known = index >= 0 && character &&
                       index < static_cast<int>(character->PossibleHeadPositions.size()) &&
                       character->PossibleHeadPositions[index];
    aimMarker->SetActive(known);
    if (!known) return;
    const Vec3 head = character->PossibleHeadPositions[index]->position();
    aimMarker->transform().SetPosition(Vec3(head.x, 0.0f, head.z) + markerOffset);
}

engine::Routine ThrowGuide::Wiggle(engine::Ref<engine::Transform> item) {
    wiggling_ = true;
    const engine::Quat rest = item->localRotation();
    for (float t = 0; t < kWiggleSeconds; t += engine::Time::deltaTime()) {
        // A throw takes the food over: leave it be.
        if (!item || !mechanism || mechanism->DelayThrow) {
            wiggling_ = false;
            co_return;
        }
        const float fade = 1.0f - t / kWiggleSeconds;
        const float degrees = kWiggleDegrees * fade * std::sin(engine::kTau * t / kWigglePeriod);
        item->SetLocalRotation(rest * glm::angleAxis(glm::radians(degrees), Vec3(0, 0, 1)));
        co_await engine::NextFrame{};
    }
    if (item) item->SetLocalRotation(rest);
    wiggling_ = false;
}

}  // namespace game
