/*
 * Runs the registrations in turn, UI screens and templates first, scenes last.
 */
#include "content/Content.h"

namespace content {

void RegisterContent() {
    RegisterMenuScreens();
    RegisterUiTemplates();
    RegisterServiceScreens();
    RegisterCaptureScreen();
    RegisterStartupScene();
    RegisterLevelScenes();
}

}  // namespace content
