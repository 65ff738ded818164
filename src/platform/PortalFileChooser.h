#pragma once
#include <atomic>
#include <optional>
#include <string>

namespace platform {

/// The file chooser of the XDG desktop portal, over the session D-Bus: the desktop's own dialog, also from
/// inside a sandbox. Blocks until the player answers, so it runs on a thread of its own.
class PortalFileChooser {
  public:
    /// The picked file's path, or "" when the player cancelled or `stop` was set (the dialog is closed
    /// then); nullopt when no portal answers (none installed, or the call fails before a dialog shows), so
    /// that another dialog can be tried. An installed portal that is not running yet is started by the bus.
    /// `parent` names the game's window ("x11:..."; empty: none).
    static std::optional<std::string> PickImage(const std::string& title, const std::string& folder,
                                                const std::string& parent = {},
                                                const std::atomic<bool>* stop = nullptr);
    /// "/home/a b/x.png" from "file:///home/a%20b/x.png"; nullopt for anything but a local file URI.
    static std::optional<std::string> PathFromUri(const std::string& uri);
};

}  // namespace platform
