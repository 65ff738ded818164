#pragma once
#include <string_view>

namespace game {

/// The bridge to the phone's own camera and photo-library permission prompts. Each call names the object and
/// the method that receive the answer. Elsewhere than on such a phone there is nothing to ask, so every call
/// does nothing, and no flow of the game calls them.
struct iOSCameraPermission {
    static void VerifyPermission(std::string_view, std::string_view) {}
    static void VerifyPermissionAndOpenSettings(std::string_view, std::string_view) {}
    static void VerifyPhotoPermission(std::string_view, std::string_view) {}
    static void VerifyPhotoPermissionAndOpenSettings(std::string_view, std::string_view) {}
};

}  // namespace game
