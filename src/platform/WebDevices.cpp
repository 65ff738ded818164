// The browser's forms of the machine's devices, over what the page offers (src/app/web/devices.js): the
// cameras through getUserMedia, whose frames go from the video element straight into a GL texture; the
// picture picker as a file input; the share sheet through the Web Share API, or a download.
#include <emscripten.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <map>

#include "engine/log/Log.h"
#include "platform/CameraDevices.h"
#include "platform/GalleryPicker.h"
#include "platform/MainThread.h"
#include "platform/PictureFile.h"
#include "platform/ShareSheet.h"

// clang-format off
// The list as JSON into `out`; returns the bytes it needs (with the closing zero), more than `size` when it
// did not fit.
EM_JS(int, grumpel_camera_list, (char* out, int size), {
    const devices = Module["grumpelDevices"];
    const text = devices ? devices.cameraList() : "[]";
    stringToUTF8(text, out, size);
    return lengthBytesUTF8(text) + 1;
});

EM_JS(int, grumpel_camera_open, (const char* name, int width, int height), {
    return Module["grumpelDevices"].openCamera(UTF8ToString(name), width, height);
});

// 0 starting, 1 playing, 2 failed, 3 refused; the reason of a failure into `error`.
EM_JS(int, grumpel_camera_state, (int handle, char* error, int size), {
    const stream = Module["grumpelDevices"].cameras.streams.get(handle);
    stringToUTF8(stream && stream.state === "failed" ? stream.error : "", error, size);
    if (!stream) return 2;
    if (stream.state !== "failed") return stream.state === "playing" ? 1 : 0;
    return stream.refused ? 3 : 2;
});

// Copies the video's newest frame into the stream's texture on the game's GL context, bottom row first as
// the engine's textures are; (texture, width, height) into `out`. 0 when no new frame came.
EM_JS(int, grumpel_camera_draw, (int handle, int* out), {
    const stream = Module["grumpelDevices"].cameras.streams.get(handle);
    if (!stream || stream.state !== "playing" || !stream.video || !GLctx) return 0;
    const video = stream.video;
    if (video.readyState < 2 || !video.videoWidth || !video.videoHeight) return 0;
    if (!stream.fresh && !stream.everyFrame && stream.texture) return 0;
    stream.fresh = false;
    const gl = GLctx;
    const previous = gl.getParameter(gl.TEXTURE_BINDING_2D);
    if (!stream.texture) {
        stream.texture = GL.getNewId(GL.textures);
        const texture = gl.createTexture();
        texture.name = stream.texture;
        GL.textures[stream.texture] = texture;
        gl.bindTexture(gl.TEXTURE_2D, texture);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
    }
    gl.bindTexture(gl.TEXTURE_2D, GL.textures[stream.texture]);
    gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, true);
    if (stream.width !== video.videoWidth || stream.height !== video.videoHeight) {
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, video);
        stream.width = video.videoWidth;
        stream.height = video.videoHeight;
    } else {
        gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, gl.RGBA, gl.UNSIGNED_BYTE, video);
    }
    gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, false);
    gl.bindTexture(gl.TEXTURE_2D, previous);
    HEAP32[(out >> 2) + 0] = stream.texture;
    HEAP32[(out >> 2) + 1] = stream.width;
    HEAP32[(out >> 2) + 2] = stream.height;
    return 1;
});

EM_JS(void, grumpel_camera_close, (int handle), {
    const stream = Module["grumpelDevices"].closeCamera(handle);
    if (stream && stream.texture && GLctx) {
        GLctx.deleteTexture(GL.textures[stream.texture]);
        GL.textures[stream.texture] = null;
    }
});

EM_JS(void, grumpel_pick_picture, (int id, const char* folder, double largest), {
    Module["grumpelDevices"].pickPicture(UTF8ToString(folder), largest, function(path, tooLarge) {
        Module["ccall"]("grumpel_picture_picked", null, ["number", "string", "number"], [id, path, tooLarge ? 1 : 0]);
    });
});

// 1: handed to the share sheet, 2: downloaded, 0: neither.
EM_JS(int, grumpel_share_file, (const char* path, const char* name), {
    let bytes;
    try {
        bytes = FS.readFile(UTF8ToString(path));
    } catch (e) {
        console.error("Share: the picture cannot be read: " + e);
        return 0;
    }
    const how = Module["grumpelDevices"].share(bytes, UTF8ToString(name));
    return how === "sheet" ? 1 : how === "download" ? 2 : 0;
});
// clang-format on

namespace platform {
namespace {

std::string CameraList() {
    std::string text(512, '\0');
    int needed = grumpel_camera_list(text.data(), static_cast<int>(text.size()));
    if (needed > static_cast<int>(text.size())) {
        text.assign(static_cast<std::size_t>(needed), '\0');
        needed = grumpel_camera_list(text.data(), needed);
    }
    text.resize(static_cast<std::size_t>(std::max(needed - 1, 0)));
    return text;
}

class BrowserStream final : public CameraStream {
  public:
    explicit BrowserStream(int handle) : handle_(handle) {}
    ~BrowserStream() override { grumpel_camera_close(handle_); }

    bool TakeFrame(CameraFrame&) override { return false; }
    bool drawsOnGpu() const override { return true; }
    bool DrawFrame(GpuFrame& frame) override {
        int out[3] = {0, 0, 0};
        if (!grumpel_camera_draw(handle_, out)) return false;
        frame = {static_cast<unsigned>(out[0]), out[1], out[2]};
        return true;
    }
    std::optional<std::string> failure() const override {
        char error[256] = {};
        const int state = grumpel_camera_state(handle_, error, static_cast<int>(sizeof error));
        const std::string why = error;
        refused_ = state == 3;
        if (state < 2) return std::nullopt;
        return why.empty() ? std::string("the camera stopped") : why;
    }
    bool refused() const override { return refused_; }
    // The browser turns a camera's frames to the screen as the screen turns (their sides swap with it), so
    // they come upright for the page; the view follows their shape as it changes.
    int videoRotationAngle() const override { return 0; }

  private:
    int handle_;
    mutable bool refused_ = false;
};

class BrowserCameras final : public CameraService {
  public:
    std::vector<WebCamDevice> devices() override {
        std::vector<WebCamDevice> list;
        const auto parsed = nlohmann::json::parse(CameraList(), nullptr, false);
        if (!parsed.is_array()) return list;
        for (const auto& entry : parsed)
            list.push_back({entry.value("name", std::string()), entry.value("front", false)});
        return list;
    }
    std::unique_ptr<CameraStream> Open(const std::string& deviceName, int width, int height,
                                       std::string&) override {
        return std::make_unique<BrowserStream>(grumpel_camera_open(deviceName.c_str(), width, height));
    }
};

// Picks waiting for the page's answer, by number.
std::map<int, GalleryPicker::Answer>& PendingPicks() {
    static std::map<int, GalleryPicker::Answer> picks;
    return picks;
}

constexpr const char* kPickedFolder = "/tmp/picked";

class BrowserGallery final : public GalleryPicker {
  public:
    Permission PickImage(const std::string&, const std::string&, Answer answer) override {
        static int next = 0;
        const int id = ++next;
        PendingPicks()[id] = std::move(answer);
        grumpel_pick_picture(id, kPickedFolder, static_cast<double>(kLargestPictureFile));
        return Permission::Granted;
    }
    std::shared_ptr<engine::Texture2D> LoadImageAtPath(const std::string& path, int maxSize,
                                                       std::string& error) override {
        // The page left a file too large to read where the picture would be: the loader's own refusal.
        if (path == tooLarge_) {
            error = "The file \"" + std::filesystem::path(path).filename().string() +
                    "\" is too large to be a photograph.";
            return nullptr;
        }
        return GalleryPicker::LoadImageAtPath(path, maxSize, error);
    }
    void Picked(const std::string& path, bool tooLarge) { tooLarge_ = tooLarge ? path : std::string(); }

  private:
    std::string tooLarge_;
};

std::shared_ptr<BrowserGallery>& TheGallery() {
    static auto gallery = std::make_shared<BrowserGallery>();
    return gallery;
}

// The phone's share sheet where the browser can give it files; else the picture is downloaded.
class BrowserShare final : public ShareSheet {
  public:
    std::string Share(const Request& request) override {
        if (request.files.empty()) return {};
        const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        std::tm local{};
        localtime_r(&now, &local);
        char name[64];
        std::strftime(name, sizeof name, "Grumpel Mate %Y-%m-%d %H.%M.%S.png", &local);
        switch (grumpel_share_file(request.files.back().c_str(), name)) {
            case 1:
                engine::Log::Info("Share: {} handed to the share sheet as {}", request.files.back(), name);
                return "Sent to the share sheet.";
            case 2:
                engine::Log::Info("Share: {} downloaded as {}", request.files.back(), name);
                return std::string("Downloaded as ") + name;
            default:
                return "The picture could not be saved.";
        }
    }
};

}  // namespace

std::shared_ptr<CameraService> MachineCameras() {
    return std::make_shared<BrowserCameras>();
}

std::shared_ptr<GalleryPicker> MachineGallery() {
    return TheGallery();
}

std::shared_ptr<ShareSheet> MachineShareSheet() {
    return std::make_shared<BrowserShare>();
}

}  // namespace platform

// The page's answer to a pick: the path of the copied file, or an empty one when the player cancelled.
extern "C" EMSCRIPTEN_KEEPALIVE void grumpel_picture_picked(int id, const char* path, int tooLarge) {
    auto& picks = platform::PendingPicks();
    const auto found = picks.find(id);
    if (found == picks.end()) return;
    auto answer = std::move(found->second);
    picks.erase(found);
    std::string picked = path ? path : "";
    platform::TheGallery()->Picked(picked, tooLarge != 0);
    platform::MainThread::Post([answer = std::move(answer), picked = std::move(picked)] { answer(picked); });
}
