#pragma once
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace platform {

/// The shared online board (grumpel-board) as the game's client: runs go out from an outbox in the data
/// path, each file sent until the board has it (it keeps a run once by its id, so a send repeated after a
/// lost answer counts once); board reads go out on request. All of it on a thread of its own; answers
/// arrive on the main thread after a frame's updates. The device's id and secret, given by the board at the
/// first send, are kept in the data path.
class OnlineBoard {
  public:
    struct Entry {
        std::int64_t rank = 0;
        std::string player, name;
        std::int64_t score = 0;
    };
    /// What the board shows: its top, the player's line and those around it; `online` false (with the
    /// reason) when the board could not be reached.
    struct View {
        bool online = false;
        std::string problem;
        std::string player;  // this device's id on the board (empty before its first send)
        std::vector<Entry> top, around;
        std::optional<Entry> own;
    };

    static constexpr const char* kOutbox = "board-outbox";
    static constexpr const char* kDeviceFile = "board-device.json";

    /// The board in use, or null when no board_url is set.
    static OnlineBoard* Current();
    /// Starts the client for `url` with its outbox and device file in `dataDir`; `name` is the player's
    /// name on the board. Stopped (its thread joined) at the runtime's shutdown.
    static void Start(const std::string& url, const std::filesystem::path& dataDir, const std::string& name);
    static void Stop();

    ~OnlineBoard();
    /// Keeps the run `runId` (32 hex digits) in the outbox (written at once, atomically) and wakes the
    /// sender.
    void Report(const std::string& runId, const std::string& recordBytes);
    /// Reads the board's top `count` and the `span` players around this device; the answer arrives on the
    /// main thread.
    void Fetch(int count, int span, std::function<void(const View&)> answer);
    /// Runs waiting in the outbox.
    std::size_t waiting() const;
    /// Seconds between tries while the board cannot be reached.
    void SetRetrySeconds(double seconds) { retrySeconds_ = seconds; }

  private:
    OnlineBoard(std::string url, std::filesystem::path dataDir, std::string name);
    void Loop();
    bool EnsureDevice();
    void SendOutbox();
    View Read(int count, int span);
    void Deliver();

    struct Http;
    std::unique_ptr<Http> http_;
    std::string url_, name_, device_, secret_;
    std::filesystem::path dataDir_;
    double retrySeconds_ = 5.0;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false, send_ = true;
    struct Request {
        int count, span;
        std::function<void(const View&)> answer;
    };
    std::vector<Request> requests_;
    std::vector<std::function<void()>> answers_;  // for the main thread
    class Delivery;
    std::unique_ptr<Delivery> delivery_;
    std::thread thread_;
};

}  // namespace platform
