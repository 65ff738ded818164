#include "platform/LeaderboardStore.h"

#include <algorithm>

#include <sqlite3.h>

#include <utility>

#include "engine/log/Log.h"
#include "engine/os/Os.h"
#include "engine/prefs/FileIO.h"

namespace platform {

namespace {
// A statement that finalizes itself; binds and steps through the C API.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        // A null `db` leaves the statement empty, and Bind and Row then do nothing, so the queries
        // need no check of their own when the board is off.
        if (db && sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            engine::Log::Error("Leaderboard: cannot prepare a query: {}", sqlite3_errmsg(db));
            stmt_ = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    explicit operator bool() const { return stmt_ != nullptr; }
    Statement& Bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string need not outlive the
        // call.
        if (stmt_)
            sqlite3_bind_text(stmt_, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int index, std::int64_t value) {
        if (stmt_) sqlite3_bind_int64(stmt_, index, value);
        return *this;
    }
    /// True while a row is there; a failure is logged once and ends the rows.
    bool Row() {
        if (!stmt_) return false;
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) engine::Log::Error("Leaderboard: query failed: {}", sqlite3_errmsg(db_));
        return false;
    }
    std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
    std::string Text(int column) const {
        const auto* text = sqlite3_column_text(stmt_, column);
        return text ? reinterpret_cast<const char*>(text) : "";
    }

  private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// UNIQUE over board, player and report_key is what stops a repeated report from being counted
// twice. The index matches the filter and order of Recent. user_version marks the layout, which
// Open compares with kSchemaVersion.
constexpr const char* kSchema = R"(
CREATE TABLE reports(
  id INTEGER PRIMARY KEY,
  board TEXT NOT NULL,
  player TEXT NOT NULL,
  score INTEGER NOT NULL,
  time INTEGER NOT NULL,
  report_key TEXT,
  UNIQUE(board, player, report_key));
CREATE INDEX reports_by_player ON reports(board, player, time);
PRAGMA user_version = 1;
)";

// The best score of each player of board ?1.
constexpr const char* kBests =
    "SELECT player, MAX(score) AS best FROM reports WHERE board = ?1 GROUP BY player";

bool IsDamage(int code) {
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

// For crash tests: a VFS over the default one whose writes and syncs are steps of KillAtCommitStep, so that
// a test can stop the program inside a report's commit, as it can inside a file's save.
struct KillFile {
    sqlite3_file base;
    sqlite3_file* real;  // the default VFS's file, right after this struct
};

sqlite3_vfs* BaseVfs() {
    static sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
    return base;
}

sqlite3_file* Real(sqlite3_file* file) {
    return reinterpret_cast<KillFile*>(file)->real;
}

int KillClose(sqlite3_file* f) {
    return Real(f)->pMethods->xClose(Real(f));
}
int KillRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), buffer, amount, offset);
}
int KillWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    engine::CommitKillPoint();
    return Real(f)->pMethods->xWrite(Real(f), buffer, amount, offset);
}
int KillTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int KillSync(sqlite3_file* f, int flags) {
    engine::CommitKillPoint();
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int KillFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int KillLock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int KillUnlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int KillCheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int KillFileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int KillSectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int KillDeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int KillShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int KillShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void KillShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int KillShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int KillFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int KillUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return Real(f)->pMethods->xUnfetch(Real(f), offset, page);
}

const sqlite3_io_methods kKillMethods = {3,
                                         KillClose,
                                         KillRead,
                                         KillWrite,
                                         KillTruncate,
                                         KillSync,
                                         KillFileSize,
                                         KillLock,
                                         KillUnlock,
                                         KillCheckReservedLock,
                                         KillFileControl,
                                         KillSectorSize,
                                         KillDeviceCharacteristics,
                                         KillShmMap,
                                         KillShmLock,
                                         KillShmBarrier,
                                         KillShmUnmap,
                                         KillFetch,
                                         KillUnfetch};

int KillOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* kill = reinterpret_cast<KillFile*>(file);
    kill->real = reinterpret_cast<sqlite3_file*>(kill + 1);
    const int rc = BaseVfs()->xOpen(BaseVfs(), name, kill->real, flags, outFlags);
    // Without methods of its own the file is not open, and nothing may be called on it.
    kill->base.pMethods = kill->real->pMethods ? &kKillMethods : nullptr;
    return rc;
}

/// The VFS name to open the board with: the default one, or under kill tests the one that counts its steps.
const char* BoardVfs() {
    if (!engine::KillTestsOn()) return nullptr;
    // The default VFS's other calls take it as their first argument without looking into it.
    static sqlite3_vfs vfs{};
    if (!vfs.zName) {
        vfs = *BaseVfs();
        vfs.szOsFile = static_cast<int>(sizeof(KillFile)) + BaseVfs()->szOsFile;
        vfs.zName = "grumpel-kill-steps";
        vfs.xOpen = KillOpen;
        vfs.pNext = nullptr;
        sqlite3_vfs_register(&vfs, 0);
    }
    return vfs.zName;
}

}  // namespace

LeaderboardStore::LeaderboardStore(std::filesystem::path file) : file_(std::move(file)) {
    if (Open() != Opened::NotADatabase) return;
    Close();
    // The file is kept for whoever wants to look at it; the board starts again beside it.
    const auto aside = engine::MoveAside(file_);
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::filesystem::path companion = file_.string() + suffix;
        if (engine::FileExists(companion)) engine::MoveAside(companion);
    }
    if (aside.empty()) {
        engine::Log::Error(
            "Leaderboard: {} is not a leaderboard database and cannot be moved aside; the "
            "board is off",
            file_.string());
        return;
    }
    // The reports are copies: the progress and its running total are the truth, and the next report
    // brings the board up to the total again.
    engine::Log::Error("Leaderboard: {} {}; moved it to {} and started a fresh board", file_.string(),
                       damage_.empty() ? "is not a leaderboard database" : damage_, aside.string());
    if (Open() != Opened::Fine) Close();
}

LeaderboardStore::~LeaderboardStore() {
    Close();
}

void LeaderboardStore::Close() {
    // The statement goes first, as sqlite3_close refuses a connection that still has one. Both
    // calls accept null, so Close may run more than once.
    sqlite3_finalize(insert_);
    insert_ = nullptr;
    sqlite3_close(db_);
    db_ = nullptr;
}

bool LeaderboardStore::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) == SQLITE_OK) return true;
    engine::Log::Error("Leaderboard: {} in {}", error ? error : sqlite3_errmsg(db_), file_.string());
    sqlite3_free(error);
    return false;
}

LeaderboardStore::Opened LeaderboardStore::Open() {
    if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, BoardVfs()) !=
        SQLITE_OK) {
        engine::Log::Error("Leaderboard: cannot open {}: {}; the board is off", file_.string(),
                           db_ ? sqlite3_errmsg(db_) : "out of memory");
        Close();
        return Opened::Failed;
    }
    sqlite3_extended_result_codes(db_, 0);
    sqlite3_busy_timeout(db_, 2000);
    // The first read of the file tells whether it is a database at all.
    int version = -1;
    {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &stmt, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) version = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
        if (IsDamage(rc)) return Opened::NotADatabase;
        if (rc != SQLITE_ROW) {
            engine::Log::Error("Leaderboard: cannot read {}: {}; the board is off", file_.string(),
                               sqlite3_errmsg(db_));
            Close();
            return Opened::Failed;
        }
    }
    if (version > kSchemaVersion) {
        // A newer game's board: left as it is rather than written in a layout it does not expect.
        engine::Log::Error(
            "Leaderboard: {} has layout {} from a newer game (this one knows {}); the board is off",
            file_.string(), version, kSchemaVersion);
        Close();
        return Opened::Failed;
    }
    // NORMAL under WAL commits without a sync per report: a crash of the game loses nothing committed,
    // only a power cut may lose the last reports.
    sqlite3_stmt* wal = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode = WAL", -1, &wal, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(wal);
    sqlite3_finalize(wal);
    if (IsDamage(rc)) return Opened::NotADatabase;
    if (!Exec("PRAGMA synchronous = NORMAL")) {
        Close();
        return Opened::Failed;
    }
    if (version > 0) {
        // A damaged page (an index, a table) would otherwise be used without a word, or fail later.
        sqlite3_stmt* check = nullptr;
        rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check(1)", -1, &check, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(check);
        const unsigned char* answer = rc == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
        std::string found = answer ? reinterpret_cast<const char*>(answer) : "";
        std::replace(found.begin(), found.end(), '\n', ' ');  // one line in the log
        sqlite3_finalize(check);
        if ((rc == SQLITE_ROW && found != "ok") || IsDamage(rc)) {
            damage_ = "fails its check (" +
                      (found.empty() ? std::string(sqlite3_errmsg(db_)) : found.substr(0, 200)) + ")";
            return Opened::NotADatabase;
        }
        if (rc != SQLITE_ROW) {
            // Not a verdict on the file (it is busy, or cannot be read now): it is left as it is.
            engine::Log::Error("Leaderboard: cannot check {}: {}; the board is off", file_.string(),
                               sqlite3_errmsg(db_));
            Close();
            return Opened::Failed;
        }
    }
    if (version == 0) {
        // A new file, or one with tables of its own that were never ours.
        bool empty = true;
        {
            Statement tables(db_, "SELECT count(*) FROM sqlite_master");
            if (tables.Row()) empty = tables.Int(0) == 0;
        }
        if (!empty) return Opened::NotADatabase;
        if (!Exec("BEGIN") || !Exec(kSchema) || !Exec("COMMIT")) {
            Exec("ROLLBACK");
            Close();
            return Opened::Failed;
        }
    }
    if (sqlite3_prepare_v2(db_,
                           "INSERT OR IGNORE INTO reports(board, player, score, time, report_key) "
                           "VALUES(?1, ?2, ?3, ?4, NULLIF(?5, ''))",
                           -1, &insert_, nullptr) != SQLITE_OK) {
        const int code = sqlite3_errcode(db_);
        engine::Log::Error("Leaderboard: {} in {}", sqlite3_errmsg(db_), file_.string());
        if (IsDamage(code)) return Opened::NotADatabase;
        Close();
        return Opened::Failed;
    }
    return Opened::Fine;
}

bool LeaderboardStore::Add(const std::string& board, const std::string& player, std::int64_t score,
                           const std::string& reportKey, std::int64_t time) {
    if (!insert_) return false;
    sqlite3_reset(insert_);
    sqlite3_bind_text(insert_, 1, board.c_str(), static_cast<int>(board.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(insert_, 2, player.c_str(), static_cast<int>(player.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(insert_, 3, score);
    sqlite3_bind_int64(insert_, 4, time);
    sqlite3_bind_text(insert_, 5, reportKey.c_str(), static_cast<int>(reportKey.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(insert_);
    sqlite3_reset(insert_);
    if (rc == SQLITE_DONE) {
        engine::os::PersistData();
        return true;
    }
    engine::Log::Error("Leaderboard: could not store a report in {}: {}", file_.string(),
                       sqlite3_errmsg(db_));
    return false;
}

std::vector<BoardEntry> LeaderboardStore::Top(const std::string& board, int limit) {
    std::vector<BoardEntry> entries;
    // Ties share a rank and leave a gap: bests of 90, 90 and 70 rank 1, 1 and 3, with equal scores
    // listed by name.
    Statement query(db_, (std::string("SELECT RANK() OVER (ORDER BY best DESC), player, best FROM (") +
                          kBests + ") ORDER BY best DESC, player LIMIT ?2")
                             .c_str());
    query.Bind(1, board).Bind(2, static_cast<std::int64_t>(limit));
    while (query.Row()) entries.push_back({static_cast<int>(query.Int(0)), query.Text(1), query.Int(2)});
    return entries;
}

std::optional<BoardEntry> LeaderboardStore::Best(const std::string& board, const std::string& player) {
    // Counts the players with a higher best and adds one, which agrees with RANK() in Top: among
    // 90, 70 and 70, a 70 is rank 2. MAX over no rows still gives one row holding NULL; the outer
    // WHERE drops it, so a player without reports yields nullopt.
    Statement query(db_,
                    (std::string("SELECT (SELECT count(*) FROM (") + kBests +
                     ") WHERE best > mine.best) + 1, mine.best FROM (SELECT MAX(score) AS best FROM reports "
                     "WHERE board = ?1 AND player = ?2) AS mine WHERE mine.best IS NOT NULL")
                        .c_str());
    query.Bind(1, board).Bind(2, player);
    if (!query.Row()) return std::nullopt;
    return BoardEntry{static_cast<int>(query.Int(0)), player, query.Int(1)};
}

std::vector<StoredReport> LeaderboardStore::Recent(const std::string& board, const std::string& player,
                                                   int limit) {
    std::vector<StoredReport> reports;
    // Times are whole seconds, so `id` decides between reports of the same second, the later
    // insert first.
    Statement query(
        db_,
        "SELECT score, time FROM reports WHERE board = ?1 AND player = ?2 ORDER BY time DESC, id DESC "
        "LIMIT ?3");
    query.Bind(1, board).Bind(2, player).Bind(3, static_cast<std::int64_t>(limit));
    while (query.Row()) reports.push_back({query.Int(0), query.Int(1)});
    return reports;
}

std::vector<std::string> LeaderboardStore::Players() {
    std::vector<std::string> players;
    Statement query(db_, "SELECT DISTINCT player FROM reports ORDER BY player");
    while (query.Row()) players.push_back(query.Text(0));
    return players;
}

std::string LeaderboardStore::IntegrityCheck() {
    Statement query(db_, "PRAGMA integrity_check");
    std::string result;
    while (query.Row()) result += (result.empty() ? "" : "; ") + query.Text(0);
    // A sound database answers with the single row "ok"; otherwise the rows are problems, joined
    // by "; ". The fallback stands for a query that gave no row, as when the board is off.
    return result.empty() ? "no answer" : result;
}

}  // namespace platform
