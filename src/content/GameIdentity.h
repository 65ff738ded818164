#pragma once
#include "engine/Runtime.h"

namespace content {

/// What the window's title bar says.
inline constexpr const char* kWindowTitle = "Grumpel Mate";

/// The runtime's options that make it this game: the folder and log name, the installed asset layout, the
/// font. Callers add paths, seed and log level.
engine::RuntimeOptions GameRuntimeOptions();

}  // namespace content
