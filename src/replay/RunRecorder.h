#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/time/FrameLoop.h"
#include "replay/RunRecord.h"

namespace replay {

class LevelEndWatch;

/// Records the run of the game from its start: the seed, the screen, the player's data files as they were,
/// every input the input poll takes up (positions rounded to quarter pixels before the game sees them) and
/// each frame's length where it changes. At each level's end it hands out the record of the run so far.
/// Made right after the runtime starts and before the first frame; one at a time.
class RunRecorder final : public engine::FrameSystem {
  public:
    /// The files of the data folder that a run starts from.
    static const std::vector<std::string>& StartingFiles();

    explicit RunRecorder(std::string buildId);
    ~RunRecorder() override;
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    /// Called on the main thread in the frame a level ends, with the record up to that frame.
    std::function<void(const RunRecord&)> onLevelEnd;
    /// Why the run can no longer be recorded (too long, the screen changed size), or empty.
    const std::string& stopped() const { return stopped_; }
    /// The run as recorded so far (its claim is the last level end's).
    const RunRecord& record() const { return record_; }

  private:
    void BeginFrame() override;
    void Stop(std::string why);
    std::uint8_t SourceIndex(std::int64_t source);

    RunRecord record_;
    std::unique_ptr<LevelEndWatch> watch_;
    std::string stopped_;
    double frameSeconds_ = 0.0;
    struct Source {
        std::int64_t id = 0;
        bool down = false;
        std::uint32_t liftedAt = 0;
    };
    std::vector<Source> sources_;  // index 0 is the mouse
};

}  // namespace replay
