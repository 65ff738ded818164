/*
 * Turns a texture into a grey image for OpenCV's cascade detector and returns the biggest hit in
 * the texture's own coordinates; without GRUMPEL_FACE_DETECTION, stubs that need no OpenCV take
 * its place.
 */
#include "platform/FaceFinder.h"

#if GRUMPEL_FACE_DETECTION
#include <algorithm>
#include <vector>

#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>
#endif

namespace platform {

#if GRUMPEL_FACE_DETECTION
bool FaceFinder::Available() {
    return true;
}

std::optional<engine::Rect> FaceFinder::LargestFace(const engine::Texture2D& picture, std::string& error) {
    static cv::CascadeClassifier detector;
    // Runs on the first call only; a failed load is remembered too, so later calls report the same
    // error.
    static bool loaded = detector.load(GRUMPEL_FACE_CASCADE);
    if (!loaded) {
        error = "The face detector's data (" + std::string(GRUMPEL_FACE_CASCADE) + ") cannot be read.";
        return std::nullopt;
    }
    const int w = picture.width(), h = picture.height();
    // Grey, top row first, as the detector looks at pictures.
    cv::Mat grey(h, w, CV_8UC1);
    for (int y = 0; y < h; ++y) {
        // Texture rows count from the bottom, image rows from the top: with h = 100, y = 0 fills
        // row 99.
        auto* row = grey.ptr<std::uint8_t>(h - 1 - y);
        for (int x = 0; x < w; ++x) {
            const auto p = picture.GetPixel32(x, y);
            // The weights add up to 256, so the shift by 8 keeps white at 255.
            row[x] = static_cast<std::uint8_t>((p.r * 77 + p.g * 150 + p.b * 29) >> 8);
        }
    }
    cv::equalizeHist(grey, grey);
    std::vector<cv::Rect> faces;
    // A tenth of the shorter side, but at least 24 pixels: 48 for 640x480, 24 for 200x150.
    const int smallest = std::max(24, std::min(w, h) / 10);
    detector.detectMultiScale(grey, faces, 1.1, 5, 0, cv::Size(smallest, smallest));
    if (faces.empty()) return std::nullopt;
    const auto largest = *std::max_element(
        faces.begin(), faces.end(), [](const cv::Rect& a, const cv::Rect& b) { return a.area() < b.area(); });
    // Back to a bottom-left origin: with h = 480, a face at y = 100 that is 120 high starts at
    // 260.
    return engine::Rect{static_cast<float>(largest.x), static_cast<float>(h - largest.y - largest.height),
                        static_cast<float>(largest.width), static_cast<float>(largest.height)};
}
#else
bool FaceFinder::Available() {
    return false;
}

std::optional<engine::Rect> FaceFinder::LargestFace(const engine::Texture2D&, std::string& error) {
    error = "This build cannot find faces.";
    return std::nullopt;
}
#endif

}  // namespace platform
