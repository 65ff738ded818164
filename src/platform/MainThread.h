#pragma once
#include <cstddef>
#include <functional>

namespace platform {

/// Where the answers of device services reach the game: a posted answer runs on the main thread after the
/// updates of the next frame, never inside the call that asked. Answers still waiting when the runtime
/// shuts down are dropped.
class MainThread {
  public:
    static void Post(std::function<void()> answer);
    /// Answers posted and not yet run.
    static std::size_t pending();
};

}  // namespace platform
