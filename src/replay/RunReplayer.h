#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "replay/RunRecord.h"

namespace replay {

/// What a replay of a record played.
struct ReplayVerdict {
    /// The replay ended the claimed level in the claimed frame with the claimed result, score and stars.
    bool matches = false;
    /// What the replay saw at the claimed end frame: the level end of that frame, or nullopt when no level
    /// ended there.
    std::optional<RunClaim> played;
    /// Why it does not match (or could not be played), for the log and the submitter.
    std::string problem;
    /// The replay could not be played here (no folder, no start-up): says nothing of the run.
    bool failed = false;
    double wallSeconds = 0;
};

/// Plays a record again, headless, in a runtime of its own: from a data folder holding the record's files
/// (made under `workDir` and removed after), with its seed, screen and frame lengths, feeding each input to
/// the poll of its frame, up to the claimed end frame. The caller owns the process's runtime for the time
/// of the call (the runtime is one per process). Refuses a record of another build.
class RunReplayer {
  public:
    static ReplayVerdict Replay(const RunRecord& record, const std::string& buildId,
                                const std::filesystem::path& workDir);
};

}  // namespace replay
