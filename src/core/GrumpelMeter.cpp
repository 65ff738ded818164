#include "core/GrumpelMeter.h"

#include <algorithm>

#include "core/GameManager.h"
#include "engine/time/Time.h"

namespace game {

void GrumpelMeter::Awake() {
    instance = this;
    DontDestroyOnLoad(&gameObject());
}

void GrumpelMeter::Start() {
    rectTransform = engine::RectTransform::Of(gameObject());
}

void GrumpelMeter::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

void GrumpelMeter::Setup() {
    const auto& level = GameManager::instance->currentLevelInfo;
    percentage = 0;
    remainingTime = level.Time * 0.5f;
    totalTime = level.Time;
}

void GrumpelMeter::OnThrow(bool valid) {
    const auto& level = GameManager::instance->currentLevelInfo;
    if (valid)
        remainingTime = std::min(remainingTime + level.GMAdditionPerThrow, totalTime);
    else
        remainingTime -= level.GMDeductionPerThrow;
    Refresh();
}

void GrumpelMeter::Update() {
    // A gauge whose HUD is being replaced lives to the end of the frame; it must not judge the new level
    // with the old level's mood.
    if (instance.Get() != this) return;
    const GameManager* manager = GameManager::instance.Get();
    if (!manager || manager->gameState != GameState::STATE_GAMEPLAY || remainingTime <= 0) return;
    remainingTime -= engine::Time::deltaTime() * manager->currentLevelInfo.GMDeductionPerSecond;
    Refresh();
}

void GrumpelMeter::Refresh() {
    if (!rectTransform) return;
    // A level without capacity reads as an empty meter rather than dividing by zero.
    devisionFactor = totalTime > 0 ? remainingTime / totalTime : 0.0f;
    targetRot = devisionFactor * maxRotation;
    percentage = devisionFactor * 100;
    rectTransform->SetLocalEulerAngles({0, 0, -targetRot});
    GameManager::instance->ValidateGrumpelLevel(remainingTime);
}

}  // namespace game
