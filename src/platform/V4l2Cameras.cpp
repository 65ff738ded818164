// Linux cameras through V4L2. libv4l2 converts whatever the device delivers (MJPEG, YUYV, ...) to RGB24 for
// us. A capture thread reads frames and only hands over finished ones; the game's logic stays on the main
// thread.
#include <fcntl.h>
#include <libv4l2.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>
#include <thread>

#include "platform/CameraDevices.h"

namespace platform {

std::shared_ptr<CameraService> MachineCameras() {
    return std::make_shared<V4l2Cameras>();
}

namespace {
std::string Lower(std::string text) {
    // tolower is undefined for negative values, so bytes above 127 must arrive as unsigned.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// A laptop's own camera sits on a port the firmware marks as fixed, and usually says so in its name.
bool BuiltIn(const std::string& node, const std::string& card) {
    // Where this file is missing the read fails and the name decides.
    std::ifstream removable("/sys/class/video4linux/" + node + "/device/../removable");
    std::string word;
    if (removable >> word && word == "fixed") return true;
    const std::string name = Lower(card);
    for (const char* hint : {"integrated", "built-in", "builtin", "internal", "facetime"})
        if (name.find(hint) != std::string::npos) return true;
    return false;
}

// One open camera, read on a thread of its own. Run converts each frame outside the lock and puts
// it in `ready_`; TakeFrame swaps it out to the caller. `fresh_` marks a frame not yet taken, and
// a newer one replaces it, so a slow caller skips frames instead of queueing them. The stream owns
// `fd_`.
class V4l2Stream final : public CameraStream {
  public:
    V4l2Stream(int fd, int width, int height, std::size_t stride, std::size_t size)
        : fd_(fd), width_(width), height_(height), stride_(stride), size_(size) {
        // Started in the body, when the members that Run uses are already initialised.
        thread_ = std::thread([this] { Run(); });
    }
    ~V4l2Stream() override {
        // The thread uses `fd_` until it ends, so it is joined before the close. An idle wait in
        // select delays this by about a tenth of a second at most.
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        v4l2_close(fd_);
    }

    bool TakeFrame(CameraFrame& frame) override {
        std::lock_guard lock(mutex_);
        if (!fresh_) return false;
        std::swap(frame, ready_);
        fresh_ = false;
        return true;
    }
    std::optional<std::string> failure() const override {
        std::lock_guard lock(mutex_);
        return failure_;
    }

  private:
    void Run() {
        const std::size_t size = size_;
        std::vector<unsigned char> rgb(size);
        CameraFrame working{width_, height_, {}};
        while (!stop_) {
            fd_set set;
            // select overwrites the set, and on Linux the timeout too, so both are built anew each
            // round.
            FD_ZERO(&set);
            FD_SET(fd_, &set);
            timeval wait{0, 100000};  // looks at stop_ ten times a second
            const int ready = select(fd_ + 1, &set, nullptr, nullptr, &wait);
            if (ready < 0 && errno == EINTR) continue;
            if (ready < 0) return Fail(std::strerror(errno));
            if (ready == 0) continue;
            const auto got = v4l2_read(fd_, rgb.data(), size);
            // The device is opened non-blocking, so a read may still find nothing; that is no
            // failure.
            if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            if (got < 0) return Fail(std::strerror(errno));
            // At 640 x 480 with a stride of 1920, a frame needs 921600 bytes.
            if (static_cast<std::size_t>(got) < stride_ * height_) continue;  // a short frame is dropped
            working.pixels.resize(static_cast<std::size_t>(width_) * height_);
            for (int y = 0; y < height_; ++y) {  // the device's top row first; ours from the bottom
                // With 480 rows, our row 0 comes from the device's row 479. Rows are found by
                // stride, since a driver may pad them beyond three bytes a pixel.
                const unsigned char* in = &rgb[static_cast<std::size_t>(height_ - 1 - y) * stride_];
                engine::Color32* out = &working.pixels[static_cast<std::size_t>(y) * width_];
                for (int x = 0; x < width_; ++x, in += 3) out[x] = {in[0], in[1], in[2], 255};
            }
            std::lock_guard lock(mutex_);
            std::swap(working, ready_);
            fresh_ = true;
        }
    }
    // Run returns right after this, so no further frames come. The reason stays until the stream
    // is destroyed, and a frame finished earlier can still be taken.
    void Fail(const char* why) {
        std::lock_guard lock(mutex_);
        failure_ = why;
    }

    int fd_, width_, height_;
    std::size_t stride_, size_;
    // Set by the destructor's thread and read by the capture thread without the lock.
    std::atomic<bool> stop_{false};
    // Guards `ready_`, `fresh_` and `failure_`; mutable so that the const failure() can lock it.
    mutable std::mutex mutex_;
    CameraFrame ready_;
    bool fresh_ = false;
    std::optional<std::string> failure_;
    std::thread thread_;
};
}  // namespace

// Looks at the nodes afresh on each call. devices() and Open both go through here, so a listed
// name is found again as long as the same cameras are present.
std::vector<V4l2Cameras::Found> V4l2Cameras::Scan() const {
    std::vector<Found> found;
    std::error_code ec;
    std::vector<std::string> nodes;
    // With `ec`, a folder that cannot be opened gives an empty list instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator("/dev", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("video", 0) == 0) nodes.push_back(name);
    }
    std::sort(nodes.begin(), nodes.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;  // video2 before video10
    });
    for (const auto& node : nodes) {
        const std::string path = "/dev/" + node;
        const int fd = open(path.c_str(), O_RDWR | O_NONBLOCK);
        // A node that cannot be opened, for lack of rights for instance, is left out without a
        // message.
        if (fd < 0) continue;
        v4l2_capability cap{};
        const bool known = ioctl(fd, VIDIOC_QUERYCAP, &cap) == 0;
        close(fd);
        if (!known) continue;
        // `capabilities` speaks for the whole device, `device_caps` for this node alone. A
        // camera's metadata node would otherwise pass for a second camera.
        const auto caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
        if (!(caps & V4L2_CAP_VIDEO_CAPTURE) || !(caps & (V4L2_CAP_READWRITE | V4L2_CAP_STREAMING))) continue;
        // Bounded by the field's size, so the read stays inside it even without a closing zero.
        std::string card(reinterpret_cast<const char*>(cap.card),
                         strnlen(reinterpret_cast<const char*>(cap.card), sizeof cap.card));
        // Two cameras of one model would share a name: the second says where it is.
        const bool taken =
            std::any_of(found.begin(), found.end(), [&](const Found& f) { return f.device.name == card; });
        // Two cameras named "Cam" on video0 and video2 become "Cam" and "Cam (/dev/video2)". Open
        // finds cameras by name, so the names have to differ.
        if (taken) card += " (" + path + ")";
        found.push_back({{card, BuiltIn(node, card)}, path});
    }
    return found;
}

std::vector<WebCamDevice> V4l2Cameras::devices() {
    std::vector<WebCamDevice> list;
    for (auto& f : Scan()) list.push_back(f.device);
    return list;
}

std::unique_ptr<CameraStream> V4l2Cameras::Open(const std::string& deviceName, int requestedWidth,
                                                int requestedHeight, std::string& error) {
    for (const auto& f : Scan()) {
        if (f.device.name != deviceName) continue;
        const int fd = v4l2_open(f.path.c_str(), O_RDWR | O_NONBLOCK);
        if (fd < 0) {
            error = f.path + ": " + std::strerror(errno);
            return nullptr;
        }
        v4l2_format format{};
        format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        // A negative size would turn into a huge unsigned one; -1 would ask for 4294967295.
        format.fmt.pix.width = static_cast<unsigned>(std::max(requestedWidth, 1));
        format.fmt.pix.height = static_cast<unsigned>(std::max(requestedHeight, 1));
        format.fmt.pix.pixelformat = V4L2_PIX_FMT_RGB24;
        format.fmt.pix.field = V4L2_FIELD_ANY;
        // The driver picks the nearest size it has; libv4l2 makes RGB24 of any format.
        if (v4l2_ioctl(fd, VIDIOC_S_FMT, &format) < 0 || format.fmt.pix.pixelformat != V4L2_PIX_FMT_RGB24 ||
            format.fmt.pix.width == 0 || format.fmt.pix.height == 0) {
            error = f.path + ": no RGB picture format (" + std::strerror(errno) + ")";
            v4l2_close(fd);
            return nullptr;
        }
        const auto width = static_cast<int>(format.fmt.pix.width);
        const auto height = static_cast<int>(format.fmt.pix.height);
        // Never less than three bytes a pixel, whatever the driver reports: a width of 640 gives
        // at least 1920.
        const std::size_t stride = std::max<std::size_t>(format.fmt.pix.bytesperline, width * 3u);
        // A larger size from the driver is kept, so that the read buffer holds all it may deliver.
        const std::size_t size = std::max<std::size_t>(format.fmt.pix.sizeimage, stride * height);
        // From here the stream closes `fd`, and its thread is already reading.
        return std::make_unique<V4l2Stream>(fd, width, height, stride, size);
    }
    // Also the end for a camera unplugged since it was listed.
    error = "there is no camera named '" + deviceName + "'";
    return nullptr;
}

}  // namespace platform
