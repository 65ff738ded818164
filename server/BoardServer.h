#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace httplib {
class Server;
}

namespace board {

class Store;
class VerifierPool;

/// The limits and schedule of a board.
struct BoardSettings {
    std::string serverKey;  // derives every device's secret; never leaves the server
    std::string buildId;    // the build whose runs this board replays
    std::size_t maxBody = 512 * 1024;
    std::int64_t maxClockSkew = 300;  // seconds a signed request's time may be off
    std::int64_t weekSeconds = 7 * 24 * 3600;
    std::int64_t weekOrigin = 4 * 24 * 3600;  // Monday 1970-01-05 00:00 UTC: weeks start on Mondays
    double addressPerSecond = 50, addressBurst = 200;
    double devicePerSecond = 2, deviceBurst = 20;
    /// A device with refused forgeries may submit once in this many seconds, until it is banned.
    double suspectSeconds = 10;
    std::string corsOrigin = "*";
    std::function<std::int64_t()> now;  // seconds since the epoch; the system clock when empty
};

/// The board's HTTP/JSON interface over a store, with a verifier pool to wake.
class BoardServer {
  public:
    BoardServer(Store& store, VerifierPool* verifiers, BoardSettings settings);
    ~BoardServer();
    /// Binds `host`:`port` (0: any free port); the bound port, or -1.
    int Bind(const std::string& host, int port);
    /// Serves until Stop (blocks).
    void Listen();
    void Stop();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace board
