/*
 * Tweens a score text onto the HUD's score while a coroutine waits out the same flight time, then
 * hands `total` to the UI manager, plays the sound and destroys the text.
 */
#include "ui/DestroyScore.h"

#include "audio/SoundManager.h"
#include "core/GameManager.h"
#include "core/Global.h"
#include "engine/tween/Tween.h"
#include "ui/GamePlayUIPanel.h"
#include "ui/UIManager.h"

namespace game {

void DestroyScore::Start() {
    // Without a HUD the text stays where it is, but the coroutine below still delivers its total
    // on time.
    if (auto* hud = GamePlayUIPanel::instance.Get(); hud && hud->ScoreText)
        engine::Tween::Move(transform(), hud->ScoreText->transform().position(),
                            Global::FoodScoreDestructionTime);
    StartCoroutine(Arrive());
}

engine::Routine DestroyScore::Arrive() {
    co_await engine::WaitForSeconds{Global::FoodScoreDestructionTime};
    AddScore();
    Destroy(&gameObject());
}

void DestroyScore::AddScore() {
    if (UIManager::instance) UIManager::instance->UpdateScorePoints(total);
    if (SoundManager::instance) SoundManager::instance->PlayPointsSound();
}

void DestroyScore::Update() {
    if (GameManager::instance && GameManager::instance->gameState != GameState::STATE_GAMEPLAY)
        gameObject().SetActive(false);
}

}  // namespace game
