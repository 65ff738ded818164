#include "content/Content.h"
#include "engine/gfx/Camera.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "gameplay/AnimalsManager.h"
#include "gameplay/CharacterMovement.h"
#include "gameplay/ThrowMechanism.h"

namespace content {

using engine::GameObject;

namespace {
// The level's root object carries the scene's name: the game manager finds the level by it.
void BuildGarden() {
    auto& root = GameObject::Create(kGardenScene);
    auto& character = GameObject::Create("GrumpelMate", &root.transform());
    auto& freeze = GameObject::Create("FreezEffect", &character.transform());
    auto& whirlwind = GameObject::Create("WhirlwindEffect", &character.transform());
    auto& movement = character.AddComponent<game::CharacterMovement>();
    movement.freezEffect = &freeze;
    movement.vecumeInhealerEffect = &whirlwind;

    GameObject::Create("ThrowMechanism", &root.transform()).AddComponent<game::ThrowMechanism>();
    GameObject::Create("Animals", &root.transform()).AddComponent<game::AnimalsManager>();

    auto& camera = GameObject::Create("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<engine::Camera>().backgroundColor = {0.53f, 0.81f, 0.98f, 1.0f};
}
}  // namespace

void RegisterLevelScenes() {
    engine::SceneManager::RegisterScene(kGardenScene, BuildGarden);
}

}  // namespace content
