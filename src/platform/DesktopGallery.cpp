#include "platform/DesktopGallery.h"

#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/log/Log.h"
#include "platform/ChildProcess.h"
#include "platform/MainThread.h"
#include "platform/PortalFileChooser.h"

namespace platform {

std::shared_ptr<GalleryPicker> MachineGallery() {
    return std::make_shared<DesktopGallery>();
}

namespace {
std::string FirstLine(std::string text) {
    if (auto end = text.find('\n'); end != std::string::npos) text.resize(end);
    return text;
}

struct PendingPick {
    std::mutex lock;
    std::optional<std::string> path;
};

// Checks once a frame whether the dialog has answered, and hands the answer over on the main thread.
void AwaitPick(std::shared_ptr<PendingPick> pending, GalleryPicker::Answer answer) {
    MainThread::Post([pending = std::move(pending), answer = std::move(answer)]() mutable {
        std::optional<std::string> path;
        {
            std::lock_guard guard(pending->lock);
            path = pending->path;
        }
        if (path)
            answer(*path);
        else
            AwaitPick(std::move(pending), std::move(answer));
    });
}
}  // namespace

std::string PicturesFolder() {
    const auto asked = RunProcess({"xdg-user-dir", "PICTURES"});
    std::string folder = asked.exitCode == 0 ? FirstLine(asked.output) : std::string();
    if (folder.empty()) {
        const char* home = std::getenv("HOME");
        if (home && *home) folder = std::string(home) + "/Pictures";
    }
    return folder;
}

std::vector<std::string> DesktopGallery::DialogArguments(const std::string& program, const std::string& title,
                                                         const std::string& folder) {
    if (program == "kdialog")
        return {"kdialog",           "--title",    title,
                "--getopenfilename", folder + "/", "image/png image/jpeg image/webp"};
    return {"zenity", "--file-selection", "--title=" + title, "--filename=" + folder + "/",
            "--file-filter=Pictures | *.png *.PNG *.jpg *.JPG *.jpeg *.JPEG *.webp *.WEBP"};
}

GalleryPicker::Permission DesktopGallery::PickImage(const std::string& title, const std::string&,
                                                    Answer answer) {
    auto pending = std::make_shared<PendingPick>();
    const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    std::thread([pending, title, display] {
        // The portal's chooser where a portal runs; else a dialog program; else nothing to pick with.
        const std::string folder = PicturesFolder();
        auto picked = PortalFileChooser::PickImage(title, folder);
        if (!picked && display) {
            for (const char* program : {"zenity", "kdialog"}) {
                if (!FindProgram(program)) continue;
                const auto run = RunProcess(DialogArguments(program, title, folder));
                picked = run.exitCode == 0 ? FirstLine(run.output) : std::string();
                break;
            }
        }
        if (!picked)
            engine::Log::Info(
                "Gallery: no file dialog (desktop portal, zenity or kdialog){}; drop a picture onto "
                "the window instead",
                display ? "" : " and no display");
        std::lock_guard guard(pending->lock);
        pending->path = picked.value_or(std::string());
    }).detach();
    AwaitPick(std::move(pending), std::move(answer));
    return Permission::Granted;
}

}  // namespace platform
