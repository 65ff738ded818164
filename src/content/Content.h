#pragma once

namespace content {

/// The scene the game opens with.
inline constexpr const char* kStartupScene = "Startup";
/// The worlds, the play fields that the levels of the design data name as their `Scene`.
inline constexpr const char* kGardenScene = "Garden";
inline constexpr const char* kBeachScene = "Beach";
inline constexpr const char* kKitchenScene = "Kitchen";

/// Registers every scene and template of the game.
void RegisterContent();

// Parts of RegisterContent, one per file.
void RegisterStartupScene();
void RegisterLevelScenes();
void RegisterMenuScreens();
void RegisterUiTemplates();
void RegisterGamePlayHud();
void RegisterServiceScreens();
void RegisterCaptureScreen();

}  // namespace content
