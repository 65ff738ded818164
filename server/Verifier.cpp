/*
 * Checks queued runs by replaying each in a child process. Each pool thread runs Loop, which
 * claims a run from the store, decodes its record and passes the bytes to its own VerifyWorker.
 * The first Verify starts the child, and so does the next one after Stop. In the child,
 * RunVerifyWorker reads a four-byte length and the record, replays it and answers with one line of
 * JSON. A child gets one record at a time, so answers match records by order alone.
 */
#include "Verifier.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "Store.h"
#include "platform/BoardProtocol.h"
#include "replay/BuildId.h"
#include "replay/RunRecord.h"
#include "replay/RunReplayer.h"

extern char** environ;

namespace board {

namespace {
// A pipe may take fewer bytes than offered, so the rest is sent from where the last write ended.
// After false, part of the data may already have gone out.
bool WriteAll(int fd, const char* data, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, data, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        data += w, n -= static_cast<std::size_t>(w);
    }
    return true;
}
// Gathers n bytes across short reads. The end of input gives false, even when some of the bytes
// had come.
bool ReadAll(int fd, char* data, std::size_t n) {
    while (n > 0) {
        const ssize_t r = ::read(fd, data, n);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        data += r, n -= static_cast<std::size_t>(r);
    }
    return true;
}
}  // namespace

VerifyWorker::VerifyWorker(std::string program, std::filesystem::path workDir, double timeoutSeconds)
    : program_(std::move(program)), workDir_(std::move(workDir)), timeout_(timeoutSeconds) {}

VerifyWorker::~VerifyWorker() {
    Stop();
}

bool VerifyWorker::Start() {
    int toChild[2], fromChild[2];
    // Close-on-exec keeps children started by other threads from inheriting these ends: a stray
    // copy of a write end would hide the end of input from its reader. The dup2 actions give this
    // child copies on 0 and 1 without the flag.
    if (::pipe2(toChild, O_CLOEXEC) != 0) return false;
    if (::pipe2(fromChild, O_CLOEXEC) != 0) {
        ::close(toChild[0]), ::close(toChild[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    const std::string dir = workDir_.string();
    std::vector<char*> argv = {const_cast<char*>(program_.c_str()), const_cast<char*>("--verify-worker"),
                               const_cast<char*>("--work-dir"), const_cast<char*>(dir.c_str()), nullptr};
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, program_.c_str(), &actions, nullptr, argv.data(), environ);
    // The parent then drops the child's ends. While it held the answer pipe's write end, a dead
    // child would not show as end of input in Verify.
    posix_spawn_file_actions_destroy(&actions);
    ::close(toChild[0]);
    ::close(fromChild[1]);
    if (rc != 0) {
        ::close(toChild[1]), ::close(fromChild[0]);
        spdlog::error("cannot start a verifier ({}): {}", program_, std::strerror(rc));
        return false;
    }
    pid_ = pid, in_ = toChild[1], out_ = fromChild[0];
    return true;
}

void VerifyWorker::Stop() {
    if (in_ >= 0) ::close(in_);
    if (out_ >= 0) ::close(out_);
    in_ = out_ = -1;
    // Waiting after the kill reaps the child, so no zombie is left. With the fields at -1 a second
    // Stop does nothing.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
}

VerifyAnswer VerifyWorker::Verify(const std::string& bytes) {
    VerifyAnswer answer;
    if (pid_ < 0 && !Start()) {
        answer.crashed = true;
        answer.problem = "no verifier could be started";
        return answer;
    }
    // Sent lowest byte first, as RunVerifyWorker puts it together: 300 bytes go out as 44, 1, 0,
    // 0.
    const std::uint32_t n = static_cast<std::uint32_t>(bytes.size());
    const char length[4] = {char(n & 255), char((n >> 8) & 255), char((n >> 16) & 255), char(n >> 24)};
    std::string line;
    bool ok = WriteAll(in_, length, 4) && WriteAll(in_, bytes.data(), bytes.size());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout_);
    while (ok) {
        // Worked out anew each round, so signals and answers arriving in pieces do not stretch the
        // limit. Under a millisecond left rounds to 0, which is too late.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            ok = false;
            break;
        }
        pollfd p{out_, POLLIN, 0};
        const int r = ::poll(&p, 1, static_cast<int>(left.count()));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) {
            ok = false;
            break;
        }
        char buffer[512];
        // A child that died also wakes poll; read then gives 0 and the wait ends before the
        // deadline.
        const ssize_t got = ::read(out_, buffer, sizeof buffer);
        if (got <= 0) {
            ok = false;
            break;
        }
        line.append(buffer, static_cast<std::size_t>(got));
        if (line.find('\n') != std::string::npos) break;
        if (line.size() > 64 * 1024) ok = false;
    }
    if (!ok) {
        // The child is not kept after a failure, since a late answer to this record would be read
        // as the answer to the next.
        Stop();
        answer.crashed = true;
        answer.problem = "the verifier stopped or took too long";
        return answer;
    }
    try {
        const auto json = nlohmann::json::parse(line.substr(0, line.find('\n')));
        // A missing key or a wrong type throws into the catch below. Only "failed" may be absent:
        // the child omits it for a record that does not parse, which is a mismatch and not a
        // crash.
        answer.matches = json.at("matches").get<bool>();
        answer.crashed = json.value("failed", false);
        answer.problem = json.at("problem").get<std::string>();
        answer.seconds = json.at("seconds").get<double>();
    } catch (const std::exception&) {
        Stop();
        answer.crashed = true;
        answer.problem = "the verifier answered nonsense";
    }
    return answer;
}

int RunVerifyWorker(const std::filesystem::path& workDir) {
    // The answers have the pipe to themselves: whatever the runtime prints goes to the error stream.
    const int answers = ::dup(1);
    ::dup2(2, 1);
    // A folder of this process's own: a verifier left running by a server that was killed may still be
    // finishing a replay in its old one.
    const std::filesystem::path mine = workDir / ("worker-" + std::to_string(::getpid()));
    std::error_code ec;
    std::filesystem::create_directories(mine, ec);
    struct Tidy {
        std::filesystem::path dir;
        ~Tidy() {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        }
    } tidy{mine};
    for (;;) {
        char length[4];
        if (!ReadAll(0, length, 4)) return 0;  // the server has gone
        const std::uint32_t n =
            std::uint32_t(std::uint8_t(length[0])) | std::uint32_t(std::uint8_t(length[1])) << 8 |
            std::uint32_t(std::uint8_t(length[2])) << 16 | std::uint32_t(std::uint8_t(length[3])) << 24;
        // Checked before the allocation, as four bytes can claim up to 4 GiB.
        if (n > replay::RunRecord::kMaxBytes) return 2;
        std::string bytes(n, '\0');
        if (!ReadAll(0, bytes.data(), n)) return 2;
        nlohmann::json out;
        std::string error;
        const auto record = replay::RunRecord::Parse(bytes, &error);
        if (!record) {
            out = {{"matches", false}, {"problem", "the record does not read: " + error}, {"seconds", 0.0}};
        } else {
            const auto verdict = replay::RunReplayer::Replay(*record, replay::BuildId(), mine);
            out = {{"matches", verdict.matches},
                   {"failed", verdict.failed},
                   {"problem", verdict.problem},
                   {"seconds", verdict.wallSeconds}};
        }
        // dump() without an indent writes no line breaks and escapes those inside strings, so the
        // newline added here marks the end for Verify.
        const std::string line = out.dump() + "\n";
        if (!WriteAll(answers, line.data(), line.size())) return 0;
    }
}

VerifierPool::VerifierPool(Store& store, int workers, std::string program, std::filesystem::path workDir,
                           double timeoutSeconds)
    : store_(store), program_(std::move(program)), workDir_(std::move(workDir)), timeout_(timeoutSeconds) {
    for (int i = 0; i < workers; ++i) threads_.emplace_back([this, i] { Loop(i); });
}

VerifierPool::~VerifierPool() {
    stop_ = true;
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

void VerifierPool::Wake() {
    wake_.notify_all();
}

void VerifierPool::Loop(int index) {
    VerifyWorker worker(program_, workDir_ / ("verifier-" + std::to_string(index)), timeout_);
    while (!stop_) {
        std::optional<StoredRun> run;
        try {
            run = store_.ClaimQueued();
        } catch (const std::exception& e) {
            spdlog::warn("verifier {}: cannot take a run: {}", index, e.what());
        }
        if (!run) {
            // An empty queue and a failed claim both wait here. The 200 ms limit bounds the delay
            // when Wake was called before this thread was waiting.
            std::unique_lock lock(mutex_);
            wake_.wait_for(lock, std::chrono::milliseconds(200));
            continue;
        }
        const auto bytes = FromBase64(run->record);
        VerifyAnswer answer =
            bytes ? worker.Verify(*bytes) : VerifyAnswer{false, false, "the record is not base64", 0};
        try {
            // With kAttempts at 3, a crash on attempt 1 or 2 puts the run back in the queue; on
            // attempt 3 it goes on to FinishRun and is refused.
            if (answer.crashed && run->attempts < kAttempts) {
                // Not the run's fault as far as anyone knows: it waits for another try.
                store_.Requeue(run->id);
                std::unique_lock lock(mutex_);
                wake_.wait_for(lock, std::chrono::milliseconds(500));
                continue;
            }
            // A replay that disagreed or a record that could not be read counts as forged; a run
            // refused after crashes is not counted against the device.
            store_.FinishRun(run->id, answer.matches, answer.problem, !answer.matches && !answer.crashed);
        } catch (const std::exception& e) {
            spdlog::warn("verifier {}: cannot keep the verdict of run {}: {}", index, run->id, e.what());
            continue;
        }
        spdlog::info("run {} of device {}: {}{}", run->id, run->device,
                     answer.matches ? "verified" : "refused: ", answer.problem);
        if (onVerdict) onVerdict(run->id, answer);
    }
}

}  // namespace board
