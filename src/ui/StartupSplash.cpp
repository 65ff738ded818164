#include "ui/StartupSplash.h"

#include "engine/object/GameObject.h"
#include "ui/GamePlayUIPanel.h"
#include "ui/LevelSelectionUIPanel.h"
#include "ui/MainMenuUIPanel.h"

namespace game {

void StartupSplash::LateUpdate() {
    // The first screen covers the splash in the frame it appears; the splash goes at that frame's end.
    if (MainMenuUIPanel::instance || LevelSelectionUIPanel::instance || GamePlayUIPanel::instance)
        Destroy(&gameObject());
}

}  // namespace game
