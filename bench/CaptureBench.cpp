// The camera capture of one 1280 x 720 frame: its pixel steps (quarter turn, mirror, mask resize, cut at the
// mask's alpha, trim) and the PNG encoding of the face, each beside OpenCV doing the same steps on the same
// input, in rounds of both ("x_opencv": ours / OpenCV, the median of the rounds with its range; below 1 ours
// is faster), at the mask size of a 720-pixel-high camera (half the mask's canvas size) and at the full
// size; and, for scale, the whole capture as a headless run makes it (the read-back through a render target
// is then a CPU copy, where a device reads the GPU). Both sides run on one thread, as the game's capture
// does on its main thread, and are timed in CPU time, which a busy machine disturbs less than wall time.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "BenchMain.h"
#include "BenchRuntime.h"
#include "avatar/PhotoPixels.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/RenderTexture.h"
#include "engine/gfx/Texture2D.h"

namespace {

using engine::Texture2D;
namespace px = game::photo_pixels;

constexpr int kWidth = 1280, kHeight = 720;

constexpr int kAngle = 90;  // a phone's back camera held upright

// The test photo stretched to a camera frame, so that the PNG codec sees a photo's detail.
std::shared_ptr<Texture2D> CameraFrame() {
    auto frame = Texture2D::LoadFile(GRUMPEL_BENCH_PHOTO);
    if (!frame) return Texture2D::Create(kWidth, kHeight);
    px::Resize(*frame, kWidth, kHeight);
    return frame;
}
std::shared_ptr<Texture2D> Mask() {
    auto mask = Texture2D::Load("Sprites/Capture/MaskMale");
    return mask ? mask : Texture2D::Create(600, 600);
}

struct Scene {
    bench_support::RuntimeScope runtime;
    std::shared_ptr<Texture2D> frame = CameraFrame(), mask = Mask();
};

// The capture's pixel steps on our textures; returns the trimmed face.
std::shared_ptr<Texture2D> OurSteps(const Texture2D& frame, const Texture2D& maskTexture, int scale) {
    auto upright = px::Rotate(frame, kAngle);
    auto mirrored = px::Mirror(*upright, true);
    auto mask = px::Resized(maskTexture, maskTexture.width() / scale, maskTexture.height() / scale);
    auto cut = px::CutOut(*mirrored, *mask, (mirrored->width() - mask->width()) / 2,
                          (mirrored->height() - mask->height()) / 2);
    const auto area = px::OpaqueArea(*cut);
    return area ? px::Crop(*cut, *area) : cut;
}

void BM_Capture_Ours(benchmark::State& state) {
    Scene s;
    for (auto _ : state) {
        auto target = engine::RenderTexture::Create(kWidth, kHeight, 32);
        engine::Graphics::Blit(*s.frame, *target);
        engine::RenderTexture::active = target;
        auto photo = Texture2D::Create(kWidth, kHeight);
        photo->ReadPixels({0, 0, kWidth, kHeight}, 0, 0);
        engine::RenderTexture::active.reset();
        benchmark::DoNotOptimize(OurSteps(*photo, *s.mask, 2)->EncodeToPNG().size());
    }
}
BENCHMARK(BM_Capture_Ours)->Unit(benchmark::kMillisecond);

cv::Mat AsMat(const Texture2D& t) {
    return cv::Mat(t.height(), t.width(), CV_8UC4, const_cast<engine::Color32*>(t.GetPixels32().data()))
        .clone();
}

cv::Mat OpenCvSteps(const cv::Mat& frame, const cv::Mat& maskImage, int scale) {
    const cv::Point2f centre(static_cast<float>(frame.cols / 2), static_cast<float>(frame.rows / 2));
    cv::Mat upright, mirrored, mask, out;
    // Rows run from the bottom in our frames; OpenCV's from the top: a clockwise turn is the same matrix
    // with the sign of the angle turned, and the result is compared only in cost.
    cv::warpAffine(frame, upright, cv::getRotationMatrix2D(centre, kAngle, 1.0), frame.size(),
                   cv::INTER_NEAREST, cv::BORDER_CONSTANT, cv::Scalar(0, 0, 0, 0));
    cv::flip(upright, mirrored, 1);
    cv::resize(maskImage, mask, cv::Size(maskImage.cols / scale, maskImage.rows / scale), 0, 0,
               cv::INTER_LINEAR);
    const cv::Rect place((mirrored.cols - mask.cols) / 2, (mirrored.rows - mask.rows) / 2, mask.cols,
                         mask.rows);
    cv::Mat alpha, inside;
    cv::extractChannel(mask, alpha, 3);
    cv::compare(alpha, 25, inside, cv::CMP_GT);
    out.create(mask.size(), CV_8UC4);
    out.setTo(cv::Scalar(255, 255, 255, 0));
    mirrored(place).copyTo(out, inside);
    cv::Mat outAlpha;
    cv::extractChannel(out, outAlpha, 3);
    return out(cv::boundingRect(outAlpha)).clone();
}

// CPU seconds of the calling thread.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
template <class F>
double PerCall(int calls, F&& work) {
    const double start = CpuSeconds();
    for (int i = 0; i < calls; ++i) work();
    return (CpuSeconds() - start) / calls;
}

constexpr int kRounds = 9, kCalls = 10;

// The pixel steps on the same frame and mask, ours then OpenCV's, round after round. The mask scale is the
// canvas units per camera pixel: 2 for a 720-pixel-high camera (1440 div 720), 1 for the full mask.
void BM_PixelSteps(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    Scene s;
    cv::setNumThreads(1);
    const cv::Mat frame = AsMat(*s.frame), mask = AsMat(*s.mask);
    bench_support::PairedRounds rounds;
    int ourWidth = 0, theirWidth = 0;
    for (auto _ : state)
        for (int round = 0; round < kRounds; ++round) {
            const double ours =
                PerCall(kCalls, [&] { ourWidth = OurSteps(*s.frame, *s.mask, scale)->width(); });
            rounds.Add(ours, PerCall(kCalls, [&] { theirWidth = OpenCvSteps(frame, mask, scale).cols; }));
        }
    rounds.Report(state, "opencv");
    state.counters["face_width"] = ourWidth;
    state.counters["opencv_face_width"] = theirWidth;
}
BENCHMARK(BM_PixelSteps)->ArgName("mask_scale")->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// The PNG of the same face (our steps' output), ours then OpenCV's, round after round.
void BM_Png(benchmark::State& state) {
    Scene s;
    cv::setNumThreads(1);
    const auto face = OurSteps(*s.frame, *s.mask, 2);
    cv::Mat bgra;
    cv::cvtColor(AsMat(*face), bgra, cv::COLOR_RGBA2BGRA);
    bench_support::PairedRounds rounds;
    std::size_t ourBytes = 0;
    std::vector<unsigned char> png;
    for (auto _ : state)
        for (int round = 0; round < kRounds; ++round) {
            const double ours = PerCall(kCalls, [&] { ourBytes = face->EncodeToPNG().size(); });
            rounds.Add(ours, PerCall(kCalls, [&] { cv::imencode(".png", bgra, png); }));
        }
    rounds.Report(state, "opencv");
    state.counters["png_bytes"] = static_cast<double>(ourBytes);
    state.counters["opencv_png_bytes"] = static_cast<double>(png.size());
}
BENCHMARK(BM_Png)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    return bench_support::RunBenchmarks(argc, argv);
}
