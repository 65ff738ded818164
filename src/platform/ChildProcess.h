#pragma once
#include <atomic>
#include <optional>
#include <string>
#include <vector>

namespace platform {

/// What a finished child process left.
struct ProcessResult {
    int exitCode = -1;   // -1 when it could not be started or did not exit normally
    std::string output;  // its standard output
};

/// Runs `arguments[0]` (looked up on PATH) with exactly these arguments, never through a shell, so that a
/// file name with spaces or quotes stays one argument; waits for it and returns its standard output.
/// Standard input reads nothing, standard error goes where ours does. While it runs, its process id is in
/// `running` (when given), so that another thread can end it; 0 once it has ended.
ProcessResult RunProcess(const std::vector<std::string>& arguments, std::atomic<int>* running = nullptr);
/// Starts it the same way and does not wait (a file manager that stays open); false when it cannot start.
bool StartProcess(const std::vector<std::string>& arguments);
/// The full path of `program` on PATH, when it is there and executable.
std::optional<std::string> FindProgram(const std::string& program);

}  // namespace platform
