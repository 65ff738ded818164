#pragma once
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

/// The device's share sheet: hand files to whatever the player chooses to share them with.
class ShareSheet {
  public:
    /// One request: the files attached by path (no MIME type).
    struct Request {
        std::vector<std::string> files;
    };
    virtual ~ShareSheet() = default;
    /// Opens the sheet for `request`; returns a short sentence for the player on what happened (empty when
    /// the sheet itself shows it). The outcome of the sheet is not waited for.
    virtual std::string Share(const Request& request) = 0;

    /// The sheet in use (the machine's own unless replaced).
    static ShareSheet& Current();
    /// Replaces the sheet; null puts the machine's own back.
    static void Use(std::shared_ptr<ShareSheet> sheet);
};

/// The machine's own sheet: the desktop's (DesktopShare) or the browser's.
std::shared_ptr<ShareSheet> MachineShareSheet();

/// The desktop's way: each file is copied into the pictures folder under a dated name, never over a file that
/// is there, and the folder is shown in the file manager (FileManager1 over D-Bus, else `xdg-open` on the
/// folder), each started as a child process with an argument list, on a thread of its own: the game does
/// not wait for the file manager.
class DesktopShare final : public ShareSheet {
  public:
    /// Shows a copied file; the default asks the file manager.
    using Show = std::function<void(const std::filesystem::path& copy)>;
    /// `folder` empty: the user's pictures folder, asked at each share.
    explicit DesktopShare(std::filesystem::path folder = {}, Show show = {});
    std::string Share(const Request& request) override;

    /// "Grumpel Mate 2026-12-25 10.54.07.png", or with " (2)", " (3)"... while that name is taken.
    static std::filesystem::path FreeName(const std::filesystem::path& folder, const std::string& stamp,
                                          const std::string& extension);
    /// `file:///...` with everything but unreserved characters and '/' percent-encoded.
    static std::string FileUri(const std::filesystem::path& file);
    /// Shows `file` in the file manager, or its folder when no file manager answers; waits for the answer.
    /// The asking process's id is in `running` while it runs (when given).
    static void ShowInFileManager(const std::filesystem::path& file, std::atomic<int>* running = nullptr);

  private:
    std::filesystem::path folder_;
    Show show_;
};

/// Records each request and copies nothing: for tests and scripted runs, which keep to their own folders.
class RecordingShare final : public ShareSheet {
  public:
    std::string Share(const Request& request) override;
    const std::vector<Request>& requests() const { return requests_; }

  private:
    std::vector<Request> requests_;
};

}  // namespace platform
