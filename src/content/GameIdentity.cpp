#include "content/GameIdentity.h"

namespace content {

engine::RuntimeOptions GameRuntimeOptions() {
    engine::RuntimeOptions options;
    options.applicationName = "grumpel";
    options.assetsFromExecutable = GRUMPEL_ASSETS_FROM_BIN;
    // Rounded, friendly letters (SIL Open Font License, packed beside it with its licence).
    options.defaultFont = "Fonts/Comfortaa-Bold";
    return options;
}

}  // namespace content
