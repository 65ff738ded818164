#include "gameplay/PortraitView.h"

#include <cmath>

#include "engine/gfx/Camera.h"
#include "engine/gfx/Screen.h"
#include "engine/object/GameObject.h"
#include "gameplay/ThrowMechanism.h"

namespace game {

void PortraitView::OnEnable() {
    Fit();
}

void PortraitView::Update() {
    Fit();
}

void PortraitView::Fit() {
    auto* camera = gameObject().GetComponent<engine::Camera>();
    if (!camera) return;
    const engine::Rect stage = ThrowMechanism::Stage();
    const float screenHeight = static_cast<float>(engine::Screen::height());
    if (stage.height <= 0.0f || screenHeight <= 0.0f) return;
    // The stage's height sees `fieldOfView`; the screen's is that much taller than the stage.
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f) * screenHeight / stage.height;
    camera->fieldOfView = glm::degrees(2.0f * std::atan(tanHalf));
}

}  // namespace game
