#pragma once
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace board {

class Store;

/// The answer of one verification.
struct VerifyAnswer {
    bool matches = false;
    bool crashed = false;  // the worker died or took too long: not held against the player
    std::string problem;
    double seconds = 0;
};

/// A child process that replays records: the game's runtime is one per process, so each verifier is a
/// process of its own, fed records over a pipe one at a time. Made again when it dies.
class VerifyWorker {
  public:
    VerifyWorker(std::string program, std::filesystem::path workDir, double timeoutSeconds);
    ~VerifyWorker();
    VerifyWorker(const VerifyWorker&) = delete;
    VerifyWorker& operator=(const VerifyWorker&) = delete;
    VerifyAnswer Verify(const std::string& recordBytes);

  private:
    bool Start();
    void Stop();
    std::string program_;
    std::filesystem::path workDir_;
    double timeout_;
    int pid_ = -1, in_ = -1, out_ = -1;
};

/// Serves a worker's side of the pipe until its input ends (grumpel-board --verify-worker); returns the
/// exit code.
int RunVerifyWorker(const std::filesystem::path& workDir);

/// Verifier threads, each with its own worker process: they take queued runs from the store, replay them
/// and write the verdicts back.
class VerifierPool {
  public:
    VerifierPool(Store& store, int workers, std::string program, std::filesystem::path workDir,
                 double timeoutSeconds);
    ~VerifierPool();
    /// A run was queued: a waiting verifier looks at once.
    void Wake();
    /// Called after each verdict (tests and the log).
    std::function<void(const std::string& run, const VerifyAnswer&)> onVerdict;

    /// Tries a run whose verifier failed gets before it is refused.
    static constexpr int kAttempts = 3;

  private:
    void Loop(int index);
    Store& store_;
    std::string program_;
    std::filesystem::path workDir_;
    double timeout_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::thread> threads_;
};

}  // namespace board
