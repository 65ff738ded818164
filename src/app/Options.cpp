/*
 * Turns the game's command line into an Options value, or into an exit code with the text to
 * print. ParseCommandLine lets CLI11 split the arguments, then checks values and combinations
 * itself, throwing CLI11's own exceptions so that one set of catch blocks words the outcome. The
 * small text parsers return nullopt on bad input and leave the error message to their caller.
 * Later checks read fields that earlier ones filled, so their order matters. FrameLimit and
 * SafeAreaFor work on finished options, once the frame time and the screen size are known.
 */
#include "app/Options.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

#include "engine/FromChars.h"
#include "engine/scene/Resources.h"

namespace app {

namespace {
// Digits only: no sign where none is allowed, nothing after the number.
template <class Int>
bool ParseWhole(std::string_view text, Int& out) {
    // from_chars needs no terminating zero, so the view's own end bounds the read.
    const char* end = text.data() + text.size();
    auto [after, error] = std::from_chars(text.data(), end, out);
    // Both tests are needed: "12x" reads as 12 without an error but stops before the x, while an
    // empty text or a number too large for Int sets the error.
    return error == std::errc{} && after == end;
}
}  // namespace

// Bad input ends in exitCode and message, not in an exception for the caller. Look at exitCode
// before using options: the early returns leave them half filled, with headless perhaps set but
// the folders still empty.
ParsedCommandLine ParseCommandLine(int argc, const char* const* argv) {
    ParsedCommandLine result;
    Options& o = result.options;
    std::string logLevel = "info";
    std::string dataDir, cacheDir, configDir, assetsDir, window, screenshot, levels, safeArea;
    // Numbers with rules of their own arrive as text, so the checks after the parse decide what is
    // valid and word the error. An empty string here means the option was not given.
    std::string frames, seconds, seed, msaa;

    CLI::App cli{"Grumpel Mate: swipe up to feed the grumpel.", "grumpel"};
    cli.add_flag("--headless", o.headless, "Run without a window, audio or devices (fixed 1/60 s frames)");
    cli.add_option("--data-dir", dataDir, "Folder for player data and preferences (default: XDG data home)")
        ->type_name("DIR");
    cli.add_option("--cache-dir", cacheDir, "Folder for temporary files (default: XDG cache home)")
        ->type_name("DIR");
    cli.add_option("--config-dir", configDir, "Folder of the user's settings.json (default: XDG config home)")
        ->type_name("DIR");
    cli.add_option("--assets", assetsDir,
                   std::string("Folder of packed assets (default: ") + GRUMPEL_ASSETS_FROM_BIN
                       " from the program's folder)")
        ->type_name("DIR");
    cli.add_option("--frames", frames, "Stop after N frames (1 to " + std::to_string(kMaxFrames) + ")")
        ->type_name("N");
    cli.add_option("--seconds", seconds,
                   "Stop after S simulated seconds (above 0, up to " +
                       std::to_string(static_cast<long long>(kMaxSeconds)) + ")")
        ->type_name("S");
    cli.add_option("--seed", seed, "Seed of the random generator, for runs that replay exactly (0 to 2^64-1)")
        ->type_name("N");
    cli.add_option("--log-level", logLevel, "One of debug, info, error, off")->default_str("info");
    // default_str changes just the help text; the variable stays empty when the option is missing.
    // The size then comes from the initial values in Options, so the two must be kept equal.
    cli.add_option("--window", window, "Window size in pixels, WIDTHxHEIGHT")
        ->type_name("WxH")
        ->default_str("540x960");
    cli.add_option("--safe-area", safeArea,
                   "Simulate a phone's notches: the free part of the window, X,Y,WIDTH,HEIGHT in pixels from "
                   "the bottom left (default: the whole window)")
        ->type_name("X,Y,W,H");
    cli.add_flag("--gles", o.gles,
                 "Draw with OpenGL ES 3.0, as on phones (default: desktop GL 3.3, else ES)");
    cli.add_option("--msaa", msaa,
                   "Multisampling of the window's picture: 0, 2 or 4 samples per pixel (default: 4 on a GPU, "
                   "0 on a software renderer)")
        ->type_name("0|2|4");
    cli.add_option("--screenshot", screenshot,
                   "Write the last frame as PNG to FILE (needs --frames or --seconds)")
        ->type_name("FILE");

    cli.add_flag("--autoplay", o.autoplay,
                 "Play levels with generated swipes and print one line per level, then stop");
    // The range check runs inside cli.parse, and its failure reaches the same ParseError handler
    // as the checks written out below.
    cli.add_option("--level", o.startLevel, "Start level N as soon as the main menu shows (for play-testing)")
        ->check(CLI::Range(1, 9999));
    cli.add_option("--levels", levels, "Levels to autoplay, A-B or one number")
        ->type_name("A-B")
        ->default_str("1-1");
    cli.add_flag("--unlock-all", o.unlockAll, "Let --autoplay play levels that the progress still locks");
    cli.add_flag(
        "--report-difficulty", o.reportDifficulty,
        "Autoplay every level (or --levels) with many seeds, headless, and print a table of how each "
        "went");
    // The returned pointer is kept because reportSeeds starts at 50: the value cannot tell
    // "--seeds 50" from no --seeds, but count() can. The same holds for the other pointers kept
    // below.
    auto* seeds = cli.add_option("--seeds", o.reportSeeds, "Seeds per level for --report-difficulty")
                      ->check(CLI::Range(1, 10000))
                      ->default_str("50");
    auto* format = cli.add_option("--format", o.reportFormat, "Table of --report-difficulty: csv or markdown")
                       ->check(CLI::IsMember({"csv", "markdown"}))
                       ->default_str("markdown");
    auto* player = cli.add_option("--player", o.player,
                                  "Who --autoplay and --report-difficulty play as: bot (knows each throw's "
                                  "aim) or human (points at the character as drawn; see the README)")
                       ->check(CLI::IsMember({"bot", "human"}))
                       ->default_str("bot");
    std::string flickNoise;
    // The text shown as default repeats flickAngle and flickLength in Options, which apply when
    // the option is missing.
    auto* noise = cli.add_option("--flick-noise", flickNoise,
                                 "How far off a --player human flicks: up to DEG degrees and PCT % of the "
                                 "length either way")
                      ->type_name("DEG,PCT")
                      ->default_str("5,15");
    cli.add_flag("--no-ads", o.noAds, "Turn the advertising service off: no ad is ever ready");
    cli.add_option("--board-url", o.boardUrl,
                   "Report every level played to the online board at this address (http://HOST:PORT), "
                   "over the board_url setting");

    std::vector<std::string> cameraImages;
    // A vector collects repeated uses in command-line order, and that order decides which picture
    // goes to the back camera and which to the front.
    cli.add_option(
           "--camera-image", cameraImages,
           "A virtual camera that plays this picture, or the frames of this folder (repeatable: the first "
           "is the back camera, the second the front camera)")
        ->check(CLI::ExistingPath);
    auto* rotation = cli.add_option("--camera-rotation", o.cameraRotation,
                                    "Video rotation angle the virtual cameras report: 0, 90, 180 or 270")
                         ->check(CLI::IsMember({0, 90, 180, 270}));
    cli.add_flag("--autocapture", o.autocapture,
                 "Take the three face pictures through the capture screen, print their files and exit");
    auto* gender = cli.add_option("--gender", o.gender, "The mask --autocapture picks: male or female")
                       ->check(CLI::IsMember({"male", "female"}));
    cli.add_option("--gallery-image", o.galleryImage,
                   "The picture the gallery picker answers with; --autocapture frames its faces from it");
    std::string drag;
    auto* dragOption =
        cli.add_option("--drag", drag, "How far --autocapture drags the gallery picture, in screen pixels")
            ->type_name("DX,DY");
    auto* zoom = cli.add_option("--zoom-steps", o.zoomSteps,
                                "Pinch steps --autocapture makes on the gallery picture (negative: pinch in)")
                     ->check(CLI::Range(-100, 100));
    cli.set_version_flag("--version", std::string("grumpel ") + GRUMPEL_VERSION,
                         "Print the version and exit");

    try {
        // Help and version requests leave from here as exceptions, before the checks below run:
        // "--help --frames 0" prints the help and does not complain about the frames.
        cli.parse(argc, argv);
        // An empty value is a slip (an unset variable in a script), never a choice: "" as a folder would be
        // the current one, or the player's own.
        for (const CLI::Option* option : cli.get_options())
            for (const std::string& value : option->results())
                if (value.empty()) throw CLI::ValidationError(option->get_name(), "the value is empty");
        // Empty values were turned down just above, so from here on a non-empty string means the
        // option was given.
        if (!frames.empty()) {
            std::int64_t n = 0;
            // The type is signed, so "-5" parses and is then stopped by n < 1. The upper limit is
            // 7 * 24 * 3600 * 60 = 36288000 frames, a week at 60 frames a second.
            if (!ParseWhole(frames, n) || n < 1 || n > kMaxFrames)
                throw CLI::ValidationError("--frames", "'" + frames +
                                                           "' is not a whole number of frames from 1 to " +
                                                           std::to_string(kMaxFrames));
            o.frames = n;
        }
        if (!seconds.empty()) {
            o.seconds = ParseSeconds(seconds);
            if (!o.seconds)
                throw CLI::ValidationError("--seconds",
                                           "'" + seconds + "' is not a number of seconds above 0, up to " +
                                               std::to_string(static_cast<long long>(kMaxSeconds)));
        }
        // The seed stays an empty optional when not given, which keeps "no seed" apart from the
        // valid seed 0.
        if (!seed.empty()) {
            std::uint64_t n = 0;
            if (!ParseWhole(seed, n))
                throw CLI::ValidationError("--seed",
                                           "'" + seed + "' is not a whole number from 0 to " +
                                               std::to_string(std::numeric_limits<std::uint64_t>::max()));
            o.seed = n;
        }
        // Needs no test for empty text: logLevel starts as "info", so the default takes the same
        // path as a value from the user.
        auto level = engine::Log::ParseLevel(logLevel);
        if (!level)
            throw CLI::ValidationError("--log-level",
                                       "'" + logLevel + "' is not one of debug, info, error, off");
        o.logLevel = *level;
        // Must come before the safe area, which is measured against the window size set here.
        if (!window.empty()) {
            auto size = ParseWindowSize(window);
            if (!size)
                throw CLI::ValidationError("--window",
                                           "'" + window + "' is not WIDTHxHEIGHT with sides of 1 to 16384");
            o.windowWidth = size->first;
            o.windowHeight = size->second;
        }
        if (!safeArea.empty()) {
            auto area = ParseSafeArea(safeArea);
            // The rectangle has to fit the window: in the default 540x960, "0,44,540,1082" would
            // reach up to 44 + 1082 = 1126 and is refused. SafeAreaFor relies on this, as it takes
            // the strips right of and above the area to be no less than zero.
            if (!area || area->xMax() > static_cast<float>(o.windowWidth) ||
                area->yMax() > static_cast<float>(o.windowHeight))
                throw CLI::ValidationError("--safe-area", "'" + safeArea +
                                                              "' is not X,Y,WIDTH,HEIGHT inside the " +
                                                              std::to_string(o.windowWidth) + "x" +
                                                              std::to_string(o.windowHeight) + " window");
            o.safeArea = area;
        }
        if (!levels.empty()) {
            // Autoplay and the difficulty report are the two modes that take a range, so --levels
            // without either is an error and not silently ignored.
            if (!o.autoplay && !o.reportDifficulty)
                throw CLI::ValidationError("--levels",
                                           "only means something with --autoplay or --report-difficulty");
            auto range = ParseLevelRange(levels);
            if (!range)
                throw CLI::ValidationError("--levels",
                                           "'" + levels + "' is not A-B with 1 <= A <= B, or one level");
            o.levels = *range;
            // Tells an explicit "1-1" from the same initial value, which the range alone could
            // not.
            o.levelsGiven = true;
        }
        if (player->count() && !o.autoplay && !o.reportDifficulty)
            throw CLI::ValidationError("--player",
                                       "only means something with --autoplay or --report-difficulty");
        // Comes after the --player check on purpose: "human" can be set by --player alone, and
        // that was just tied to autoplay or the report, so the noise needs no such test itself.
        if (noise->count()) {
            if (o.player != "human")
                throw CLI::ValidationError("--flick-noise", "only means something with --player human");
            float angle = 0, length = 0;
            char comma = 0, extra = 0;
            std::istringstream in(flickNoise);
            // Reads number, comma, number; the read of extra then succeeds only if something other
            // than blanks is left. "5,15" and "5, 15" pass, "5,15x" and "5;15" do not. The values
            // are looked at after the reads have succeeded, so the order of the conditions counts.
            if (!(in >> angle >> comma >> length) || comma != ',' || (in >> extra) || !std::isfinite(angle) ||
                !std::isfinite(length) || angle < 0 || angle > 45 || length < 0 || length > 90)
                throw CLI::ValidationError("--flick-noise", "'" + flickNoise +
                                                                "' is not DEG,PCT with 0 <= DEG <= 45 and "
                                                                "0 <= PCT <= 90");
            o.flickAngle = angle;
            o.flickLength = length;
        }
        // One check serves both options, and the message names --seeds when both were given.
        if ((seeds->count() || format->count()) && !o.reportDifficulty)
            throw CLI::ValidationError(seeds->count() ? "--seeds" : "--format",
                                       "only means something with --report-difficulty");
        // The report is a mode of its own, so it is refused together with the other modes and with
        // a screenshot. startLevel is an optional, so its test asks whether --level was given.
        if (o.reportDifficulty && (o.autoplay || o.startLevel || o.autocapture || !screenshot.empty()))
            throw CLI::ValidationError("--report-difficulty",
                                       "plays its own headless runs; drop --autoplay, --level, --autocapture "
                                       "and --screenshot");
        // Every run of the report starts from fresh progress in a folder of its own.
        if (o.reportDifficulty && !dataDir.empty())
            throw CLI::ValidationError("--data-dir", "--report-difficulty plays in folders of its own");
        if (o.unlockAll && !o.autoplay)
            throw CLI::ValidationError("--unlock-all", "only means something with --autoplay");
        if (o.startLevel && o.autoplay)
            throw CLI::ValidationError("--level", "autoplay chooses its levels with --levels");
        // Asks count() and not the angle, because 0 is both the initial value and a legal
        // argument.
        if (rotation->count() && cameraImages.empty())
            throw CLI::ValidationError("--camera-rotation", "only means something with --camera-image");
        if (gender->count() && !o.autocapture)
            throw CLI::ValidationError("--gender", "only means something with --autocapture");
        if (o.autocapture && (o.autoplay || o.startLevel))
            throw CLI::ValidationError("--autocapture", "takes faces; it does not play levels");
        for (auto& image : cameraImages) {
            // A FIFO or a device would hang the camera or feed it without end.
            std::error_code ec;
            // status follows symbolic links, so a link to a device is judged by its target. With
            // the error code it does not throw; on failure the type is neither file nor folder,
            // and the path is refused below.
            const auto status = std::filesystem::status(image, ec);
            if (!std::filesystem::is_regular_file(status) && !std::filesystem::is_directory(status))
                throw CLI::ValidationError("--camera-image",
                                           "'" + image + "' is neither a picture file nor a folder of them");
            o.cameraImages.emplace_back(image);
        }
        // Both options act on the gallery picture during autocapture, so both conditions must
        // hold. Zoom steps of 0 are legal, hence count() again.
        if ((dragOption->count() || zoom->count()) && (!o.autocapture || o.galleryImage.empty()))
            throw CLI::ValidationError(dragOption->count() ? "--drag" : "--zoom-steps",
                                       "only means something with --autocapture and --gallery-image");
        if (!drag.empty()) {
            auto offset = ParseDrag(drag);
            if (!offset) throw CLI::ValidationError("--drag", "'" + drag + "' is not DX,DY in screen pixels");
            o.drag = *offset;
        }
        if (!msaa.empty()) {
            // The text is compared whole, which leaves exactly one digit for the conversion below:
            // '4' - '0' is 4. Forms such as "04" or "+2" are refused.
            if (msaa != "0" && msaa != "2" && msaa != "4")
                throw CLI::ValidationError("--msaa", "'" + msaa + "' is not 0, 2 or 4 samples per pixel");
            if (o.headless)
                throw CLI::ValidationError("--msaa", "a headless run draws no frames; drop --headless");
            o.msaa = msaa[0] - '0';
        }
        if (!screenshot.empty() && o.headless)
            throw CLI::ValidationError("--screenshot", "a headless run draws no frames; drop --headless");
        if (!screenshot.empty() && !IsPngName(screenshot))
            throw CLI::ValidationError(
                "--screenshot", "'" + screenshot + "': screenshots are written as PNG; name the file .png");
        // Reads o.frames and o.seconds, so it has to stay after the blocks that fill them. Without
        // either, FrameLimit gives no limit and there would be no last frame to write.
        if (!screenshot.empty() && !o.frames && !o.seconds)
            throw CLI::ValidationError("--screenshot",
                                       "needs --frames or --seconds to know which frame is the last");
    } catch (const CLI::CallForHelp&) {
        // The handlers for help and version must stand before the one for ParseError, their base
        // class; otherwise both requests would end as errors with code 2.
        result.exitCode = 0;
        result.message = cli.help();
        return result;
    } catch (const CLI::CallForVersion& e) {
        result.exitCode = 0;
        result.message = e.what();
        return result;
    } catch (const CLI::ParseError& e) {
        result.exitCode = 2;
        std::string what = e.what();
        // CLI11 messages may span lines, while the result promises one. A bad --drag gives:
        // grumpel: --drag: 'abc' is not DX,DY in screen pixels (see --help).
        std::replace(what.begin(), what.end(), '\n', ' ');
        result.message = "grumpel: " + what + " (see --help)";
        return result;
    }
    // Reached after every check has passed. A folder that was not given becomes an empty path,
    // which stands for "use the default".
    o.dataDir = dataDir;
    o.cacheDir = cacheDir;
    o.configDir = configDir;
    o.assetsDir = assetsDir;
    o.screenshot = screenshot;
    return result;
}

// The whole text must be the number: "12.5" passes, "12.5s" does not. The limit itself, 604800, is
// allowed. The range tests are written negated because a comparison with NaN is false, so NaN
// lands on the refusing side.
std::optional<double> ParseSeconds(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [after, error] = engine::FromChars(text.data(), end, value);
    // "nan" and "inf" read as numbers; neither is a length of time.
    if (error != std::errc{} || after != end || !(value > 0) || !(value <= kMaxSeconds)) return std::nullopt;
    return value;
}

// Looks at the name alone and never at the file: "shot.PNG" passes. A file called just ".png" does
// not, since the standard library treats a leading dot as part of the name and reports no
// extension.
bool IsPngName(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char can hold for bytes beyond ASCII.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".png";
}

// Has a side effect: missing folders are created and stay, even when a later step finds a problem.
// The test file itself is removed again.
std::string WritableFolderProblem(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return ec.message();
    if (!std::filesystem::is_directory(dir, ec)) return "it is not a folder";
    // Only a real write says whether a write will work (read-only mounts, full disks, access rules).
    std::string probe = (dir / ".grumpel-write-test-XXXXXX").string();
    // mkstemp replaces the six X characters in place and creates a new file, so no existing file
    // is touched. That is why probe is a mutable string, and why it holds the real name when
    // unlink needs it.
    const int fd = ::mkstemp(probe.data());
    // errno is read at once, before another call can overwrite it.
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    ::unlink(probe.c_str());
    return {};
}

// "540x960" is read in two steps: the first number stops at the x, and the second starts one
// character later and must reach the end.
std::optional<std::pair<int, int>> ParseWindowSize(std::string_view text) {
    int w = 0, h = 0;
    const char* end = text.data() + text.size();
    auto [afterW, ew] = std::from_chars(text.data(), end, w);
    // The test for the end comes before the character is read; for "540" there is nothing to look
    // at behind the number.
    if (ew != std::errc{} || afterW == end || (*afterW != 'x' && *afterW != 'X')) return std::nullopt;
    auto [afterH, eh] = std::from_chars(afterW + 1, end, h);
    // from_chars accepts a minus sign for int, so the lower limits do real work: "-540x960" parses
    // and is refused here. "540x" fails earlier, as an empty second number is an error.
    if (eh != std::errc{} || afterH != end || w < 1 || h < 1 || w > 16384 || h > 16384) return std::nullopt;
    return std::pair{w, h};
}

std::optional<engine::Rect> ParseSafeArea(std::string_view text) {
    float v[4] = {};
    const char* at = text.data();
    const char* end = text.data() + text.size();
    // Each round after the first must find a comma exactly where the previous number ended, so
    // blanks around the commas are refused.
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (at == end || *at != ',') return std::nullopt;
            ++at;
        }
        auto [next, error] = engine::FromChars(at, end, v[i]);
        // The finite test also catches NaN, which would slip through v[i] < 0 because that
        // comparison is false for it.
        if (error != std::errc{} || !std::isfinite(v[i]) || v[i] < 0) return std::nullopt;
        at = next;
    }
    // Text left after the fourth number, such as a fifth value, is refused. The offsets may be 0
    // but the width and height may not.
    if (at != end || v[2] <= 0 || v[3] <= 0) return std::nullopt;
    return engine::Rect{v[0], v[1], v[2], v[3]};
}

std::optional<engine::Vec2> ParseDrag(std::string_view text) {
    int v[2] = {};
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 2; ++i) {
        if (i > 0) {
            if (at == end || *at != ',') return std::nullopt;
            ++at;
        }
        // from_chars knows a minus sign but no plus, so a plus is stepped over by hand: "-120,+40"
        // gives (-120, 40).
        if (at != end && *at == '+') ++at;
        auto [next, error] = std::from_chars(at, end, v[i]);
        // A number too large for int comes back as an error, so v[i] is compared with the limits
        // only when it was really read.
        if (error != std::errc{} || v[i] < -10000 || v[i] > 10000) return std::nullopt;
        at = next;
    }
    if (at != end) return std::nullopt;
    return engine::Vec2{static_cast<float>(v[0]), static_cast<float>(v[1])};
}

// Keeps the strips around the area at their pixel size instead of scaling them. With a 540x960
// window and the area 0,44,540,872, the top strip is 960 - 916 = 44; a 1080x1920 screen then gets
// 0,44,1080,1832.
engine::Rect SafeAreaFor(const Options& options, int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    if (!options.safeArea) return {0, 0, w, h};
    const engine::Rect& a = *options.safeArea;
    const float right = static_cast<float>(options.windowWidth) - a.xMax();
    const float top = static_cast<float>(options.windowHeight) - a.yMax();
    // On a screen smaller than the strips the difference turns negative, so it is held at 0: a
    // height of 80 with strips of 44 and 44 gives 0, not -8.
    return {a.x, a.y, std::max(w - a.x - right, 0.0f), std::max(h - a.y - top, 0.0f)};
}

std::optional<std::pair<int, int>> ParseLevelRange(std::string_view text) {
    const char* end = text.data() + text.size();
    int first = 0, last = 0;
    auto [afterFirst, e1] = std::from_chars(text.data(), end, first);
    if (e1 != std::errc{}) return std::nullopt;
    // A single number is a range of one level: "3" gives (3, 3), and the part after a dash
    // replaces last when there is one.
    last = first;
    if (afterFirst != end) {
        if (*afterFirst != '-') return std::nullopt;
        auto [afterLast, e2] = std::from_chars(afterFirst + 1, end, last);
        if (e2 != std::errc{} || afterLast != end) return std::nullopt;
    }
    // Also refuses what the reads let through: "-3" parses as a negative first level, and "6-1"
    // runs backwards.
    if (first < 1 || last < first) return std::nullopt;
    return std::pair{first, last};
}

// With both limits given the smaller wins: 100 frames and 2 s at 1/60 s stop after 100, not 120.
// frameSeconds must be above 0, as it is the divisor.
std::optional<std::int64_t> FrameLimit(const Options& options, double frameSeconds) {
    std::optional<std::int64_t> limit = options.frames;
    if (options.seconds) {
        // A hair under the exact count, so 2 s at 1/60 s is 120 frames, not 121; any time at all is a frame.
        auto bySeconds = std::max<std::int64_t>(
            1, static_cast<std::int64_t>(std::ceil(*options.seconds / frameSeconds - 1e-6)));
        limit = limit ? std::min(*limit, bySeconds) : bySeconds;
    }
    return limit;
}

}  // namespace app
