/*
 * Runs one job at a time on a thread that is kept until the next start or stop collects it. The
 * job record is shared with the work, which can watch its stop flag and publish a child process to
 * be ended.
 */
#include "platform/DesktopWorker.h"

#include <signal.h>

namespace platform {

bool DesktopWorker::Start(std::function<void(Job&)> work) {
    std::lock_guard guard(lock_);
    if (running_) return false;
    if (thread_.joinable()) thread_.join();  // the last job has ended: its thread only has to be collected
    job_ = std::make_shared<Job>();
    running_ = true;
    thread_ = std::thread([this, job = job_, work = std::move(work)] {
        work(*job);
        running_ = false;
    });
    return true;
}

void DesktopWorker::StopAndJoin() {
    std::lock_guard guard(lock_);
    if (job_) {
        job_->stop = true;
        // Ending the child lets work that is waiting for it return, so that the join below can
        // finish. Zero means no child is running.
        if (const int child = job_->child; child > 0) ::kill(child, SIGTERM);
    }
    if (thread_.joinable()) thread_.join();
    job_.reset();
    running_ = false;
}

}  // namespace platform
