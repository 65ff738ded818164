/*
 * Reads the face's world position anew in each LateUpdate and places the camera before aiming it,
 * since LookAt works from where it stands.
 */
#include "gameplay/MagnetViewCamera.h"

#include "core/GameManager.h"
#include "gameplay/CharacterMovement.h"

namespace game {

void MagnetViewCamera::LateUpdate() {
    const GameManager* manager = GameManager::instance.Get();
    if (!manager || !manager->character || !manager->character->Face) return;
    const engine::Vec3 face = manager->character->Face->transform().position();
    transform().SetPosition(face + offset);
    transform().LookAt(face + lookOffset);
}

}  // namespace game
