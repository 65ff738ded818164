// The browser's forms of the machine's devices. The page has no camera or picture picker yet: each says so
// once in the log, and the booth offers what it can without them.
#include <emscripten.h>

#include <chrono>
#include <ctime>

#include "engine/log/Log.h"
#include "platform/CameraDevices.h"
#include "platform/GalleryPicker.h"
#include "platform/MainThread.h"
#include "platform/ShareSheet.h"

// clang-format off
EM_JS(int, grumpel_download_file, (const char* path, const char* name), {
    try {
        const bytes = FS.readFile(UTF8ToString(path));
        const url = URL.createObjectURL(new Blob([bytes], {type: "image/png"}));
        const link = document.createElement("a");
        link.href = url;
        link.download = UTF8ToString(name);
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
        return 1;
    } catch (e) {
        console.error("Share: download failed: " + e);
        return 0;
    }
});
// clang-format on

namespace platform {
namespace {

class BrowserCameras final : public CameraService {
  public:
    std::vector<WebCamDevice> devices() override {
        if (!said_) engine::Log::Info("Cameras: the browser build has no camera yet");
        said_ = true;
        return {};
    }
    std::unique_ptr<CameraStream> Open(const std::string& deviceName, int width, int height,
                                       std::string& error) override {
        return none_.Open(deviceName, width, height, error);
    }

  private:
    NoCameras none_;
    bool said_ = false;
};

class BrowserGallery final : public GalleryPicker {
  public:
    Permission PickImage(const std::string&, const std::string&, Answer answer) override {
        engine::Log::Info("Gallery: the browser build cannot pick a picture yet");
        MainThread::Post([answer = std::move(answer)] { answer({}); });
        return Permission::Denied;
    }
};

// Until the page can hand files to the phone's share sheet, a share is a download.
class BrowserShare final : public ShareSheet {
  public:
    std::string Share(const Request& request) override {
        if (request.files.empty()) return {};
        const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        std::tm local{};
        localtime_r(&now, &local);
        char name[64];
        std::strftime(name, sizeof name, "Grumpel Mate %Y-%m-%d %H.%M.%S.png", &local);
        if (!grumpel_download_file(request.files.back().c_str(), name))
            return "The picture could not be saved.";
        engine::Log::Info("Share: {} downloaded as {}", request.files.back(), name);
        return std::string("Downloaded as ") + name;
    }
};

}  // namespace

std::shared_ptr<CameraService> MachineCameras() {
    return std::make_shared<BrowserCameras>();
}

std::shared_ptr<GalleryPicker> MachineGallery() {
    return std::make_shared<BrowserGallery>();
}

std::shared_ptr<ShareSheet> MachineShareSheet() {
    return std::make_shared<BrowserShare>();
}

}  // namespace platform
