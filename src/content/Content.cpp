#include "content/Content.h"

namespace content {

void RegisterContent() {
    RegisterMenuScreens();
    RegisterUiTemplates();
    RegisterServiceScreens();
    RegisterStartupScene();
    RegisterLevelScenes();
}

}  // namespace content
