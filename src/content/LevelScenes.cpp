#include "content/Content.h"
#include "content/FoodTemplates.h"
#include "content/GardenScenery.h"
#include "content/GrumpelCharacter.h"
#include "content/PlayField.h"
#include "core/Global.h"
#include "engine/gfx/Camera.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneManager.h"
#include "gameplay/AnimalsManager.h"
#include "gameplay/CharacterMovement.h"
#include "gameplay/ThrowMechanism.h"

namespace content {

using engine::GameObject;
using engine::Vec3;

namespace {
void BuildGround(engine::Transform& parent) {
    auto& ground = GameObject::Create("Ground", &parent);
    ground.SetTag(game::Global::Tags::Ground);
    auto& slab = ground.AddComponent<engine::BoxCollider>();
    slab.SetSize({60, 1, 60});
    slab.SetCenter({0, -0.5f, 0});
    slab.SetFriction(0.9f);
}

void BuildCamera() {
    auto& view = GameObject::Create("Main Camera");
    view.SetTag("MainCamera");
    view.transform().SetPosition(playfield::kCameraPosition);
    view.transform().LookAt(playfield::kCameraLooksAt);
    auto& camera = view.AddComponent<engine::Camera>();
    camera.fieldOfView = playfield::kCameraFieldOfView;
    camera.backgroundColor = {0.53f, 0.81f, 0.98f, 1.0f};
}

// The seven targets, one above each standing position, kept apart from the character: they stay where
// they are while it walks.
std::vector<engine::Ref<engine::Transform>> BuildHeadPositions(engine::Transform& parent) {
    auto& targets = GameObject::Create("HeadPositions", &parent);
    std::vector<engine::Ref<engine::Transform>> positions;
    for (std::size_t i = 0; i < playfield::kStandingPositions.size(); ++i) {
        auto& head = GameObject::Create("HeadPosition" + std::to_string(i + 1), &targets.transform());
        const engine::Vec2 spot = playfield::kStandingPositions[i];
        head.transform().SetPosition({spot.x, playfield::kAimHeight, spot.y});
        positions.emplace_back(&head.transform());
    }
    return positions;
}

void BuildThrowMechanism(engine::Transform& parent) {
    auto& thrower = GameObject::Create("ThrowMechanism", &parent);
    thrower.transform().SetPosition(playfield::kCurrentItemAnchor);
    auto& current = GameObject::Create("CurrentFoodItem", &thrower.transform());
    current.transform().SetPosition(playfield::kCurrentItemAnchor);
    auto& next = GameObject::Create("NextFoodItem", &thrower.transform());
    next.transform().SetPosition(playfield::kNextItemAnchor);

    auto& mechanism = thrower.AddComponent<game::ThrowMechanism>();
    mechanism.CurrentFoodItemTransform = &current.transform();
    mechanism.NextFoodItemTransform = &next.transform();
    mechanism.flightTimes.assign(playfield::kFlightTimes.begin(), playfield::kFlightTimes.end());
    mechanism.ThrowablePrefabs = FoodPrefabs();
}

// The level's root object carries the scene's name: the game manager finds the level by it.
void BuildGarden() {
    auto& root = GameObject::Create(kGardenScene);
    BuildGardenScenery(root.transform());
    BuildGround(root.transform());
    auto& character = BuildGrumpelCharacter(root.transform());
    character.PossibleHeadPositions = BuildHeadPositions(root.transform());
    BuildThrowMechanism(root.transform());
    GameObject::Create("Animals", &root.transform()).AddComponent<game::AnimalsManager>();
    BuildCamera();
}
}  // namespace

void RegisterLevelScenes() {
    RegisterFoodTemplates();
    engine::SceneManager::RegisterScene(kGardenScene, BuildGarden);
}

}  // namespace content
