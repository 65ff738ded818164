#include "RateLimiter.h"

#include <algorithm>

namespace board {

bool RateLimiter::Take(const std::string& key, double cost) {
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(mutex_);
    // Full buckets are forgotten now and then, so that many addresses cannot fill the memory.
    if (now - lastSweep_ > std::chrono::seconds(60)) {
        lastSweep_ = now;
        std::erase_if(buckets_, [&](const auto& entry) {
            return entry.second.tokens +
                       rate_ * std::chrono::duration<double>(now - entry.second.at).count() >=
                   burst_;
        });
    }
    auto [it, fresh] = buckets_.try_emplace(key, Bucket{burst_, now});
    Bucket& b = it->second;
    b.tokens = std::min(burst_, b.tokens + rate_ * std::chrono::duration<double>(now - b.at).count());
    b.at = now;
    if (b.tokens < cost) return false;
    b.tokens -= cost;
    return true;
}

}  // namespace board
