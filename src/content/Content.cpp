#include "content/Content.h"

namespace content {

void RegisterContent() {
    RegisterMenuScreens();
    RegisterUiTemplates();
    RegisterStartupScene();
    RegisterLevelScenes();
}

}  // namespace content
