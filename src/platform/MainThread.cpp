/*
 * Posted callbacks gather in a single function-local queue, which the frame loop drains after its
 * updates. The first Post registers the queue and a shutdown hook. The hook empties and
 * unregisters it and resets the flag, so a later Post registers both again.
 */
#include "platform/MainThread.h"

#include <exception>
#include <utility>
#include <vector>

#include "engine/Runtime.h"
#include "engine/log/Log.h"
#include "engine/time/FrameLoop.h"

namespace platform {

namespace {
class AnswerQueue final : public engine::FrameSystem {
  public:
    std::vector<std::function<void()>> waiting;
    bool added = false;

    // The exchange empties the queue before the loop starts, so an answer that calls Post cannot
    // invalidate the iteration.
    void AfterUpdate() override {
        // Answers that post further answers see them run a frame later, as a device would.
        for (auto& answer : std::exchange(waiting, {})) {
            // Catching per answer lets the others still run.
            try {
                answer();
            } catch (const std::exception& e) {
                engine::Log::Error("A service's answer threw: {}", e.what());
            }
        }
    }
};

AnswerQueue& Queue() {
    static AnswerQueue queue;
    return queue;
}

void Forget() {
    AnswerQueue& queue = Queue();
    queue.waiting.clear();
    engine::FrameLoop::RemoveSystem(&queue);
    queue.added = false;
}
}  // namespace

void MainThread::Post(std::function<void()> answer) {
    AnswerQueue& queue = Queue();
    if (!queue.added) {
        engine::FrameLoop::AddSystem(&queue);
        engine::Runtime::AddShutdownHook(&Forget);
        queue.added = true;
    }
    queue.waiting.push_back(std::move(answer));
}

std::size_t MainThread::pending() {
    return Queue().waiting.size();
}

}  // namespace platform
