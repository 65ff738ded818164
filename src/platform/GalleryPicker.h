#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/Texture2D.h"

namespace platform {

/// The device's picture gallery: ask for access, let the player pick one picture, load a picture file.
class GalleryPicker {
  public:
    enum class Permission { Denied, Granted };
    /// Called with the path the player picked, or an empty one when they cancelled; always through
    /// MainThread, never inside the call that opened the picker.
    using Answer = std::function<void(std::string path)>;

    virtual ~GalleryPicker() = default;
    virtual Permission RequestPermission() { return Permission::Granted; }
    /// Opens the picker for one picture with a title and a MIME filter ("image/*"); returns the permission.
    virtual Permission PickImage(const std::string& title, const std::string& mimeFilter, Answer answer) = 0;
    /// Why the last pick answered with no path although the player cancelled nothing (no picker could be
    /// shown), for the player; empty after a pick or a cancel.
    virtual std::string pickProblem() const { return {}; }
    /// Loads a picture file as a texture of at most `maxSize` on its longer side, upright; null with the
    /// player's message in `error` when the file cannot be used.
    virtual std::shared_ptr<engine::Texture2D> LoadImageAtPath(const std::string& path, int maxSize,
                                                               std::string& error);

    /// The picker in use (the desktop's own unless replaced).
    static GalleryPicker& Current();
    /// Replaces the picker; null puts the desktop one back.
    static void Use(std::shared_ptr<GalleryPicker> picker);
};

/// The machine's own picker: the desktop's file dialog (DesktopGallery) or the browser's.
std::shared_ptr<GalleryPicker> MachineGallery();

/// Answers each pick with the next of the paths it was given (cancels once they run out), and records every
/// request: for tests and the scripted capture.
class ScriptedGallery final : public GalleryPicker {
  public:
    explicit ScriptedGallery(std::vector<std::string> answers = {})
        : answers_(answers.begin(), answers.end()) {}
    Permission PickImage(const std::string& title, const std::string& mimeFilter, Answer answer) override;
    void Queue(std::string path) { answers_.push_back(std::move(path)); }

    struct Request {
        std::string title, mimeFilter;
    };
    const std::vector<Request>& requests() const { return requests_; }

  private:
    std::deque<std::string> answers_;
    std::vector<Request> requests_;
};

}  // namespace platform
