#pragma once
#include <string>
#include <vector>

#include "platform/GalleryPicker.h"

namespace platform {

/// The desktop's own file dialog, opening in the user's pictures folder, on a thread of its own so the game
/// keeps drawing: the desktop portal's file chooser where a portal runs, else zenity or kdialog, whichever is
/// installed, as a child process. Without any of them every pick is cancelled, with a line in the log.
class DesktopGallery final : public GalleryPicker {
  public:
    Permission PickImage(const std::string& title, const std::string& mimeFilter, Answer answer) override;

    /// The argument list of the dialog `program` ("zenity" or "kdialog") for a pick in `folder`.
    static std::vector<std::string> DialogArguments(const std::string& program, const std::string& title,
                                                    const std::string& folder);
};

/// The user's pictures folder (`xdg-user-dir PICTURES`, else ~/Pictures); empty when there is no home.
std::string PicturesFolder();

}  // namespace platform
