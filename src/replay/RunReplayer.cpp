/*
 * Tests a claimed level end by playing the record again and comparing what happens in the claimed
 * frame. The record is checked first and its files are written to a fresh folder; a headless
 * runtime then starts on that folder and is stepped with each frame's inputs queued ahead of it. A
 * LevelEndWatch catches the level end, and the verdict is drawn after the runtime has shut down.
 * Trouble with the folder, the start-up or the first scene sets `failed`; a refused or mismatched
 * record leaves it false.
 */
#include "replay/RunReplayer.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>

#include <fmt/format.h>

#include "content/Content.h"
#include "content/GameIdentity.h"
#include "engine/Runtime.h"
#include "engine/gfx/Screen.h"
#include "engine/gfx/UiBatch.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "platform/AdvertisingService.h"
#include "replay/LevelEndWatch.h"

namespace replay {

using engine::InputSystem;

namespace {
// Fingers other than the mouse get sources of their own, apart from real finger ids.
std::int64_t SourceOf(std::uint8_t index) {
    return index == 0 ? InputSystem::kMouse : 9000 + index;
}

std::string Describe(const RunClaim& c) {
    return fmt::format("level {} {} score {} stars {} at frame {}", c.level, c.won ? "won" : "lost", c.score,
                       c.stars, c.endFrame);
}

// Undoes the recorder's encoding: an x of 41 goes in as 10.25, the value the game saw while
// recording. A FrameTime event queues no input; it changes the length the caller passes to the
// coming steps.
void Feed(const RunEvent& e, double& frameSeconds) {
    InputSystem& input = InputSystem::Get();
    const engine::Vec2 at{static_cast<float>(e.x) / 4.0f, static_cast<float>(e.y) / 4.0f};
    using A = InputSystem::PointerAction;
    switch (e.kind) {
        case RunEvent::Kind::Down:
            return input.QueuePointer(SourceOf(e.source), A::Down, at);
        case RunEvent::Kind::Move:
            return input.QueuePointer(SourceOf(e.source), A::Move, at);
        case RunEvent::Kind::Up:
            return input.QueuePointer(SourceOf(e.source), A::Up, at);
        case RunEvent::Kind::Cancel:
            return input.QueuePointer(SourceOf(e.source), A::Cancel, engine::Vec2{0.0f});
        case RunEvent::Kind::KeyDown:
        case RunEvent::Kind::KeyUp:
            return input.QueueKey(static_cast<engine::KeyCode>(e.key), e.kind == RunEvent::Kind::KeyDown);
        case RunEvent::Kind::Scroll:
            // A queued scroll carries no position, so the mouse is put in its recorded place
            // first.
            input.MoveMouse(at);
            return input.QueueScroll({static_cast<float>(e.notchesX), static_cast<float>(e.notchesY)});
        case RunEvent::Kind::FrameTime:
            frameSeconds = e.seconds;
            return;
    }
}
}  // namespace

ReplayVerdict RunReplayer::Replay(const RunRecord& record, const std::string& buildId,
                                  const std::filesystem::path& workDir) {
    ReplayVerdict verdict;
    const auto start = std::chrono::steady_clock::now();
    // The same inputs may play differently in another build, so a mismatch would prove nothing
    // about the run.
    if (record.buildId != buildId) {
        verdict.problem = "the run was played by another build";
        return verdict;
    }
    // Apart from the build id, nothing in the record is used before this check: its file names
    // become paths and its events drive the loop below.
    if (const std::string problem = record.Check(); !problem.empty()) {
        verdict.problem = "the record is not valid: " + problem;
        return verdict;
    }
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path dir = workDir / fmt::format("replay-{}", ++counter);
    std::error_code ec;
    // The counter starts again with each process, so a folder of this name may be left over from
    // an earlier one.
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir / "data", ec);
    for (const RunFile& f : record.files) {
        std::ofstream out(dir / "data" / f.name, std::ios::binary);
        out.write(f.bytes.data(), static_cast<std::streamsize>(f.bytes.size()));
        // A failed write is put into `ec`, so the one check below covers the folder and the files.
        if (!out) ec = std::make_error_code(std::errc::io_error);
    }
    if (ec) {
        verdict.problem = "cannot make the replay's data folder: " + ec.message();
        verdict.failed = true;
        std::filesystem::remove_all(dir, ec);
        return verdict;
    }

    engine::RuntimeOptions options = content::GameRuntimeOptions();
    // Starts from the game's own options, then points data, cache and config into the replay's
    // folder. The seed goes in with them, because the recorder took it from a runtime that had
    // already started.
    options.headless = true;
    options.dataDir = dir / "data";
    options.cacheDir = dir / "cache";
    options.configDir = dir / "config";
    options.seed = record.seed;
    options.logLevel = engine::LogLevel::Error;
    options.logToFile = false;
    if (!engine::Runtime::Init(options)) {
        verdict.problem = "the replay's runtime did not start";
        verdict.failed = true;
        std::filesystem::remove_all(dir, ec);
        return verdict;
    }
    engine::Screen::SetSize(record.screenWidth, record.screenHeight);
    // Nobody sees a replay: its UI is not gathered for drawing, as in an autoplay.
    engine::UiBatch::Get().SetGatherWhenHeadless(false);
    // Put in place before the start-up scene loads, so that an AdsManager in it finds this service
    // and not a real one.
    platform::AdvertisingService::Use(std::make_shared<platform::NoAdvertising>());
    content::RegisterContent();
    std::optional<RunClaim> ended;
    {
        LevelEndWatch watch([&](const RunClaim& claim) {
            // Earlier level ends pass by unnoticed: with a claim for frame 9000, an end in frame
            // 4000 is not kept.
            if (claim.endFrame == record.claim.endFrame) ended = claim;
        });
        if (engine::SceneManager::LoadScene(content::kStartupScene)) {
            // Holds until the first FrameTime event is fed.
            double frameSeconds = engine::Runtime::kHeadlessFrame;
            std::size_t next = 0;
            while (engine::Time::frameCount() < record.claim.endFrame) {
                // Events carry the number of the frame they were polled in, and the count is still
                // one behind before the step. At a count of 6, the events up to frame 7 are
                // queued, then frame 7 is played.
                const auto frame = static_cast<std::uint32_t>(engine::Time::frameCount() + 1);
                for (; next < record.events.size() && record.events[next].frame <= frame; ++next)
                    Feed(record.events[next], frameSeconds);
                engine::Runtime::Step(frameSeconds);
            }
        } else {
            // No return here: the runtime must still be shut down and the folder removed below.
            verdict.problem = "the game's start-up scene is missing";
            verdict.failed = true;
        }
    }
    // The runtime works in the folder, so it shuts down before the folder goes. The UiBatch
    // setting is put back for whatever this process runs next.
    engine::Runtime::Shutdown();
    engine::UiBatch::Get().SetGatherWhenHeadless(true);
    std::filesystem::remove_all(dir, ec);

    verdict.played = ended;
    verdict.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!verdict.problem.empty()) return verdict;
    // A level that ended in another frame lands here too, since the watch kept nothing. The next
    // branch is for an end in the right frame with, say, a score of 480 where 500 was claimed.
    if (!ended) {
        verdict.problem = fmt::format("the replay ended no level at frame {}", record.claim.endFrame);
    } else if (!(*ended == record.claim)) {
        verdict.problem =
            fmt::format("the replay played {}, the run claims {}", Describe(*ended), Describe(record.claim));
    } else {
        verdict.matches = true;
    }
    return verdict;
}

}  // namespace replay
