#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Database.h"

namespace board {

/// A run as the board keeps it. `status`: "queued" (waiting for a verifier), "verifying", "verified" (its
/// replay gave the claimed result), "refused" (it did not: forged or broken), "unverified" (played by a build
/// the board has no verifier for).
struct StoredRun {
    std::string id, device, build;
    int level = 0;
    bool won = false;
    std::int64_t score = 0;
    int stars = 0;
    std::int64_t submitted = 0, week = 0;
    std::string status, problem;
    std::string record;  // base64 of the record's bytes
    int attempts = 0;    // verifications begun
};

struct Device {
    std::string id, name;
    int forged = 0;
    bool banned = false;
};

/// One line of a board.
struct BoardEntry {
    std::int64_t rank = 0;
    std::string device, name;
    std::int64_t score = 0;
};

/// Which board: the all-time total of won levels' scores, the week's total, or one level's best score.
struct BoardKind {
    enum class Type { Total, Weekly, Level } type = Type::Total;
    std::int64_t week = 0;
    int level = 0;
};

/// The board's data over SQLite or PostgreSQL, with the same schema and migrations. Safe to use from many
/// threads; a lost PostgreSQL connection is made again and the work tried again.
class Store {
  public:
    static constexpr int kForgeriesToBan = 3;

    /// Opens `url` (see OpenDatabase) with `connections` connections (SQLite: one) and brings the schema
    /// up to date. Throws DbError.
    Store(const std::string& url, int connections);
    ~Store();

    /// The schema version the store is at.
    int SchemaVersion();

    void CreateDevice(const std::string& id, const std::string& name, std::int64_t now);
    std::optional<Device> FindDevice(const std::string& id);

    enum class Submit { Stored, Exists, NonceUsed, OtherDevice };
    /// Keeps `run` unless its id is known (Exists for the same device, with `existing` filled in; OtherDevice
    /// otherwise); the nonce is spent in the same transaction (NonceUsed when it was spent before).
    Submit SubmitRun(const StoredRun& run, const std::string& nonce, StoredRun* existing);
    std::optional<StoredRun> FindRun(const std::string& id);

    /// Takes the oldest queued run for verifying.
    std::optional<StoredRun> ClaimQueued();
    /// Puts a run back in the queue (its verifier failed).
    void Requeue(const std::string& id);
    /// Puts runs whose verifier stopped back in the queue (at start-up).
    int RequeueVerifying();
    /// The verifier's answer: verified, or refused with `problem` (`forged`: counted against the device,
    /// which is banned at kForgeriesToBan).
    void FinishRun(const std::string& id, bool verified, const std::string& problem, bool forged);

    std::vector<BoardEntry> Top(const BoardKind& board, int count);
    std::vector<BoardEntry> Around(const BoardKind& board, const std::string& device, int span);
    std::vector<StoredRun> History(const std::string& device, int count);
    /// Won runs from builds without a verifier, best first.
    std::vector<StoredRun> Unverified(int count);
    /// Forgets nonces seen before `before`.
    void PruneNonces(std::int64_t before);
    /// Every run's id and status (tests and tools).
    std::vector<std::pair<std::string, std::string>> AllRuns();

  private:
    class Lease;
    /// Runs `work` in one transaction on a connection of the pool, again on a fresh connection when the
    /// connection was lost (up to a few times, waiting between).
    void Transact(const std::function<void(Database&)>& work);
    void Migrate();

    std::vector<std::unique_ptr<Database>> pool_;
    std::vector<Database*> idle_;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::string dialect_;
};

}  // namespace board
