/*
 * Holds the camera service in use and plays picture files as if they were cameras. Opening a
 * virtual camera decodes its first frame, so an unreadable source fails there and not later in the
 * stream. The stream then picks frames by elapsed time, turns each one by the set rotation and
 * hands it over once.
 */
#include "platform/CameraDevices.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/Texture2D.h"
#include "engine/time/Time.h"

namespace platform {

namespace {
std::shared_ptr<CameraService>& Slot() {
    // Starts out filled, and Use never stores null, so Current can dereference the slot unchecked.
    static std::shared_ptr<CameraService> service = std::make_shared<NoCameras>();
    return service;
}

// Compares in lower case, so "A.JPG" counts as well. The unsigned char parameter keeps bytes above
// 127 within the range tolower accepts.
bool IsPicture(const std::filesystem::path& path) {
    auto ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

std::optional<CameraFrame> Decode(const std::filesystem::path& file, std::string& error) {
    auto texture = engine::Texture2D::LoadFile(file.string());
    if (!texture) {
        error = "cannot read the picture '" + file.string() + "'";
        return std::nullopt;
    }
    return CameraFrame{texture->width(), texture->height(), texture->GetPixels32()};
}

// Plays its frames at 30 a second of the game's clock; a single picture is handed over once and stays.
class PictureStream final : public CameraStream {
  public:
    // The first frame arrives decoded and waits in pending_, which matches shown_ starting at 0; a
    // single picture therefore needs no further reading.
    PictureStream(std::vector<std::filesystem::path> frames, int rotation, CameraFrame first)
        : frames_(std::move(frames)), rotation_(rotation), start_(engine::Time::realtimeSinceStartup()) {
        pending_ = TurnCounterClockwise(first, rotation_);
    }

    bool TakeFrame(CameraFrame& frame) override {
        // A failure is final: once a frame could not be read, the stream delivers nothing more and
        // failure() keeps the reason.
        if (failure_) return false;
        if (frames_.size() > 1) {
            // The index follows the clock and not the number of calls, so a slow caller skips
            // frames. Half a second in, the count is 15; with 10 frames that wraps to index 5.
            const auto at = static_cast<std::size_t>((engine::Time::realtimeSinceStartup() - start_) * 30.0);
            const std::size_t index = at % frames_.size();
            // Decodes only when the index moves on. A second call within the same thirtieth of a
            // second finds pending_ already emptied and returns false.
            if (index != shown_) {
                std::string error;
                auto next = Decode(frames_[index], error);
                if (!next) {
                    failure_ = error;
                    return false;
                }
                shown_ = index;
                pending_ = TurnCounterClockwise(*next, rotation_);
            }
        }
        if (!pending_) return false;
        frame = std::move(*pending_);
        // Moving out of an optional leaves it engaged, so without the reset the next call would
        // hand over an emptied frame.
        pending_.reset();
        return true;
    }
    std::optional<std::string> failure() const override { return failure_; }
    int videoRotationAngle() const override { return rotation_; }

  private:
    std::vector<std::filesystem::path> frames_;
    int rotation_;
    double start_;
    std::size_t shown_ = 0;
    std::optional<CameraFrame> pending_;
    std::optional<std::string> failure_;
};
}  // namespace

CameraService& CameraService::Current() {
    return *Slot();
}

void CameraService::Use(std::shared_ptr<CameraService> service) {
    Slot() = service ? std::move(service) : std::make_shared<NoCameras>();
}

std::unique_ptr<CameraStream> NoCameras::Open(const std::string& deviceName, int, int, std::string& error) {
    error = "there is no camera named '" + deviceName + "'";
    return nullptr;
}

CameraFrame TurnCounterClockwise(const CameraFrame& frame, int degrees) {
    const int w = frame.width, h = frame.height;
    // In C++ the remainder keeps the sign, hence the second step: -90 becomes 270, and 450 becomes
    // 90. Angles that are not quarter turns give back an unturned copy.
    const int turn = ((degrees % 360) + 360) % 360;
    if (turn == 0 || (turn != 90 && turn != 180 && turn != 270)) return frame;
    CameraFrame out;
    out.width = turn == 180 ? w : h;
    out.height = turn == 180 ? h : w;
    out.pixels.resize(frame.pixels.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int tx = x, ty = y;
            // Row 0 is the bottom, so y grows upward. In a frame 3 wide and 2 high, the bottom
            // right pixel (2, 0) goes to (1, 2), the top right of a result 2 wide and 3 high.
            if (turn == 90) tx = h - 1 - y, ty = x;  // right becomes up
            if (turn == 180) tx = w - 1 - x, ty = h - 1 - y;
            if (turn == 270) tx = y, ty = w - 1 - x;  // right becomes down
            out.pixels[static_cast<std::size_t>(ty) * out.width + tx] =
                frame.pixels[static_cast<std::size_t>(y) * w + x];
        }
    return out;
}

VirtualCameras::VirtualCameras(std::vector<std::filesystem::path> sources, int rotation)
    : sources_(std::move(sources)), rotation_(rotation) {}

std::string VirtualCameras::DeviceName(std::size_t index, const std::filesystem::path& source) {
    std::string name = index == 1 ? "Virtual front camera" : "Virtual back camera";
    // Numbers count from 1, so index 2 reads "Virtual back camera 3"; this also tells apart
    // sources that share a file name.
    if (index >= 2) name.append(" ").append(std::to_string(index + 1));
    return name.append(" (").append(source.filename().string()).append(")");
}

std::vector<WebCamDevice> VirtualCameras::devices() {
    std::vector<WebCamDevice> list;
    for (std::size_t i = 0; i < sources_.size(); ++i) list.push_back({DeviceName(i, sources_[i]), i == 1});
    return list;
}

// Finds the source by building each device name again, so the name must be one that devices()
// gave. The requested size plays no part.
std::unique_ptr<CameraStream> VirtualCameras::Open(const std::string& deviceName, int, int,
                                                   std::string& error) {
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        if (DeviceName(i, sources_[i]) != deviceName) continue;
        std::vector<std::filesystem::path> frames;
        std::error_code ec;
        // With an error code, a path that cannot be examined counts as no folder instead of
        // throwing; it is then tried as a picture, and Decode reports it.
        if (std::filesystem::is_directory(sources_[i], ec)) {
            for (const auto& entry : std::filesystem::directory_iterator(sources_[i], ec))
                if (entry.is_regular_file() && IsPicture(entry.path())) frames.push_back(entry.path());
            // Directory iteration has no fixed order. The sort compares text, so "10.png" plays
            // before "2.png" unless the numbers are padded with zeros.
            std::sort(frames.begin(), frames.end());
            if (frames.empty()) {
                error = "the folder '" + sources_[i].string() + "' holds no .png or .jpg frames";
                return nullptr;
            }
        } else {
            frames.push_back(sources_[i]);
        }
        auto first = Decode(frames.front(), error);
        if (!first) return nullptr;
        return std::make_unique<PictureStream>(std::move(frames), rotation_, std::move(*first));
    }
    error = "there is no camera named '" + deviceName + "'";
    return nullptr;
}

}  // namespace platform
