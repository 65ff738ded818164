/*
 * Plays the bird's sound through Call, which is reached from a delayed coroutine and from contact
 * with objects tagged FoodItems.
 */
#include "gameplay/BirdSound.h"

#include "audio/SoundManager.h"
#include "core/GameManager.h"
#include "engine/physics/Collision.h"

namespace game {

void birdSound::Start() {
    animalsound = GetComponent<engine::AudioSource>();
    StartCoroutine(FirstCall());
}

engine::Routine birdSound::FirstCall() {
    co_await engine::WaitForSeconds{2.0f};
    // The state is read after the wait, so play that begins within those two seconds still counts.
    if (GameManager::instance && GameManager::instance->gameState == GameState::STATE_GAMEPLAY) Call();
}

void birdSound::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.tag == "FoodItems") Call();
}

void birdSound::Call() {
    // Every call follows the sound-effects switch.
    if (animalsound && SoundManager::GetSoundSetting() == 0) animalsound->Play();
}

}  // namespace game
