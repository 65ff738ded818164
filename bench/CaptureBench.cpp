// The camera capture of one 1280 x 720 frame: its pixel steps (quarter turn, mirror, mask resize, cut at the
// mask's alpha, trim) and the PNG encoding of the face, each beside OpenCV doing the same steps when OpenCV
// is installed; and, for scale, the whole capture as a headless run makes it (the read-back through a render
// target is then a CPU copy, where a device reads the GPU).
// Both sides run on one thread, as the game's capture does on its main thread. The run ends with the ratios
// ours / OpenCV of CPU time, which a busy machine disturbs less than wall time (below 1: ours is faster).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "BenchMain.h"
#include "BenchRuntime.h"
#include "avatar/PhotoPixels.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/RenderTexture.h"
#include "engine/gfx/Texture2D.h"

#ifdef GRUMPEL_BENCH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

using engine::Texture2D;
namespace px = game::photo_pixels;

constexpr int kWidth = 1280, kHeight = 720;

// The fastest repetition: what the code costs when the machine leaves it alone.
double Fastest(const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
}
constexpr int kAngle = 90;  // a phone's back camera held upright
constexpr int kScale = 2;   // 1440 div 720: the mask comes to half its canvas size in camera pixels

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
std::shared_ptr<Texture2D> OurSteps(const Texture2D& frame, const Texture2D& maskTexture) {
    auto upright = px::Rotate(frame, kAngle);
    auto mirrored = px::Mirror(*upright, true);
    auto mask = px::Resized(maskTexture, maskTexture.width() / kScale, maskTexture.height() / kScale);
    auto cut = px::CutOut(*mirrored, *mask, (mirrored->width() - mask->width()) / 2,
                          (mirrored->height() - mask->height()) / 2);
    const auto area = px::OpaqueArea(*cut);
    return area ? px::Crop(*cut, *area) : cut;
}

void BM_PixelSteps_Ours(benchmark::State& state) {
    Scene s;
    for (auto _ : state) benchmark::DoNotOptimize(OurSteps(*s.frame, *s.mask).get());
}
BENCHMARK(BM_PixelSteps_Ours)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

void BM_Png_Ours(benchmark::State& state) {
    Scene s;
    const auto face = OurSteps(*s.frame, *s.mask);
    std::size_t bytes = 0;
    for (auto _ : state) bytes = face->EncodeToPNG().size();
    state.counters["png_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Png_Ours)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

void BM_Capture_Ours(benchmark::State& state) {
    Scene s;
    for (auto _ : state) {
        auto target = engine::RenderTexture::Create(kWidth, kHeight, 32);
        engine::Graphics::Blit(*s.frame, *target);
        engine::RenderTexture::active = target;
        auto photo = Texture2D::Create(kWidth, kHeight);
        photo->ReadPixels({0, 0, kWidth, kHeight}, 0, 0);
        engine::RenderTexture::active.reset();
        benchmark::DoNotOptimize(OurSteps(*photo, *s.mask)->EncodeToPNG().size());
    }
}
BENCHMARK(BM_Capture_Ours)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

#ifdef GRUMPEL_BENCH_OPENCV
cv::Mat AsMat(const Texture2D& t) {
    return cv::Mat(t.height(), t.width(), CV_8UC4, const_cast<engine::Color32*>(t.GetPixels32().data()))
        .clone();
}

cv::Mat OpenCvSteps(const cv::Mat& frame, const cv::Mat& maskImage) {
    const cv::Point2f centre(static_cast<float>(frame.cols / 2), static_cast<float>(frame.rows / 2));
    cv::Mat upright, mirrored, mask, out;
    // Rows run from the bottom in our frames; OpenCV's from the top: a clockwise turn is the same matrix
    // with the sign of the angle turned, and the result is compared only in cost.
    cv::warpAffine(frame, upright, cv::getRotationMatrix2D(centre, kAngle, 1.0), frame.size(),
                   cv::INTER_NEAREST, cv::BORDER_CONSTANT, cv::Scalar(0, 0, 0, 0));
    cv::flip(upright, mirrored, 1);
    cv::resize(maskImage, mask, cv::Size(maskImage.cols / kScale, maskImage.rows / kScale), 0, 0,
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

struct CvScene : Scene {
    CvScene() { cv::setNumThreads(1); }
    cv::Mat frameMat = AsMat(*frame), maskMat = AsMat(*mask);
};

void BM_PixelSteps_OpenCV(benchmark::State& state) {
    CvScene s;
    for (auto _ : state) benchmark::DoNotOptimize(OpenCvSteps(s.frameMat, s.maskMat).data);
}
BENCHMARK(BM_PixelSteps_OpenCV)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

void BM_Png_OpenCV(benchmark::State& state) {
    CvScene s;
    const cv::Mat face = OpenCvSteps(s.frameMat, s.maskMat);
    cv::Mat bgra;
    cv::cvtColor(face, bgra, cv::COLOR_RGBA2BGRA);
    std::vector<unsigned char> png;
    for (auto _ : state) cv::imencode(".png", bgra, png);
    state.counters["png_bytes"] = static_cast<double>(png.size());
}
BENCHMARK(BM_Png_OpenCV)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

#endif

// Keeps each benchmark's time per iteration for the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            // With --benchmark_repetitions the fastest repetition stands for the benchmark.
            std::string name = run.benchmark_name();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "min") continue;
            if (const auto cut = name.rfind("_min"); cut != std::string::npos) name.resize(cut);
            times_[name] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const char* step : {"PixelSteps", "Png"}) {
            const auto ours = times_.find(std::string("BM_") + step + "_Ours");
            const auto theirs = times_.find(std::string("BM_") + step + "_OpenCV");
            if (ours == times_.end()) continue;
            if (theirs == times_.end()) {
                std::printf("%-10s ours / OpenCV: OpenCV not built in\n", step);
                continue;
            }
            std::printf("%-10s ours / OpenCV = %.2f\n", step, ours->second / theirs->second);
        }
    }

  private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    RatioReporter reporter;
    return bench_support::RunBenchmarks(argc, argv, &reporter);
}
