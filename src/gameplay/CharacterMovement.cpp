#include "gameplay/CharacterMovement.h"

#include "core/GameManager.h"
#include "core/Global.h"

namespace game {

namespace {
EventListener ThrowListener(CharacterMovement* self, std::function<void()> call) {
    return EventListener{self, 0, std::move(call)};
}
}  // namespace

void CharacterMovement::Awake() {
    instance = this;
}

void CharacterMovement::OnEnable() {
    instance = this;
    if (GameManager::instance)
        GameManager::StartListening(Global::EventThrowAtTarget,
                                    ThrowListener(this, [this] { OnThrowAtTarget(); }));
}

void CharacterMovement::OnDisable() {
    GameManager::StopListening(Global::EventThrowAtTarget, ThrowListener(this, nullptr));
}

void CharacterMovement::OnThrowAtTarget() {
    // Moving under the throw while a bull's-eye ability runs arrives with the standing positions.
}

void CharacterMovement::ShowMouthOpen() {}
void CharacterMovement::ShowNaturel() {}

}  // namespace game
