#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {

/// Runs one desktop job at a time (a file dialog, the file manager asked to show a file) on a thread of its
/// own, so the game keeps drawing while the desktop answers. When the game quits the job is told to stop
/// (its child process ended, its `stop` flag set) and the thread is joined: nothing it opened outlives the
/// game.
class DesktopWorker {
  public:
    /// What a running job watches and reports.
    struct Job {
        std::atomic<bool> stop{false};  // the game is quitting: close what is open and return
        std::atomic<int> child{0};      // the child process running for it, if any (0: none)
    };

    DesktopWorker() = default;
    ~DesktopWorker() { StopAndJoin(); }
    DesktopWorker(const DesktopWorker&) = delete;
    DesktopWorker& operator=(const DesktopWorker&) = delete;

    /// Starts `work` on the worker's thread; false (and nothing started) while an earlier job runs.
    bool Start(std::function<void(Job&)> work);
    /// A job runs.
    bool busy() const { return running_; }
    /// Stops the running job and waits for it to end.
    void StopAndJoin();

  private:
    std::mutex lock_;
    std::thread thread_;
    std::shared_ptr<Job> job_;
    std::atomic<bool> running_{false};
};

}  // namespace platform
