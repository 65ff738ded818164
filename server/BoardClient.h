#pragma once
#include <chrono>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace httplib {
class Client;
}

namespace board {

/// A device's side of the board: registers, signs its submissions and reads the boards. One request at a
/// time; blocking.
class BoardClient {
  public:
    struct Reply {
        int status = 0;  // 0: no answer (the server is away)
        nlohmann::json body;
    };
    explicit BoardClient(const std::string& url);
    ~BoardClient();
    BoardClient(BoardClient&&) noexcept;
    BoardClient& operator=(BoardClient&&) noexcept;

    /// Registers `name`; the device and secret are kept for the signed requests that follow.
    Reply Register(const std::string& name);
    void UseDevice(std::string device, std::string secret);
    /// Submits the record's bytes as run `runId`, signed with a fresh nonce.
    Reply Submit(const std::string& runId, const std::string& recordBytes);
    /// Sends a body as it stands, signed (or not) as told: for tests of what the board refuses.
    Reply Post(const std::string& path, const std::string& body, bool sign, const std::string& nonce = {},
               long long time = -1);
    Reply Get(const std::string& path);

    const std::string& device() const { return device_; }
    const std::string& secret() const { return secret_; }

  private:
    std::unique_ptr<httplib::Client> http_;
    std::string device_, secret_;
};

}  // namespace board
