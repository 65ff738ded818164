#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

/// A player's place on a board: their best reported score.
struct BoardEntry {
    int rank = 0;  // 1 for the best; equal scores share a rank
    std::string player;
    std::int64_t score = 0;
};

/// One report as it was stored.
struct StoredReport {
    std::int64_t score = 0;
    std::int64_t time = 0;  // seconds since 1970, UTC
};

/// The local board: one row per report (board, player, score, time) in an SQLite file, written ahead (WAL)
/// so a killed game loses at most the report being written. A file that is not such a database is moved
/// aside with an error line and a fresh board starts.
class LeaderboardStore {
  public:
    /// The layout of the tables, kept in the file's user_version.
    static constexpr int kSchemaVersion = 1;

    explicit LeaderboardStore(std::filesystem::path file);
    ~LeaderboardStore();
    LeaderboardStore(const LeaderboardStore&) = delete;
    LeaderboardStore& operator=(const LeaderboardStore&) = delete;

    /// Whether the board can be read and written (failures are logged when they happen).
    bool ok() const { return db_ != nullptr; }
    const std::filesystem::path& file() const { return file_; }

    /// Stores a report; true once it is committed, or when `reportKey` (if not empty) was already stored
    /// for this board and player.
    bool Add(const std::string& board, const std::string& player, std::int64_t score,
             const std::string& reportKey, std::int64_t time);
    /// The best score of each player, best first, at most `limit`.
    std::vector<BoardEntry> Top(const std::string& board, int limit);
    /// `player`'s best and rank; none before their first report.
    std::optional<BoardEntry> Best(const std::string& board, const std::string& player);
    /// `player`'s last reports, newest first, at most `limit`.
    std::vector<StoredReport> Recent(const std::string& board, const std::string& player, int limit);
    /// Everyone who has reported to any board.
    std::vector<std::string> Players();
    /// SQLite's own check of the file: "ok" when sound.
    std::string IntegrityCheck();

  private:
    enum class Opened { Fine, NotADatabase, Failed };
    Opened Open();
    void Close();
    bool Exec(const char* sql);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    std::string damage_;  // what the check at open found wrong with a board file
};

}  // namespace platform
