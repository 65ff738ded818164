/*
 * Lets the player pick a picture without stopping the main thread. A pick starts a job on a single
 * worker, which tries the portal and then a dialog program, and leaves its result in a small
 * locked record. Meanwhile the main thread looks at that record through a callback that posts
 * itself again until a path is there, then calls the answer. An empty path means that nothing was
 * picked; the reason, if there is one, is kept until the next pick ends.
 */
#include "platform/DesktopGallery.h"

#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>

#include "engine/Runtime.h"
#include "engine/gfx/Window.h"
#include "engine/log/Log.h"
#include "platform/ChildProcess.h"
#include "platform/DesktopWorker.h"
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

// Shared by the worker, which fills it once, and the main thread, which polls it. A path without a
// value means no answer yet; an empty string is an answer, namely that no picture was picked.
struct PendingPick {
    std::mutex lock;
    std::optional<std::string> path;
    std::string problem;
};

// Main thread only: why the last pick found no dialog.
std::string& LastProblem() {
    static std::string problem;
    return problem;
}

DesktopWorker& Dialogs() {
    static DesktopWorker worker;
    return worker;
}

void CloseDialogs() {
    Dialogs().StopAndJoin();
}

// Checks once a frame whether the dialog has answered, and hands the answer over on the main thread.
void AwaitPick(std::shared_ptr<PendingPick> pending, GalleryPicker::Answer answer) {
    MainThread::Post([pending = std::move(pending), answer = std::move(answer)]() mutable {
        std::optional<std::string> path;
        std::string problem;
        {
            std::lock_guard guard(pending->lock);
            path = pending->path;
            problem = pending->problem;
        }
        // Both captures are moved on into the next post, which is why the lambda is mutable.
        // Nothing may use them after this line.
        if (!path) return AwaitPick(std::move(pending), std::move(answer));
        // Set before the answer runs, so that the callback can already ask pickProblem() about
        // this pick. A pick that went well clears the older text.
        LastProblem() = problem;
        answer(*path);
    });
}

// "0x1e00007" from "x11:1e00007"; empty for anything else.
std::string X11Window(const std::string& parent) {
    // The id must have something after the prefix: "x11:" alone has size 4 and gives an empty
    // string, so no --attach argument is made from it.
    return parent.rfind("x11:", 0) == 0 && parent.size() > 4 ? "0x" + parent.substr(4) : std::string();
}
}  // namespace

std::string PicturesFolder() {
    const auto asked = RunProcess({"xdg-user-dir", "PICTURES"});
    std::string folder = asked.exitCode == 0 ? FirstLine(asked.output) : std::string();
    // Reached with an empty folder when xdg-user-dir is missing, fails or prints nothing.
    if (folder.empty()) {
        const char* home = std::getenv("HOME");
        if (home && *home) folder = std::string(home) + "/Pictures";
    }
    return folder;
}

std::vector<std::string> DesktopGallery::DialogArguments(const std::string& program, const std::string& title,
                                                         const std::string& folder,
                                                         const std::string& parent) {
    const std::string window = X11Window(parent);
    if (program == "kdialog") {
        std::vector<std::string> arguments{"kdialog", "--title", title};
        if (!window.empty()) arguments.insert(arguments.end(), {"--attach", window});
        // The slash at the end makes the dialog open inside the folder instead of taking its last
        // part as a file name. An empty folder becomes "/".
        arguments.insert(arguments.end(),
                         {"--getopenfilename", folder + "/", "image/png image/jpeg image/webp"});
        return arguments;
    }
    std::vector<std::string> arguments{
        "zenity", "--file-selection", "--title=" + title, "--filename=" + folder + "/",
        "--file-filter=Pictures | *.png *.PNG *.jpg *.JPG *.jpeg *.JPEG *.webp *.WEBP"};
    if (!window.empty()) arguments.push_back("--attach=" + window);
    return arguments;
}

std::string DesktopGallery::pickProblem() const {
    return LastProblem();
}

bool DesktopGallery::dialogOpen() {
    return Dialogs().busy();
}

GalleryPicker::Permission DesktopGallery::PickImage(const std::string& title, const std::string&,
                                                    Answer answer) {
    auto pending = std::make_shared<PendingPick>();
    const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    // Read here and captured by value, so that the worker does not have to ask the window itself.
    const std::string parent = engine::Window::ParentWindowId();
    const bool started = Dialogs().Start([pending, title, display, parent](DesktopWorker::Job& job) {
        // The portal's chooser where one is installed; else a dialog program; else nothing to pick with.
        const std::string folder = PicturesFolder();
        auto picked = PortalFileChooser::PickImage(title, folder, parent, &job.stop);
        if (!picked && display && !job.stop) {
            for (const char* program : {"zenity", "kdialog"}) {
                if (!FindProgram(program)) continue;
                const auto run = RunProcess(DialogArguments(program, title, folder, parent), &job.child);
                // A cancelled or terminated dialog gives an empty path, not nullopt, so it counts
                // as an answer and sets no problem text.
                picked = run.exitCode == 0 ? FirstLine(run.output) : std::string();
                // The first program found settles the pick. If zenity is there but fails, kdialog
                // is not tried.
                break;
            }
        }
        std::string problem;
        if (!picked) {
            engine::Log::Info(
                "Gallery: no file dialog (desktop portal, zenity or kdialog){}; drop a picture onto "
                "the window instead",
                display ? "" : " and no display");
            problem = "There is no file dialog here: drop a picture onto the window instead.";
        }
        // Path and problem are set under one lock, so the poll sees both or neither.
        std::lock_guard guard(pending->lock);
        pending->path = picked.value_or(std::string());
        pending->problem = problem;
    });
    // The answer of this press is dropped without being called; the dialog already open still
    // answers its own.
    if (!started) {
        engine::Log::Info("Gallery: a file dialog is open already");
        return Permission::Granted;
    }
    engine::Runtime::AddShutdownHook(&CloseDialogs);
    AwaitPick(std::move(pending), std::move(answer));
    return Permission::Granted;
}

}  // namespace platform
