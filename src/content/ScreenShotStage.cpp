#include "content/ScreenShotStage.h"

#include "content/GrumpelCharacter.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Light.h"
#include "engine/object/GameObject.h"

namespace content {

namespace {
// Far above the garden and out of every other camera's view.
constexpr engine::Vec3 kStage{0, 400, 0};
}  // namespace

game::ScreenShotCapture& BuildScreenShotStage(engine::Transform& parent) {
    // The camera's object carries the stage: showing or hiding it shows or hides the character and its light.
    auto& view = engine::GameObject::Create("ScreenShotStage", &parent);
    view.transform().SetPosition(kStage + engine::Vec3{0, 1.5f, -4.2f});
    view.transform().LookAt(kStage + engine::Vec3{0, 1.05f, 0});
    auto& camera = view.AddComponent<engine::Camera>();
    camera.fieldOfView = 42;
    camera.depth = 2;  // over the menus' sky
    camera.backgroundColor = {0.53f, 0.81f, 0.98f, 1.0f};

    auto& character = BuildGrumpelCharacter(view.transform());
    character.transform().SetPosition(kStage);
    character.transform().SetRotation(engine::Quat(1, 0, 0, 0));  // facing the camera, as in the garden
    character.PoseOnly = true;                                    // it only wears the neutral face
    character.SetEnabled(false);
    // No ability runs on the stage.
    for (auto& effect : {character.freezEffect, character.vecumeInhealerEffect})
        if (effect) effect->SetActive(false);

    auto& sun = engine::GameObject::Create("StageLight", &view.transform());
    sun.transform().SetEulerAngles({35, 20, 0});
    auto& light = sun.AddComponent<engine::Light>();
    light.color = {1.0f, 0.95f, 0.87f, 1};
    light.intensity = 0.8f;

    auto& capture = view.AddComponent<game::ScreenShotCapture>();
    capture.characterMovement = &character;
    view.SetActive(false);
    return capture;
}

}  // namespace content
