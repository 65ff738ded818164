#pragma once
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace board {

/// Token buckets by key (an address, a device): `perSecond` tokens come back each second, up to `burst`.
class RateLimiter {
  public:
    RateLimiter(double perSecond, double burst) : rate_(perSecond), burst_(burst) {}
    /// Takes `cost` tokens from `key`'s bucket; false (and nothing taken) when there are not enough.
    bool Take(const std::string& key, double cost = 1.0);

  private:
    struct Bucket {
        double tokens;
        std::chrono::steady_clock::time_point at;
    };
    double rate_, burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    std::chrono::steady_clock::time_point lastSweep_{};
};

}  // namespace board
