#include "gameplay/ThrowableItem.h"

#include <cmath>

#include "audio/SoundManager.h"
#include "core/Abilities.h"
#include "core/GameManager.h"
#include "core/Global.h"
#include "engine/log/Log.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/time/Time.h"
#include "gameplay/AnimalsManager.h"
#include "gameplay/CharacterMovement.h"

namespace game {

using engine::Log;

const GameData::FoodItem* ThrowableItem::foodItem() {
    // A lookup that fails is tried again on the next call, so callers must accept null until the
    // manager and a matching record exist.
    if (!mfoodItem && GameManager::instance)
        if (const auto* record = GameManager::instance->gameData.FindFoodItem(foodItemKey))
            mfoodItem = *record;
    return mfoodItem ? &*mfoodItem : nullptr;
}

void ThrowableItem::Start() {
    foodItem();
    // Counted from the item's Start, not from the throw, and in real time.
    startTime = static_cast<float>(engine::Time::realtimeSinceStartup());
}

void ThrowableItem::Update() {
    GameManager* manager = GameManager::instance.Get();
    if (!manager || !manager->GamePlayObjectPrefab) Destroy(&gameObject());
    // The throw lit the fire during a streak; it goes out with the streak.
    if (manager && manager->StreakCounter == 0 && FireEffect) FireEffect->SetActive(false);
}

// The pull is a force of each physics step, so that it is as strong every second at any frame rate: pushed
// once a frame, it grew and shrank with the frame rate. Its size was tuned at 60 frames a second, a push
// in every frame; the steps keep that pull.
void ThrowableItem::FixedUpdate() {
    if (GameManager::instance) PullTowardFace();
}

void ThrowableItem::PullTowardFace() {
    const GameManager& manager = *GameManager::instance;
    if (!Thrown || Destroying || engine::Time::realtimeSinceStartup() - startTime <= 0.2) return;
    if (!manager.character || !AbilityInForce(manager.activeAbility, Global::VaccumInhaler)) return;
    if (!manager.character->Face || !rigidbody) return;
    heading = manager.character->Face->transform().position() - transform().position();
    distance = glm::length(heading);
    if (distance <= 0) return;
    const engine::Vec3 n = heading / distance;
    // The pull scales with the ratio of the sideways and vertical offsets to the depth offset; level with
    // the face in depth that ratio has no value, and a pull of infinite size would wreck the body.
    if (std::abs(n.z) < 1e-4f) return;
    direction = {n.x / n.z * 3.0f, n.y / n.z * 3.0f, n.z};
    constexpr float kFramesPerStep = 60.0f * engine::Time::kFixedStep;
    if (distance < Global::MagnetMinDistance)
        rigidbody->AddForce(direction * (Global::MagnetForce * kFramesPerStep));
}

void ThrowableItem::OnCollisionEnter(const engine::Collision& collision) {
    Log::Debug("OnCollisionEnter...");
    const std::string& tag = collision.tag;
    GameManager* manager = GameManager::instance.Get();
    if (MouthHit && !Destroying && tag == Global::Tags::PlayerMouth) {
        if (manager) manager->AteFoodItem(foodItem());
        Log::Debug("OnCollisionEnter... EatFood");
        if (CharacterMovement::instance) CharacterMovement::instance->EatFood();
        Destroy(&gameObject());
        Destroying = true;
    } else if ((!Destroying && tag == Global::Tags::Ground) || tag == "FoodItems") {
        OnMissed();
    } else if (tag == "Animals") {
        Log::Debug("OnCollisionEnter... Animals ");
        if (manager) manager->session.CountTaken();
        if (CharacterMovement::instance) CharacterMovement::instance->AnimalEatFood();
        Destroy(&gameObject());
        Destroying = true;
    } else if (tag == "head") {
        Log::Debug("OnCollisionEnter... head ");
        StartCoroutine(WaitForEat());
        // Contacts of one physics step all arrive before the item goes: a settled item is not eaten again.
        if (!Destroying && manager && AbilityInForce(manager->activeAbility, Global::VaccumInhaler)) {
            manager->AteFoodItem(foodItem());
            Log::Debug("OnCollisionEnter... AteFoodItem ");
            if (CharacterMovement::instance) CharacterMovement::instance->EatFood();
            Destroying = true;
            Destroy(&gameObject());
        }
    }
}

void ThrowableItem::OnMissed() {
    if (rigidbody) {
        rigidbody->SetVelocity(engine::Vec3(0.0f));
        rigidbody->SetAngularVelocity(engine::Vec3(0.0f));
    }
    if (hit) return;
    GameManager* manager = GameManager::instance.Get();
    const bool hitStreak = manager && manager->isAutoStreak;
    if (manager) manager->MissedFoodItem(foodItem());  // ends a streak earned by hits
    if (hitStreak && FireEffect) FireEffect->SetActive(false);
    if (CharacterMovement::instance) CharacterMovement::instance->ShowAngry();
    hit = true;
    if (SoundManager::instance) {
        SoundManager::instance->PlayMissFoodSound();
        SoundManager::instance->PlayLoseGameSound();
    }
    if (rigidbody) rigidbody->SetVelocity(engine::Vec3(0.0f));
    if (AnimalsManager::instance) AnimalsManager::instance->AddFood(this);
    Destroying = true;
}

engine::Routine ThrowableItem::WaitForEat() {
    co_await engine::WaitForSeconds{0.3f};
    if (!Destroying && SoundManager::instance) SoundManager::instance->PlayMissFoodSound();
}

}  // namespace game
