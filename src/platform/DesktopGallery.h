#pragma once
#include <string>
#include <vector>

#include "platform/GalleryPicker.h"

namespace platform {

/// The desktop's own file dialog, opening in the user's pictures folder: zenity or kdialog, whichever is
/// installed, run as a child process on a thread of its own so the game keeps drawing. Without a display or
/// a dialog program every pick is cancelled, with one line in the log saying why.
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
