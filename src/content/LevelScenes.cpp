#include "audio/WorldSounds.h"
#include "content/AnimalTemplates.h"
#include "content/BeachScenery.h"
#include "content/Content.h"
#include "content/FoodTemplates.h"
#include "content/GardenScenery.h"
#include "content/GrumpelCharacter.h"
#include "content/KitchenScenery.h"
#include "content/PlayField.h"
#include "content/SceneryKit.h"
#include "content/ThrowGuides.h"
#include "core/Global.h"
#include "engine/gfx/Camera.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneManager.h"
#include "engine/sound/AudioClip.h"
#include "engine/sound/AudioSource.h"
#include "gameplay/AnimalsManager.h"
#include "gameplay/CharacterMovement.h"
#include "gameplay/PortraitView.h"
#include "gameplay/ThrowMechanism.h"

namespace content {

using engine::GameObject;
using engine::Transform;
using engine::Vec3;

namespace {
GameObject& GroundSlab(engine::Transform& parent, const char* name, Vec3 center, Vec3 size) {
    auto& ground = GameObject::Create(name, &parent);
    ground.SetTag(game::Global::Tags::Ground);
    auto& slab = ground.AddComponent<engine::BoxCollider>();
    slab.SetSize(size);
    slab.SetCenter(center);
    slab.SetFriction(0.9f);
    return ground;
}

// A floor of 60 by 60 m with its top at y = 0. The animals walk on the garden inside the fence; only that
// part is baked into the navigation mesh (a bake of the whole floor would cost ten times more at every
// level load), the rest lies around it.
void BuildGround(engine::Transform& parent) {
    constexpr float kHalfWidth = 6.5f, kNear = -4.0f, kFar = 12.8f;
    GroundSlab(parent, "Ground", {0, -0.5f, (kNear + kFar) / 2}, {2 * kHalfWidth, 1, kFar - kNear})
        .AddComponent<engine::NavMeshSurface>();
    auto& beyond = GameObject::Create("GroundBeyond", &parent).transform();
    const float side = 30.0f - kHalfWidth;
    for (float x : {-1.0f, 1.0f})
        GroundSlab(beyond, "Ground", {x * (kHalfWidth + side / 2), -0.5f, 0}, {side, 1, 60});
    GroundSlab(beyond, "Ground", {0, -0.5f, (kNear - 30) / 2}, {2 * kHalfWidth, 1, kNear + 30});
    GroundSlab(beyond, "Ground", {0, -0.5f, (kFar + 30) / 2}, {2 * kHalfWidth, 1, 30 - kFar});
}

// What the animals walk around: the hedges, bushes, tree trunks and the back fence of the scenery.
void BuildGardenObstacles(engine::Transform& parent) {
    engine::Transform& obstacles = BuildObstacleGroup(parent);
    auto box = [&](Vec3 at, Vec3 size, float yaw = 0) { AddObstacleBox(obstacles, at, size, yaw); };
    for (float side : {-1.0f, 1.0f}) {
        box({side * 4.0f, 0.45f, 7.6f}, {1.2f, 0.9f, 5.6f}, side * 4);
        box({side * 3.05f, 0.35f, 11.9f}, {3.0f, 0.7f, 0.8f});
        box({side * 3.55f, 0.5f, 12.6f}, {5.0f, 1.0f, 0.2f});
        box({side * 8.4f, 0.5f, 12.6f}, {5.0f, 1.0f, 0.2f});
        box({side * 1.0f, 0.6f, 12.6f}, {0.3f, 1.2f, 0.3f});
    }
    const Vec3 bushes[] = {{-4.7f, 0, 11.0f}, {4.8f, 0, 11.3f}, {-1.6f, 0, 12.1f},
                           {1.7f, 0, 12.1f},  {-3.9f, 0, 5.7f}, {4.0f, 0, 5.9f}};
    for (Vec3 at : bushes) box(at + Vec3(0, 0.3f, 0), {1.0f, 0.6f, 1.0f});
    for (Vec3 at : {Vec3{-5.6f, 0.5f, 9.6f}, Vec3{5.8f, 0.5f, 10.2f}}) box(at, {0.5f, 1.0f, 0.5f});
}

Transform& Spot(engine::Transform& parent, const std::string& name, Vec3 at) {
    auto& spot = GameObject::Create(name, &parent);
    spot.transform().SetPosition(at);
    return spot.transform();
}

void BuildAnimals(engine::Transform& parent, Vec3 birdPosition) {
    auto& spots = GameObject::Create("IdleSpots", &parent);
    auto& animals = GameObject::Create("Animals", &parent);
    auto& manager = animals.AddComponent<game::AnimalsManager>();
    manager.AvialableIdleSpots = {&Spot(spots.transform(), "FrontIdleSpot", playfield::kFrontIdleSpot),
                                  &Spot(spots.transform(), "BackIdleSpot", playfield::kBackIdleSpot)};
    manager.BirdPosition = birdPosition;
}

// Life behind the lane: two walkers on their rounds, a duck by the gate, birds on a post and a hedge.
void BuildGardenDecorations(engine::Transform& parent) {
    auto& decor = GameObject::Create("Decorations", &parent);
    Transform& d = decor.transform();
    BuildGooseWalker(d, {-2.6f, 0, 10.6f}, Spot(d, "GooseGoal", {-1.3f, 0, 8.2f}),
                     Spot(d, "GooseSecond", {1.9f, 0, 9.4f}));
    BuildCatWalker(d, {2.7f, 0, 6.6f}, Spot(d, "CatGoal", {1.7f, 0, 5.7f}),
                   Spot(d, "CatSecond", {-2.3f, 0, 5.9f}));
    BuildWaddlingDuck(d, {0.4f, 0, 11.4f}, 200);
    BuildPerchedBird(d, {1.0f, 1.4f, 12.6f}, 180);
    BuildPerchedBird(d, {3.55f, 0.88f, 7.2f}, 235);
}

void BuildCamera(engine::Color background) {
    auto& view = GameObject::Create("Main Camera");
    view.SetTag("MainCamera");
    view.transform().SetPosition(playfield::kCameraPosition);
    view.transform().LookAt(playfield::kCameraLooksAt);
    auto& camera = view.AddComponent<engine::Camera>();
    camera.fieldOfView = playfield::kCameraFieldOfView;
    camera.backgroundColor = background;
    view.AddComponent<game::PortraitView>().fieldOfView = playfield::kCameraFieldOfView;
}

// The seven targets, one above each standing position, kept apart from the character: they stay where
// they are while it walks.
std::vector<engine::Ref<engine::Transform>> BuildHeadPositions(engine::Transform& parent) {
    auto& targets = GameObject::Create("HeadPositions", &parent);
    std::vector<engine::Ref<engine::Transform>> positions;
    for (std::size_t i = 0; i < playfield::kStandingPositions.size(); ++i) {
        auto& head = GameObject::Create("HeadPosition" + std::to_string(i + 1), &targets.transform());
        const engine::Vec2 spot = playfield::kStandingPositions[i];
        head.transform().SetPosition({spot.x, playfield::kMouthHeight, spot.y});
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
    mechanism.currentItemHeight = playfield::kCurrentItemAnchor.y;
    mechanism.nextItemHeight = playfield::kNextItemAnchor.y;
    mechanism.flightTimes.assign(playfield::kFlightTimes.begin(), playfield::kFlightTimes.end());
    mechanism.minX = -playfield::kSideSwipe;
    mechanism.maxX = playfield::kSideSwipe;
    mechanism.magnitudeMargin = playfield::kRiseStep;
    mechanism.reduce = playfield::kThrustReduce;
    BuildThrowGuides(thrower.transform(), mechanism);
    mechanism.ThrowablePrefabs = FoodPrefabs();
}

// What sets one world of levels apart; the play field itself (the ground, the character, the throw, the
// animals' spots, the camera) is the same in every world, so every level plays by the same geometry.
struct World {
    const char* scene;
    void (*scenery)(engine::Transform&);
    void (*obstacles)(engine::Transform&);
    void (*decorations)(engine::Transform&);
    engine::Color background;  // the camera's, behind everything
    Vec3 birdPosition;         // where a level's bird lands
    const char* music;         // "Audio/" + name
    const char* ambience;      // a background loop, or none
};

const World kWorlds[] = {
    {kGardenScene,
     BuildGardenScenery,
     BuildGardenObstacles,
     BuildGardenDecorations,
     {0.53f, 0.81f, 0.98f, 1.0f},
     playfield::kBirdPosition,
     "Music",
     nullptr},
    {kBeachScene,
     BuildBeachScenery,
     BuildBeachObstacles,
     BuildBeachDecorations,
     {0.56f, 0.84f, 0.99f, 1.0f},
     {-3.5f, 0.9f, 6.0f},
     "BeachMusic",
     "Waves"},
    {kKitchenScene,
     BuildKitchenScenery,
     BuildKitchenObstacles,
     BuildKitchenDecorations,
     {1.0f, 0.91f, 0.72f, 1.0f},
     {-3.5f, 0.9f, 6.1f},
     "KitchenMusic",
     "Kitchen"},
};

void BuildSounds(engine::Transform& parent, const World& world) {
    auto& sounds = GameObject::Create("WorldSounds", &parent);
    auto& world_ = sounds.AddComponent<game::WorldSounds>();
    world_.music = engine::AudioClip::LoadResource(std::string("Audio/") + world.music);
    if (!world.ambience) return;
    auto& ambience = sounds.AddComponent<engine::AudioSource>();
    ambience.SetClip(engine::AudioClip::LoadResource(std::string("Audio/") + world.ambience));
    ambience.SetLoop(true);
    ambience.SetVolume(0.12f);
    world_.ambience = &ambience;
}

// The level's root object carries the scene's name: the game manager finds the level by it.
void BuildWorld(const World& world) {
    auto& root = GameObject::Create(world.scene);
    world.scenery(root.transform());
    BuildGround(root.transform());
    auto& character = BuildGrumpelCharacter(root.transform());
    character.PossibleHeadPositions = BuildHeadPositions(root.transform());
    BuildThrowMechanism(root.transform());
    world.obstacles(root.transform());
    BuildAnimals(root.transform(), world.birdPosition);
    world.decorations(root.transform());
    BuildSounds(root.transform(), world);
    BuildCamera(world.background);
}
}  // namespace

void RegisterLevelScenes() {
    RegisterFoodTemplates();
    RegisterAnimalTemplates();
    for (const World& world : kWorlds)
        engine::SceneManager::RegisterScene(world.scene, [&world] { BuildWorld(world); });
}

}  // namespace content
