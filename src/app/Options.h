#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/gfx/Color.h"
#include "engine/log/Log.h"
#include "engine/object/Math.h"

namespace app {

/// The longest run a command line may ask for: a week of game time.
inline constexpr double kMaxSeconds = 7 * 24 * 3600;
inline constexpr std::int64_t kMaxFrames = 7 * 24 * 3600 * 60;

/// The command line of the game.
struct Options {
    bool headless = false;
    std::filesystem::path dataDir;
    std::filesystem::path cacheDir;
    std::filesystem::path configDir;
    std::filesystem::path assetsDir;
    std::optional<std::int64_t> frames;
    std::optional<double> seconds;
    std::optional<std::uint64_t> seed;
    engine::LogLevel logLevel = engine::LogLevel::Info;
    int windowWidth = 540;  // --window WxH
    int windowHeight = 960;
    std::filesystem::path screenshot;  // written after the last frame of --frames/--seconds
    bool autoplay = false;
    std::pair<int, int> levels{1, 1};      // --levels A-B, first and last level to autoplay
    bool levelsGiven = false;              // --levels was on the command line
    std::optional<int> startLevel;         // --level N: straight into level N, for play-testing
    bool unlockAll = false;                // --unlock-all: the autoplay plays locked levels too
    bool noAds = false;                    // --no-ads: the advertising service stays off
    std::string boardUrl;                  // --board-url: the shared online board runs are reported to
    std::optional<engine::Rect> safeArea;  // --safe-area X,Y,W,H: a phone's notch-free part of the window
    std::vector<std::filesystem::path> cameraImages;  // --camera-image, each a virtual camera
    int cameraRotation = 0;                           // --camera-rotation, reported by the virtual cameras
    bool autocapture = false;                         // --autocapture: take the three faces and exit
    std::string gender = "male";                      // --gender, for --autocapture
    std::string galleryImage;                         // --gallery-image: what the gallery picker answers
    engine::Vec2 drag{0.0f};                          // --drag DX,DY: screen pixels, for --autocapture
    int zoomSteps = 0;                                // --zoom-steps N: pinch steps (negative: in)
    bool gles = false;                      // --gles: OpenGL ES 3.0 instead of desktop GL, as on phones
    bool reportDifficulty = false;          // --report-difficulty: autoplay every level with many seeds
    int reportSeeds = 50;                   // --seeds N, for --report-difficulty
    std::string reportFormat = "markdown";  // --format csv|markdown, for --report-difficulty
    std::string player = "bot";             // --player bot|human: who the autoplay plays as
    float flickAngle = 5.0f, flickLength = 15.0f;  // --flick-noise DEG,PCT: the human's spread
    /// Game seconds after which an autoplayed level stops as "timeout" (not a command-line option).
    double levelTimeLimit = 60.0;
    std::optional<int> msaa;  // --msaa 0|2|4: samples per pixel; none given: 4 on a GPU, 0 in software
};

/// Either options to run with, or an exit code with the text to print (help, or a one-line error).
struct ParsedCommandLine {
    Options options;
    std::optional<int> exitCode;
    std::string message;  // for stdout when exitCode is 0, else for stderr
};

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv);

/// "540x960" as (540, 960); nullopt unless both sides are 1 to 16384.
std::optional<std::pair<int, int>> ParseWindowSize(std::string_view text);

/// "0,44,540,1082" as the rectangle at (0, 44) of 540 x 1082; nullopt unless four numbers, none negative,
/// the size above zero.
std::optional<engine::Rect> ParseSafeArea(std::string_view text);
/// "-120,40" as (-120, 40); nullopt unless two whole numbers of at most 10000 either way.
std::optional<engine::Vec2> ParseDrag(std::string_view text);
/// The safe area of the options for a screen of `width` x `height` pixels: the strips it leaves at each edge
/// of the window keep their pixels.
engine::Rect SafeAreaFor(const Options& options, int width, int height);

/// "3" as (3, 3), "1-6" as (1, 6); nullopt unless 1 <= A <= B.
std::optional<std::pair<int, int>> ParseLevelRange(std::string_view text);
/// "12.5" as 12.5; nullopt unless a finite number above 0 and at most kMaxSeconds.
std::optional<double> ParseSeconds(std::string_view text);
/// True when the file name ends in ".png", in any case: the only kind the screenshot writer makes.
bool IsPngName(const std::filesystem::path& file);
/// Why no file can be written in `dir` (made when missing), or empty when one can.
std::string WritableFolderProblem(const std::filesystem::path& dir);

/// Frames a run makes before it stops; nullopt to run until interrupted.
std::optional<std::int64_t> FrameLimit(const Options& options, double frameSeconds);

}  // namespace app
