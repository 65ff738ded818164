#include "gameplay/AnimalMovement.h"

#include "audio/SoundManager.h"
#include "core/Abilities.h"
#include "core/GameManager.h"
#include "core/Global.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/random/Random.h"
#include "engine/tween/Tween.h"
#include "gameplay/AnimalsManager.h"
#include "gameplay/ThrowableItem.h"
#include "gameplay/WalkingBlend.h"

namespace game {

namespace {
const engine::Vec3 kFacingPlayer{0.0f, 180.0f, 0.0f};
}

void AnimalMovement::FindParts() {
    anim = GetComponent<engine::Animator>();
    agent = GetComponent<engine::NavMeshAgent>();
    animalsound = GetComponent<engine::AudioSource>();
    catcher_ = GetComponent<engine::BoxCollider>();
}

void AnimalMovement::Start() {
    FindParts();
}

void AnimalMovement::SetTarget(engine::Transform* target) {
    if (!anim) FindParts();
    StartCoroutine(sound());
    mTarget = target;
    // On its way even when the target lies within the stopping distance: it then acts there at once instead
    // of standing by a target it never reaches.
    shouldMove = true;
    if (!agent || !target) return;
    agent->ResetPath();
    agent->updateRotation = true;
    agent->SetDestination(target->position());
    if (anim) anim->SetBool("move", shouldMove);
}

void AnimalMovement::Update() {
    if (!agent || !anim) return;
    if (agent->remainingDistance() > agent->stoppingDistance) {
        shouldMove = true;
        if (!mTarget) {
            // The food was eaten or cleared on the way.
            engine::Log::Debug("AnimalMovements");
            GiveUpTarget();
            return;
        }
        // Only a target that moved needs a new path: the one the agent walks already leads there. Food that
        // rolled beyond the animals' ground has none; the animal leaves it there rather than eat it from
        // afar.
        if (glm::distance(agent->destination(), mTarget->position()) > 0.01f &&
            !agent->SetDestination(mTarget->position())) {
            GiveUpTarget();
            return;
        }
        anim->SetBool("move", true);
        UpdateWalkingParameters(*anim, transform(), smoothDeltaPosition, velocity, oldPosition);
    } else if (mTarget && shouldMove) {
        shouldMove = false;
        agent->isStopped = true;
        StartCoroutine(PerformActAtTarget());
    }
}

void AnimalMovement::GiveUpTarget() {
    mTarget = nullptr;
    agent->SetDestination(transform().position());
    shouldMove = false;
    agent->isStopped = true;
    StartCoroutine(RotateAnimal());
}

void AnimalMovement::TurnBack() {
    anim->SetBool("move", true);
    if (transform().eulerAngles().y != kFacingPlayer.y) anim->SetFloat("turning", 1.0f);
    engine::Tween::Rotate(transform(), kFacingPlayer, 1.0f);
}

engine::Routine AnimalMovement::PerformActAtTarget() {
    agent->updateRotation = false;
    if (FirstAct) {
        TurnBack();
        co_await engine::WaitForSeconds{1.0f};
        anim->SetBool("move", false);
        while (!FirstThrowAfterNewAnimal) co_await engine::NextFrame{};
        JumpAnimal();
        co_await engine::WaitForSeconds{1.0f};
        if (catcher_) catcher_->SetEnabled(false);
        co_await engine::WaitForSeconds{1.0f};
        agent->speed = speed;
        FirstAct = false;
        if (AnimalsManager::instance) AnimalsManager::instance->MoveAnimalToBack(this);
        co_return;
    }
    if (mTarget && mTarget->gameObject().GetComponent<ThrowableItem>()) {
        anim->SetBool("move", false);
        PlayCall();
        StartEatFood();
        co_await engine::WaitForSeconds{1.0f};
        EndEatFood();
        if (mTarget) {
            if (GameManager::instance) GameManager::instance->session.CountTaken();
            Destroy(&mTarget->gameObject());
        }
    }
    TurnBack();
    co_await engine::WaitForSeconds{1.0f};
    anim->SetBool("move", false);
    if (AnimalsManager::instance) AnimalsManager::instance->FreeAnimal(this);
    agent->stoppingDistance = StopingDistance;
}

engine::Routine AnimalMovement::RotateAnimal() {
    agent->updateRotation = false;
    anim->SetBool("move", false);
    TurnBack();
    co_await engine::WaitForSeconds{1.0f};
    anim->SetBool("move", false);
    if (AnimalsManager::instance) AnimalsManager::instance->FreeAnimal(this);
}

engine::Routine AnimalMovement::sound() {
    co_await engine::WaitForSeconds{1.2f};
    if (FirstAct) PlayCall();
}

void AnimalMovement::PlayCall() {
    // Every call follows the sound-effects switch.
    if (animalsound && SoundManager::GetSoundSetting() == 0) animalsound->Play();
}

void AnimalMovement::StartEatFood() {
    if (anim) anim->SetBool("eat", true);
}

void AnimalMovement::EndEatFood() {
    if (anim) anim->SetBool("eat", false);
}

void AnimalMovement::JumpAnimal() {
    if (anim) anim->SetTrigger("jump");
    const bool snatches = engine::Random::Range(0, 11) > 5;
    // Fed animals jump for joy only: while the feeding ability lasts, none snatches the food.
    const GameManager* manager = GameManager::instance.Get();
    const bool fed = manager && AbilityInForce(manager->activeAbility, Global::FeedTheAnimal);
    if (snatches && !fed && catcher_) catcher_->SetEnabled(true);
}

}  // namespace game
