/*
 * Turns a live run into a list of RunEvents from two places: a tap on the input poll and a frame
 * system whose BeginFrame notes frame lengths. Both append to one record and stamp each event with
 * the frame count; a level-end callback then adds its claim and hands the record out. Positions
 * are rounded inside the tap and written back to the event, so the game and a later replay work
 * from the same numbers. Once Stop has set a reason, all three return at once and the record gets
 * nothing more.
 */
#include "replay/RunRecorder.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/gfx/Screen.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/prefs/Paths.h"
#include "engine/random/Random.h"
#include "engine/time/Time.h"
#include "replay/LevelEndWatch.h"

namespace replay {

using engine::InputSystem;

namespace {
// Gives whole quarter pixels: 10.3 * 4 = 41.2 rounds to 41, which reads back as 10.25. The clamp
// to -4 to 8 times kMaxScreen comes first, so a huge position is cut down before it becomes an
// integer.
std::int32_t Quarter(float v) {
    const float limit = 8.0f * RunRecord::kMaxScreen;
    return static_cast<std::int32_t>(std::lround(std::clamp(v, -limit / 2, limit) * 4.0f));
}
}  // namespace

const std::vector<std::string>& RunRecorder::StartingFiles() {
    static const std::vector<std::string> files = {"PlayerData.JSON", "prefs.json"};
    return files;
}

RunRecorder::RunRecorder(std::string buildId) {
    record_.buildId = std::move(buildId);
    record_.seed = engine::Random::seed();
    record_.screenWidth = engine::Screen::width();
    record_.screenHeight = engine::Screen::height();
    for (const std::string& name : StartingFiles()) {
        // A file that cannot be opened is left out of the record, so the replay's data folder will
        // lack it too.
        std::ifstream in(engine::Paths::persistentDataPath() / name, std::ios::binary);
        if (!in) continue;
        std::ostringstream bytes;
        bytes << in.rdbuf();
        if (bytes.str().size() > RunRecord::kMaxFileBytes) {
            // Only the loop ends here. The tap and the watch are still installed below, but they
            // find stopped_ set and do nothing.
            Stop("the player's " + name + " is too large to record");
            break;
        }
        record_.files.push_back({name, bytes.str()});
    }
    // The mouse takes index 0 before any finger can. SourceIndex lends out indices from 1 up, so 0
    // stays the mouse's.
    sources_.push_back({InputSystem::kMouse});
    engine::FrameLoop::AddSystem(this);
    InputSystem::Get().SetPollTap([this](InputSystem::Event& e) {
        if (!stopped_.empty()) return;
        if (record_.events.size() >= RunRecord::kMaxEvents)
            return Stop("the run has too many inputs to record");
        RunEvent r;
        r.frame = static_cast<std::uint32_t>(engine::Time::frameCount());
        if (e.isScroll) {
            r.kind = RunEvent::Kind::Scroll;
            const auto notches = [](float v) {
                return static_cast<std::int32_t>(std::lround(
                    std::clamp(v, -float(RunRecord::kMaxNotches), float(RunRecord::kMaxNotches))));
            };
            r.notchesX = notches(e.scroll.x);
            r.notchesY = notches(e.scroll.y);
            // Written back before the zero check: a scroll of 0.3 notches reaches the game as 0,
            // so leaving it out of the record loses nothing.
            e.scroll = {static_cast<float>(r.notchesX), static_cast<float>(r.notchesY)};
            if (r.notchesX == 0 && r.notchesY == 0) return;
            r.x = Quarter(e.position.x), r.y = Quarter(e.position.y);
        } else if (e.isKey) {
            r.kind = e.down ? RunEvent::Kind::KeyDown : RunEvent::Kind::KeyUp;
            r.key = static_cast<std::int32_t>(e.key);
        } else {
            using A = InputSystem::PointerAction;
            r.kind = e.action == A::Down   ? RunEvent::Kind::Down
                     : e.action == A::Move ? RunEvent::Kind::Move
                     : e.action == A::Up   ? RunEvent::Kind::Up
                                           : RunEvent::Kind::Cancel;
            r.source = SourceIndex(e.source);
            if (r.source >= RunRecord::kMaxSources)
                return Stop("the run has too many fingers at once to record");
            Source& s = sources_[r.source];
            s.down = r.kind == RunEvent::Kind::Down || r.kind == RunEvent::Kind::Move;
            // Up and Cancel both start the wait after which SourceIndex may lend the index to
            // another finger.
            if (!s.down) s.liftedAt = r.frame;
            if (r.kind != RunEvent::Kind::Cancel) {
                r.x = Quarter(e.position.x), r.y = Quarter(e.position.y);
            } else {
                // A Cancel is recorded without a position and replayed at zero, so the game must
                // see zero here as well.
                e.position = engine::Vec2{0.0f};
            }
        }
        // The same division by 4 as in the replay's Feed. Keys have no position to round, and a
        // Cancel was zeroed above.
        if (r.kind != RunEvent::Kind::Cancel && r.kind != RunEvent::Kind::KeyDown &&
            r.kind != RunEvent::Kind::KeyUp)
            e.position = {static_cast<float>(r.x) / 4.0f, static_cast<float>(r.y) / 4.0f};
        record_.events.push_back(r);
    });
    watch_ = std::make_unique<LevelEndWatch>([this](const RunClaim& claim) {
        if (!stopped_.empty()) return;
        // Only the claim is replaced. The events run on from the start of the run, so the record
        // of a third level end also holds the first two levels.
        record_.claim = claim;
        if (onLevelEnd) onLevelEnd(record_);
    });
}

RunRecorder::~RunRecorder() {
    // The tap and the frame loop both hold a pointer to this recorder, so they must let go before
    // its members are destroyed.
    InputSystem::Get().SetPollTap({});
    engine::FrameLoop::RemoveSystem(this);
}

void RunRecorder::Stop(std::string why) {
    // The first reason stands. The events are dropped, while the seed, the files and the last
    // claim stay in the record.
    if (!stopped_.empty()) return;
    stopped_ = std::move(why);
    engine::Log::Info("The run is no longer recorded: {}", stopped_);
    record_.events.clear();
}

// A finger's index is kept while it is down and a moment after, so that a replay tells the fingers apart as
// the game did; one lifted two frames ago may lend its index to a new finger.
std::uint8_t RunRecorder::SourceIndex(std::int64_t source) {
    for (std::size_t i = 0; i < sources_.size(); ++i)
        if (sources_[i].id == source) return static_cast<std::uint8_t>(i);
    const auto frame = static_cast<std::uint32_t>(engine::Time::frameCount());
    // A finger lifted in frame 10 frees its index from frame 12 on; a new finger in frame 11 gets
    // an index of its own.
    for (std::size_t i = 1; i < sources_.size(); ++i)
        if (!sources_[i].down && sources_[i].liftedAt + 2 <= frame) {
            sources_[i] = {source};
            return static_cast<std::uint8_t>(i);
        }
    sources_.push_back({source});
    return static_cast<std::uint8_t>(sources_.size() - 1);
}

void RunRecorder::BeginFrame() {
    if (!stopped_.empty()) return;
    if (engine::Screen::width() != record_.screenWidth || engine::Screen::height() != record_.screenHeight)
        return Stop("the screen changed size");
    if (engine::Time::frameCount() > RunRecord::kMaxFrames) return Stop("the run is too long to record");
    const double seconds = engine::FrameLoop::frameSeconds();
    // Only changes are recorded: lengths of 1/60, 1/60 and 1/30 make two events. The field starts
    // at 0, so the first real length counts as a change.
    if (seconds == frameSeconds_) return;
    // The negated test also turns away NaN, for which every comparison is false.
    if (!(seconds > 0.0 && seconds <= 1.0)) return Stop("a frame lasted longer than a second");
    frameSeconds_ = seconds;
    RunEvent r;
    r.frame = static_cast<std::uint32_t>(engine::Time::frameCount());
    r.kind = RunEvent::Kind::FrameTime;
    r.seconds = seconds;
    record_.events.push_back(r);
}

}  // namespace replay
