#include "content/Content.h"

#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace content {

void RegisterContent() {
    // The start-up scene holds the long-lived managers; they arrive with the game's subsystems.
    engine::SceneManager::RegisterScene(kStartupScene, [] { engine::GameObject::Create("Startup"); });
}

}  // namespace content
