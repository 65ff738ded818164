#pragma once

namespace content {

/// The scene the game opens with.
inline constexpr const char* kStartupScene = "Startup";

/// Registers every scene and template of the game.
void RegisterContent();

}  // namespace content
