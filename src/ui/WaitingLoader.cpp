/*
 * Switches the overlay's whole game object on and off; `Awake` registers it before `Start` hides
 * it.
 */
#include "ui/WaitingLoader.h"

#include "engine/object/GameObject.h"

namespace game {

void WaitingLoader::Awake() {
    instance = this;
}

void WaitingLoader::Start() {
    hideLoader();
}

void WaitingLoader::showLoader() {
    gameObject().SetActive(true);
}

void WaitingLoader::hideLoader() {
    gameObject().SetActive(false);
}

}  // namespace game
