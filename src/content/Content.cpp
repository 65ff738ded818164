#include "content/Content.h"

namespace content {

void RegisterContent() {
    RegisterUiTemplates();
    RegisterStartupScene();
    RegisterLevelScenes();
}

}  // namespace content
