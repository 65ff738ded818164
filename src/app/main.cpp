#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "app/AutoCapture.h"
#include "app/AutoPlayer.h"
#include "app/DifficultyReport.h"
#include "app/Icon.h"
#include "app/Options.h"
#include "content/Content.h"
#include "content/GameIdentity.h"
#include "core/GameData.h"
#include "core/GameDataCheck.h"
#include "core/Global.h"
#include "engine/Runtime.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/Screen.h"
#include "engine/gfx/Window.h"
#include "engine/os/HostLoop.h"
#include "engine/prefs/FileIO.h"
#include "engine/prefs/Paths.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "platform/CameraDevices.h"
#include "platform/GalleryPicker.h"
#include "platform/ShareSheet.h"
#include "replay/BoardReporter.h"
#include "services/ReleaseSettings.h"

namespace {
volatile std::sig_atomic_t stopRequested = 0;
void OnSignal(int) {
    stopRequested = 1;
}
// The reader of the autoplay's lines went away (`grumpel ... | head -1`).
bool outputClosed = false;

// Removes the autoplay's own data folder however main ends.
struct RemoveOnExit {
    std::filesystem::path dir;
    ~RemoveOnExit() {
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
};

// What a run's frames and its end share; on a page it outlives RunGame.
struct Run {
    app::Options o;
    RemoveOnExit autoplayDir;
    std::optional<std::int64_t> limit;
    std::optional<app::AutoPlayer> autoplayer;
    std::optional<app::AutoCapture> autocapture;
    std::unique_ptr<replay::BoardReporter> reporter;  // this run goes to the online board
    double frameCarry = 0;                            // of a reported run's frame lengths
    bool holdForScreenshot = false;
    bool captureAsked = false;
    std::int64_t n = 0;             // frames run
    std::string screenshotProblem;  // why no screenshot was written
    int exitCode = 0;
};

int RunGame(app::Options o, engine::RuntimeOptions runtime);
int FinishRun(Run& r);
}  // namespace

int main(int argc, char** argv) {
    auto parsed = app::ParseCommandLine(argc, argv);
    if (parsed.exitCode) {
        std::fputs((parsed.message + "\n").c_str(), *parsed.exitCode == 0 ? stdout : stderr);
        return *parsed.exitCode;
    }
    app::Options& o = parsed.options;
    // No assets, no game: one line that says where we looked, before any window or folder is made.
    std::string error;
    engine::RuntimeOptions runtime = content::GameRuntimeOptions();
    engine::Resources::SetAssetsFromExecutable(runtime.assetsFromExecutable);
    if (!engine::Resources::FindAssetRoot(o.assetsDir, engine::Paths::executableDir(), &error)) {
        std::fprintf(stderr, "grumpel: %s (see --assets)\n", error.c_str());
        return 1;
    }
    // A folder that cannot take the player's data is a bad option, found before anything runs or is lost.
    for (const auto& [option, dir] :
         {std::pair{"--data-dir", o.dataDir}, std::pair{"--cache-dir", o.cacheDir}}) {
        if (dir.empty()) continue;
        if (const std::string problem = app::WritableFolderProblem(dir); !problem.empty()) {
            std::fprintf(stderr, "grumpel: %s '%s': cannot write there: %s\n", option,
                         engine::ShownText(dir.string()).c_str(), engine::ShownText(problem).c_str());
            return 2;
        }
    }
    // Levels asked for by number must be levels of this game. A design document that cannot be read, or
    // breaks the rules of its levels (none, keys missing, repeated or below 1), is left to start-up, which
    // says what is wrong with it: its list of levels says nothing then.
    if (o.reportDifficulty)
        return app::ReportDifficulty(o,
                                     [&runtime](const app::Options& run) { return RunGame(run, runtime); });
    if (o.autoplay || o.startLevel) {
        std::string problem;
        try {
            if (auto text = engine::Resources::LoadText("Data/GameData")) {
                const auto design = game::ParseDocument<game::GameData>(text->text, "Data/GameData");
                game::CheckGameData(design, {}, "Data/GameData");
                problem = o.autoplay
                              ? app::MissingLevelProblem(design, "--levels", o.levels.first, o.levels.second)
                              : app::MissingLevelProblem(design, "--level", *o.startLevel, *o.startLevel);
            }
        } catch (const game::DocumentError&) {
        }
        if (!problem.empty()) {
            std::fprintf(stderr, "grumpel: %s\n", problem.c_str());
            return 2;
        }
    }
    return RunGame(o, runtime);
}

namespace {
// One run of the game with these options, from start-up to shutdown.
int RunGame(app::Options o, engine::RuntimeOptions runtime) {
    std::string error;
    // An autoplay replays exactly: the game's draws and the swipes' spread share one default seed.
    if (o.autoplay && !o.seed) o.seed = 1;
    // An interrupted run ends its frame loop and cleans up like a finished one, from before its first folder
    // is made; a closed output is seen as a failed write instead of killing the program.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGPIPE, SIG_IGN);
    // Autoplay never touches the player's own progress: unless told where, it plays in a folder of its own.
    // Levels that --unlock-all opens are no player's doing, so such a run plays on a copy of the folder
    // given and leaves the folder as it was.
    RemoveOnExit autoplayDir;
    const bool onACopy = o.autoplay && o.unlockAll && !o.dataDir.empty();
    if (o.autoplay && (o.dataDir.empty() || onACopy)) {
        std::string pattern = (std::filesystem::temp_directory_path() / "grumpel-autoplay-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::fprintf(stderr, "grumpel: cannot make a folder for the autoplay's data: %s\n",
                         std::strerror(errno));
            return 1;
        }
        autoplayDir.dir = pattern;
        if (onACopy) {
            std::error_code ec;
            for (std::filesystem::directory_iterator it(o.dataDir, ec), end; !ec && it != end;
                 it.increment(ec))
                if (it->is_regular_file(ec))
                    std::filesystem::copy_file(it->path(), autoplayDir.dir / it->path().filename(), ec);
            if (ec) {
                std::fprintf(stderr, "grumpel: --unlock-all: cannot copy '%s' to play on: %s\n",
                             engine::ShownText(o.dataDir.string()).c_str(), ec.message().c_str());
                return 1;
            }
        }
        o.dataDir = pattern;
    }

    runtime.headless = o.headless;
    runtime.dataDir = o.dataDir;
    runtime.cacheDir = o.cacheDir;
    runtime.configDir = o.configDir;
    runtime.assetsDir = engine::Resources::assetRoot();
    runtime.seed = o.seed;
    runtime.logLevel = o.logLevel;
    // The window comes first, so that a machine without a display gets one line and nothing else.
    if (!o.headless) {
        engine::WindowOptions window;
        window.width = o.windowWidth;
        window.height = o.windowHeight;
        window.icon = app::MakeGameIcon(64);
        window.api = o.gles ? engine::GraphicsApi::Gles : engine::GraphicsApi::Auto;
        window.samples = o.msaa.value_or(engine::WindowOptions::kAutoSamples);
        window.appId = GRUMPEL_APP_ID;
        window.title = content::kWindowTitle;
        if (!engine::Window::Open(window, &error)) {
            std::fprintf(stderr,
                         "grumpel: cannot open the game window: %s; use --headless to run without one\n",
                         error.c_str());
            return 1;
        }
    }
    if (!engine::Runtime::Init(runtime)) {
        engine::Window::Close();
        return 1;
    }
    if (!o.headless) engine::Log::Info("{}", engine::Window::Describe());
    if (o.safeArea)
        engine::Screen::SetSafeArea(app::SafeAreaFor(o, engine::Screen::width(), engine::Screen::height()));

    // Crash tests stop the program at the N-th step of its file commits.
    if (const char* step = std::getenv("GRUMPEL_KILL_AT_COMMIT_STEP"))
        engine::KillAtCommitStep(std::strtol(step, nullptr, 10));
    // Tests of full and read-only disks: "PlayerData.JSON:4" lets four commits of that file succeed and
    // then fails its commits as a full disk would; "*:0:EROFS" fails every commit as a read-only disk.
    if (const char* failure = std::getenv("GRUMPEL_FAIL_COMMITS_AFTER")) {
        const std::string text = failure;
        const auto colon = text.find(':');
        if (colon != std::string::npos) {
            const std::string rest = text.substr(colon + 1);
            const bool readOnly = rest.find(":EROFS") != std::string::npos;
            engine::FailCommitsAfter(text.substr(0, colon), std::strtol(rest.c_str(), nullptr, 10),
                                     readOnly ? EROFS : ENOSPC);
        }
    }

    // A house ad holds the game until someone closes it: nobody can in a headless run or an autoplay.
    game::ReleaseSettings::noAdsFromCommandLine = o.noAds || o.headless || o.autoplay;
    // Pictures given on the command line stand in for cameras; a window looks for the machine's own. A
    // headless run has no devices.
    if (!o.cameraImages.empty())
        platform::CameraService::Use(
            std::make_shared<platform::VirtualCameras>(o.cameraImages, o.cameraRotation));
    else if (!o.headless)
        platform::CameraService::Use(platform::MachineCameras());

    // A picture given on the command line is what the gallery picker answers with.
    if (!o.galleryImage.empty())
        platform::GalleryPicker::Use(
            std::make_shared<platform::ScriptedGallery>(std::vector<std::string>(64, o.galleryImage)));
    // A scripted capture shares into its own cache folder only, not the user's pictures.
    if (o.autocapture) platform::ShareSheet::Use(std::make_shared<platform::RecordingShare>());
    content::RegisterContent();
    // A player's run is recorded from here for the online board, when there is one. An autoplay's or a
    // scripted capture's is not: they start levels and screens by calls, not by input a replay could repeat.
    game::ReleaseSettings::boardUrlFromCommandLine = o.boardUrl;
    std::unique_ptr<replay::BoardReporter> reporter;
    if (!o.autoplay && !o.autocapture && !o.startLevel) reporter = replay::BoardReporter::StartIfConfigured();
    if (!engine::SceneManager::LoadScene(content::kStartupScene)) {
        engine::Runtime::Shutdown();
        engine::Window::Close();
        return 1;
    }

    auto run = std::make_shared<Run>();
    run->o = o;
    run->reporter = std::move(reporter);
    std::swap(run->autoplayDir.dir, autoplayDir.dir);
    const double frame = engine::Runtime::kHeadlessFrame;
    run->limit = app::FrameLimit(o, frame);
    if (o.autoplay) {
        app::AutoPlayer::Player player;
        player.human = o.player == "human";
        player.angleNoise = o.flickAngle;
        player.lengthNoise = o.flickLength / 100.0f;
        run->autoplayer.emplace(o.levels.first, o.levels.second, *o.seed, o.levelTimeLimit, o.unlockAll,
                                player);
        run->autoplayer->onLevelDone = [](const app::AutoPlayer::Result& r) {
            if (std::printf("%s\n", r.Line().c_str()) < 0 || std::fflush(stdout) != 0) {
                // Nobody reads the lines any more: stop as a pipe's writer does, but tidily.
                outputClosed = true;
                stopRequested = 1;
            }
        };
    }
    if (o.autocapture) {
        run->autocapture.emplace(o.gender);
        if (!o.galleryImage.empty()) run->autocapture->UseGallery(o.drag, o.zoomSteps);
    }
    // A screenshot of an autoplay is taken at its frame even after the last level: the result card stays up
    // (and moves) until then.
    run->holdForScreenshot = !o.screenshot.empty() && run->limit.has_value();
    auto running = [](Run& r) {
        if (r.autoplayer && !r.autoplayer->BeforeFrame() && !r.holdForScreenshot) return false;
        if (r.autocapture && !r.autocapture->BeforeFrame()) return false;
        if (r.o.startLevel) app::StartLevelWhenMenuShows(*r.o.startLevel);
        return !stopRequested && !engine::Runtime::quitRequested() && (!r.limit || r.n < *r.limit);
    };
    if (o.headless) {
        for (; running(*run); ++run->n) engine::Runtime::Step(frame);
        return FinishRun(*run);
    }
    // Real time: each frame advances by the time the last one took. A screenshot run steps 1/60 s per frame
    // instead, so that the picture of frame N shows what a headless run has at N, and so does an autoplay
    // (still paced), so that it replays exactly as a headless one does.
    engine::HostLoopOptions pace;
    pace.frameSeconds = frame;
    pace.fixedFrames = !o.screenshot.empty() || o.autocapture || o.autoplay;
    pace.paced = o.screenshot.empty() && !o.autocapture;
    engine::HostLoop::Run(
        pace,
        [run, running](double elapsed) {
            Run& r = *run;
            if (engine::Window::closeRequested() || !running(r)) return false;
            if (!r.o.screenshot.empty() && r.limit && r.n == *r.limit - 1) {
                engine::Renderer::Get().CaptureNextFrame(r.o.screenshot);
                r.captureAsked = true;
            }
            // A reported run's frames last whole 240ths of a second, the rest carried into the next: a steady
            // display's frames then repeat one length, which its record keeps once.
            if (r.reporter) {
                const double step = 1.0 / 240.0, total = elapsed + r.frameCarry;
                const double n = std::max(1.0, std::round(total / step));
                r.frameCarry = std::clamp(total - n * step, -0.25, 0.25);
                elapsed = n * step;
            }
            engine::Runtime::Step(elapsed);
            ++r.n;
            return true;
        },
        [run] { run->exitCode = FinishRun(*run); });
    return run->exitCode;
}

// After the last frame: the screenshot a run still owes, what it printed, shutdown; returns the exit code.
int FinishRun(Run& r) {
    const app::Options& o = r.o;
    if (!o.headless) {
        if (!o.screenshot.empty() && !r.captureAsked) {
            // The run ended before its last frame (the autoplay's levels are over, a quit): the picture is
            // the last frame it showed, drawn again as it stands.
            if (r.n > 0) {
                engine::Log::Info("The run ended after {} of {} frames; the screenshot shows its last one",
                                  r.n, r.limit.value_or(r.n));
                engine::Renderer::Get().CaptureNextFrame(o.screenshot);
                engine::Renderer::Get().Render();
            } else {
                r.screenshotProblem = "the run ended before its first frame";
            }
        }
        if (!o.screenshot.empty() && r.screenshotProblem.empty() && !engine::Renderer::Get().lastCaptureOk())
            r.screenshotProblem = engine::Renderer::Get().lastCaptureProblem().empty()
                                      ? "the run ended before the frame was drawn"
                                      : engine::Renderer::Get().lastCaptureProblem();
    }
    engine::Log::Info("Stopped after {} frames ({:.2f} s simulated)", engine::Time::frameCount(),
                      engine::Time::realtimeSinceStartup());
    int exitCode = engine::Runtime::quitRequested().value_or(0);
    if (r.autocapture) {
        if (r.autocapture->failure()) {
            std::fprintf(stderr, "grumpel: %s\n", r.autocapture->failure()->c_str());
            if (exitCode == 0) exitCode = 1;
        } else if (r.autocapture->files().empty()) {
            std::fprintf(stderr, "grumpel: autocapture: stopped before the three faces were taken\n");
            if (exitCode == 0) exitCode = 1;
        } else {
            for (const auto& file : r.autocapture->files()) std::printf("%s\n", file.c_str());
        }
    }
    if (r.autoplayer && !r.autoplayer->refusal().empty()) {
        std::fprintf(stderr, "grumpel: autoplay: %s\n", r.autoplayer->refusal().c_str());
        if (exitCode == 0) exitCode = 1;
    }
    engine::Runtime::Shutdown();
    r.reporter.reset();
    engine::Window::Close();
    // A run that lost the player's progress or preferences did not succeed, whatever it played; the log has
    // said what was lost, one line each.
    if ((game::Global::ProgressLostAtQuit() || engine::PlayerPrefs::HasUnsavedChanges()) && exitCode == 0)
        exitCode = 1;
    // The status a writer killed by its closed pipe would have had, so that pipelines see the same.
    if (outputClosed && exitCode == 0) exitCode = 128 + SIGPIPE;
    if (!r.screenshotProblem.empty()) {
        std::fprintf(stderr, "grumpel: no screenshot '%s': %s\n",
                     engine::ShownText(o.screenshot.string()).c_str(),
                     engine::ShownText(r.screenshotProblem, 400).c_str());
        return exitCode ? exitCode : 1;
    }
    return exitCode;
}
}  // namespace
