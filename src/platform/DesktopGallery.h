#pragma once
#include <string>
#include <vector>

#include "platform/GalleryPicker.h"

namespace platform {

/// The desktop's own file dialog, opening in the user's pictures folder over the game's window, on a thread
/// of its own so the game keeps drawing: the desktop portal's file chooser where one is installed (the bus
/// starts it), else zenity or kdialog, whichever is installed, as a child process. One dialog at a time: a
/// press while one is open opens no other. A dialog still open when the game quits is closed. Without any
/// of them the pick answers with no path and `pickProblem` says why.
class DesktopGallery final : public GalleryPicker {
  public:
    Permission PickImage(const std::string& title, const std::string& mimeFilter, Answer answer) override;
    std::string pickProblem() const override;
    /// A dialog is open.
    static bool dialogOpen();

    /// The argument list of the dialog `program` ("zenity" or "kdialog") for a pick in `folder`, over the
    /// window `parent` ("x11:<hex id>"; empty: none).
    static std::vector<std::string> DialogArguments(const std::string& program, const std::string& title,
                                                    const std::string& folder,
                                                    const std::string& parent = {});
};

/// The user's pictures folder (`xdg-user-dir PICTURES`, else ~/Pictures); empty when there is no home.
std::string PicturesFolder();

}  // namespace platform
