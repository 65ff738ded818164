#include "avatar/CameraPopUp.h"
#include "content/Content.h"
#include "engine/gui/RectTransform.h"
#include "engine/object/GameObject.h"
#include "engine/object/Template.h"
#include "ui/GameOverUIPanel.h"
#include "ui/GamePlayUIPanel.h"
#include "ui/LevelCompleteUIPanel.h"
#include "ui/LevelSelectionUIPanel.h"
#include "ui/MainMenuUIPanel.h"
#include "ui/PauseUIPanel.h"
#include "ui/ShopUIPanel.h"

namespace content {

using engine::GameObject;
using engine::Template;

namespace {
// Panels cover the whole canvas; their widgets are laid out inside.
void Stretch(GameObject& root) {
    auto* rect = engine::RectTransform::Of(root);
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
}

void RegisterUi(const char* path, engine::TemplateBuilder builder) {
    Template::Register(path, std::move(builder), &engine::RectTransform::Make);
}

template <class PanelClass>
void RegisterPanel(const char* path) {
    RegisterUi(path, [](GameObject& root) {
        Stretch(root);
        root.AddComponent<PanelClass>();
    });
}
}  // namespace

void RegisterUiTemplates() {
    RegisterPanel<game::MainMenuUIPanel>("UI/MainMenu");
    RegisterPanel<game::LevelSelectionUIPanel>("UI/LevelSelection");
    RegisterPanel<game::GamePlayUIPanel>("UI/GamePlay");
    RegisterPanel<game::PauseUIPanel>("UI/Pause");
    RegisterPanel<game::PauseUIPanel>("UI/Settings");
    RegisterPanel<game::GameOverUIPanel>("UI/GameOver");
    RegisterPanel<game::LevelCompleteUIPanel>("UI/LevelComplete");
    RegisterPanel<game::ShopUIPanel>("UI/Shop");
    RegisterPanel<game::CameraPopUp>("UI/CameraPopup");
    RegisterUi("UI/ScoreEffectText", [](GameObject&) {});
    RegisterUi("UI/AbilityAlert", [](GameObject&) {});
    // The capture screen's own behaviour arrives with the photo pipeline.
    Template::Register("AvatarCapture", [](GameObject&) {});
}

}  // namespace content
