/*
 * Runs other programs as children and collects what they leave behind. Both ways of starting one
 * share a spawn helper, which finds the program first and then wires its standard input and
 * output. The waiting way reads a pipe until it closes and then reaps the child; the other leaves
 * the reaping to a detached thread. Inside, a failed start is pid -1; callers see it as exit code
 * -1 or false.
 */
#include "platform/ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

extern char** environ;

namespace platform {

namespace {
// The pointers borrow from `arguments`, so they hold only while those strings live unchanged. The
// closing null marks the end of the list for posix_spawn.
std::vector<char*> Argv(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// Spawns with stdin from /dev/null and stdout into `outFd` (or /dev/null when -1).
pid_t Spawn(const std::vector<std::string>& arguments, int outFd) {
    if (arguments.empty()) return -1;
    const auto program = FindProgram(arguments[0]);
    if (!program) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (outFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    auto argv = Argv(arguments);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, program->c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}
}  // namespace

std::optional<std::string> FindProgram(const std::string& program) {
    if (program.empty()) return std::nullopt;
    // A name with a slash is taken as a path and checked as it stands, without a search.
    if (program.find('/') != std::string::npos)
        return access(program.c_str(), X_OK) == 0 ? std::optional(program) : std::nullopt;
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (dir.empty()) continue;
        const std::string candidate = dir + "/" + program;
        std::error_code ec;
        // Directories can carry the execute bit too, so access() alone would accept one.
        if (std::filesystem::is_regular_file(candidate, ec) && access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}

ProcessResult RunProcess(const std::vector<std::string>& arguments, std::atomic<int>* running) {
    ProcessResult result;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return result;
    const pid_t pid = Spawn(arguments, fds[1]);
    // Our copy of the write end has to go before the loop: while it is open, read() never reports
    // the end of the output.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return result;
    }
    if (running) *running = pid;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n > 0) {
            result.output.append(buffer, static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    close(fds[0]);
    // Cleared before the child is reaped: its id cannot be taken by another process while it is set.
    if (running) *running = 0;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal did not exit normally, so it keeps exitCode -1.
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

bool StartProcess(const std::vector<std::string>& arguments) {
    const pid_t pid = Spawn(arguments, -1);
    if (pid < 0) return false;
    // Waited for on a thread of its own, so that it leaves no zombie behind.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace platform
