/*
 * Keeps devices, spent nonces and runs in SQL, and computes the leaderboards from them on each
 * read. The work goes through Transact, which lends out a pooled connection, wraps the callback in
 * a transaction and repeats it when the connection is lost. A run stored as 'queued' is moved to
 * 'verifying' by ClaimQueued and to 'verified' or 'refused' by FinishRun, or goes back to 'queued'
 * through the requeue methods. Only verified wins of devices that are not banned are ranked. The
 * constructor migrates the schema before the store can be used.
 */
#include "Store.h"

#include <chrono>
#include <thread>

namespace board {

namespace {
// Each entry brings the schema one version up; applied in order, each in its own transaction, on both
// databases alike.
const char* const kMigrations[] = {
    R"(CREATE TABLE devices (id TEXT PRIMARY KEY, name TEXT NOT NULL, created BIGINT NOT NULL,
                             forged INTEGER NOT NULL DEFAULT 0, banned INTEGER NOT NULL DEFAULT 0);
       CREATE TABLE nonces (device TEXT NOT NULL, nonce TEXT NOT NULL, seen BIGINT NOT NULL,
                            PRIMARY KEY (device, nonce));
       CREATE INDEX nonces_seen ON nonces (seen);
       CREATE TABLE runs (id TEXT PRIMARY KEY, device TEXT NOT NULL REFERENCES devices (id),
                          build TEXT NOT NULL, level INTEGER NOT NULL, won INTEGER NOT NULL,
                          score BIGINT NOT NULL, stars INTEGER NOT NULL, submitted BIGINT NOT NULL,
                          week BIGINT NOT NULL, status TEXT NOT NULL, problem TEXT NOT NULL DEFAULT '',
                          record TEXT NOT NULL, attempts INTEGER NOT NULL DEFAULT 0);
       CREATE INDEX runs_queue ON runs (status, submitted);
       CREATE INDEX runs_device ON runs (device, submitted);
       CREATE INDEX runs_board ON runs (status, won, week, level);)",
};

// NULL reads as 0; text that does not start with a number makes std::stoll throw.
std::int64_t Int(const std::optional<std::string>& v) {
    return v ? std::stoll(*v) : 0;
}
std::string Text(const std::optional<std::string>& v) {
    return v.value_or("");
}

// RunFrom reads these columns by position and SubmitRun's VALUES list follows the same order, so a
// change here must be made in both of those as well.
const char* kRunColumns =
    "id, device, build, level, won, score, stars, submitted, week, status, problem, record, attempts";
StoredRun RunFrom(const Row& r) {
    StoredRun run;
    run.id = Text(r[0]), run.device = Text(r[1]), run.build = Text(r[2]);
    run.level = static_cast<int>(Int(r[3])), run.won = Int(r[4]) != 0, run.score = Int(r[5]);
    run.stars = static_cast<int>(Int(r[6])), run.submitted = Int(r[7]), run.week = Int(r[8]);
    run.status = Text(r[9]), run.problem = Text(r[10]), run.record = Text(r[11]);
    run.attempts = static_cast<int>(Int(r[12]));
    return run;
}

// The ranked rows of a board as a WITH clause; its parameters come first.
std::string Ranked(const BoardKind& board, std::vector<Param>& params) {
    // Weekly and overall boards add up a device's verified wins, while a level board takes its
    // best one: wins of 300 and 500 count as 800 on the first two and as 500 on the last.
    std::string where = "r.status = 'verified' AND r.won = 1";
    std::string score = "SUM(r.score)";
    if (board.type == BoardKind::Type::Weekly) {
        params.emplace_back(board.week);
        where += " AND r.week = $" + std::to_string(params.size());
    } else if (board.type == BoardKind::Type::Level) {
        params.emplace_back(std::int64_t{board.level});
        where += " AND r.level = $" + std::to_string(params.size());
        score = "MAX(r.score)";
    }
    // Ties go to the device whose earliest counted run came first, then to the lower id, so ranks
    // are unique: totals of 500, 500 and 300 give 1, 2 and 3. Banned devices are filtered out
    // before ROW_NUMBER counts, so they leave no gaps.
    return "WITH totals AS (SELECT r.device, " + score +
           " AS score, MIN(r.submitted) AS since FROM runs r WHERE " + where +
           " GROUP BY r.device), ranked AS (SELECT ROW_NUMBER() OVER (ORDER BY t.score DESC, t.since, "
           "t.device) "
           "AS rank, t.device, d.name, t.score FROM totals t JOIN devices d ON d.id = t.device WHERE "
           "d.banned = 0) ";
}

std::vector<BoardEntry> Entries(const std::vector<Row>& rows) {
    std::vector<BoardEntry> out;
    for (const Row& r : rows) out.push_back({Int(r[0]), Text(r[1]), Text(r[2]), Int(r[3])});
    return out;
}
}  // namespace

Store::Store(const std::string& url, int connections) {
    const int n = std::max(1, connections);
    // The first connection tells the dialect. SQLite stays at this single one whatever
    // `connections` says, so its transactions within the process run one after another.
    pool_.push_back(OpenDatabase(url));
    dialect_ = pool_.front()->dialect();
    if (dialect_ == "postgresql")
        for (int i = 1; i < n; ++i) pool_.push_back(OpenDatabase(url));
    // The pool owns the connections and `idle_` only points at them. It must be filled before
    // Migrate, which borrows one through Transact and would otherwise wait forever.
    for (auto& db : pool_) idle_.push_back(db.get());
    Migrate();
}

Store::~Store() = default;

// Commits when `work` returns, even early, and rolls back when it throws. `work` can run more than
// once, so it should set its captured results afresh each time. It must not call Transact itself:
// with a single connection the inner call would wait for the one its caller holds.
void Store::Transact(const std::function<void(Database&)>& work) {
    Database* db = nullptr;
    {
        std::unique_lock lock(mutex_);
        freed_.wait(lock, [&] { return !idle_.empty(); });
        db = idle_.back();
        idle_.pop_back();
    }
    // Hands the connection back on every way out, including a throw, and wakes one waiting thread
    // after the mutex is released.
    struct Return {
        Store& s;
        Database* db;
        ~Return() {
            {
                std::lock_guard lock(s.mutex_);
                s.idle_.push_back(db);
            }
            s.freed_.notify_one();
        }
    } giveBack{*this, db};
    // A PostgreSQL restart takes a few seconds: the work waits for it rather than failing at once.
    for (int attempt = 0;; ++attempt) {
        try {
            // IMMEDIATE takes SQLite's write lock at the start, where the busy timeout applies. A
            // transaction that read first and asked for the lock later could be refused at once if
            // another writer had committed in between.
            db->Execute(dialect_ == "sqlite" ? "BEGIN IMMEDIATE" : "BEGIN");
            try {
                work(*db);
                db->Execute("COMMIT");
                return;
            } catch (...) {
                // On a lost connection the ROLLBACK fails as well; its error is dropped so that
                // the first one reaches the handler below.
                try {
                    db->Execute("ROLLBACK");
                } catch (const DbError&) {
                }
                throw;
            }
        } catch (const DbError& e) {
            // Allows 40 retries with 250 ms between them, so about 10 seconds plus the time spent
            // connecting. Errors of other kinds leave at once.
            if (!e.lost || attempt >= 40) throw;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            // The result can be ignored: if the server is still away, the next BEGIN fails as lost
            // and uses up another attempt.
            db->Reconnect();
        }
    }
}

void Store::Migrate() {
    Transact([&](Database& db) {
        // Several servers may start at once on one PostgreSQL: one of them migrates, the others wait.
        if (dialect_ == "postgresql") db.Query("SELECT pg_advisory_xact_lock(4711)");
        db.Execute("CREATE TABLE IF NOT EXISTS board_schema (version INTEGER NOT NULL)");
        // Read under the lock, so a server that waited sees the version the first one committed
        // and applies nothing twice.
        auto rows = db.Query("SELECT version FROM board_schema");
        if (rows.empty()) db.Query("INSERT INTO board_schema (version) VALUES (0)");
        int version = rows.empty() ? 0 : static_cast<int>(Int(rows[0][0]));
        const int latest = static_cast<int>(std::size(kMigrations));
        if (version > latest)
            throw DbError("the database's schema (version " + std::to_string(version) +
                              ") is newer than this server knows (" + std::to_string(latest) + ")",
                          false);
        // The version is also the index of the next entry: version 0 starts with kMigrations[0].
        // The pending entries and the new version commit together, so a failure leaves the old
        // schema and number. Append new entries at the end; an entry changed in place is not run
        // again on databases already past it.
        for (; version < latest; ++version) db.Execute(kMigrations[version]);
        db.Query("UPDATE board_schema SET version = $1", {std::int64_t{version}});
    });
}

int Store::SchemaVersion() {
    int version = 0;
    Transact([&](Database& db) {
        version = static_cast<int>(Int(db.Query("SELECT version FROM board_schema")[0][0]));
    });
    return version;
}

void Store::CreateDevice(const std::string& id, const std::string& name, std::int64_t now) {
    Transact([&](Database& db) {
        db.Query("INSERT INTO devices (id, name, created) VALUES ($1, $2, $3)", {id, name, now});
    });
}

std::optional<Device> Store::FindDevice(const std::string& id) {
    std::optional<Device> found;
    Transact([&](Database& db) {
        auto rows = db.Query("SELECT id, name, forged, banned FROM devices WHERE id = $1", {id});
        if (!rows.empty())
            found = Device{Text(rows[0][0]), Text(rows[0][1]), static_cast<int>(Int(rows[0][2])),
                           Int(rows[0][3]) != 0};
    });
    return found;
}

// Spends the nonce and stores the run in one transaction. The nonce stays spent when the run turns
// out to be known already, because those early returns still commit. `existing` is filled only for
// Submit::Exists, so another device's run is not handed out.
Store::Submit Store::SubmitRun(const StoredRun& run, const std::string& nonce, StoredRun* existing) {
    Submit outcome = Submit::Stored;
    Transact([&](Database& db) {
        // Reset here because a retry may follow an attempt that had already set another outcome.
        outcome = Submit::Stored;
        auto spent = db.Query(
            "INSERT INTO nonces (device, nonce, seen) VALUES ($1, $2, $3) ON CONFLICT DO NOTHING RETURNING "
            "nonce",
            {run.device, nonce, run.submitted});
        // RETURNING gives a row only for a real insert, so no row means this device has used the
        // nonce before.
        if (spent.empty()) {
            outcome = Submit::NonceUsed;
            return;
        }
        auto rows = db.Query(std::string("SELECT ") + kRunColumns + " FROM runs WHERE id = $1", {run.id});
        if (!rows.empty()) {
            StoredRun known = RunFrom(rows[0]);
            outcome = known.device == run.device ? Submit::Exists : Submit::OtherDevice;
            if (existing && outcome == Submit::Exists) *existing = std::move(known);
            return;
        }
        // `attempts` starts at 0 whatever the caller's run holds; ClaimQueued counts it up.
        db.Query(
            std::string("INSERT INTO runs (") + kRunColumns +
                ") VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, 0)",
            {run.id, run.device, run.build, std::int64_t{run.level}, std::int64_t{run.won ? 1 : 0}, run.score,
             std::int64_t{run.stars}, run.submitted, run.week, run.status, run.problem, run.record});
    });
    return outcome;
}

std::optional<StoredRun> Store::FindRun(const std::string& id) {
    std::optional<StoredRun> found;
    Transact([&](Database& db) {
        auto rows = db.Query(std::string("SELECT ") + kRunColumns + " FROM runs WHERE id = $1", {id});
        if (!rows.empty()) found = RunFrom(rows[0]);
    });
    return found;
}

// Takes the oldest queued run, with the id breaking ties, and marks it 'verifying' in the same
// transaction so that no two callers get the same one. Empty when nothing is queued. The returned
// `status` differs by database: PostgreSQL returns the updated row, SQLite the row as read before.
std::optional<StoredRun> Store::ClaimQueued() {
    std::optional<StoredRun> claimed;
    Transact([&](Database& db) {
        claimed.reset();
        std::vector<Row> rows;
        if (dialect_ == "postgresql") {
            // Servers sharing the database each take a different run.
            rows = db.Query(
                std::string("UPDATE runs SET status = 'verifying', attempts = attempts + 1 WHERE id = "
                            "(SELECT id FROM runs "
                            "WHERE status = 'queued' ORDER BY submitted, id LIMIT 1 FOR UPDATE SKIP "
                            "LOCKED) RETURNING ") +
                kRunColumns);
        } else {
            // No other writer can slip between this read and the update, since BEGIN IMMEDIATE
            // already holds the write lock.
            rows = db.Query(std::string("SELECT ") + kRunColumns +
                            " FROM runs WHERE status = 'queued' ORDER BY submitted, id LIMIT 1");
            if (!rows.empty())
                db.Query("UPDATE runs SET status = 'verifying', attempts = attempts + 1 WHERE id = $1",
                         {Text(rows[0][0])});
        }
        if (!rows.empty()) claimed = RunFrom(rows[0]);
    });
    // A first claim reads 0 here while the table now says 1; PostgreSQL's RETURNING already gives
    // 1.
    if (claimed && dialect_ == "sqlite") ++claimed->attempts;  // read before its update
    return claimed;
}

// Puts a claimed run back without lowering `attempts`, so the count covers abandoned claims too. A
// run that has been finished meanwhile is left alone.
void Store::Requeue(const std::string& id) {
    Transact([&](Database& db) {
        db.Query("UPDATE runs SET status = 'queued' WHERE id = $1 AND status = 'verifying'", {id});
    });
}

// Applies to every claimed run in the database, whichever server claimed it. A worker still busy
// with one finds that its FinishRun changes nothing while the run is back in the queue.
int Store::RequeueVerifying() {
    int count = 0;
    Transact([&](Database& db) {
        count = static_cast<int>(
            db.Query("UPDATE runs SET status = 'queued' WHERE status = 'verifying' RETURNING id").size());
    });
    return count;
}

// Settles a run only while it is 'verifying'. Repeating the call matches no row, so one forged run
// is not counted twice against its device.
void Store::FinishRun(const std::string& id, bool verified, const std::string& problem, bool forged) {
    Transact([&](Database& db) {
        auto rows = db.Query(
            "UPDATE runs SET status = $1, problem = $2 WHERE id = $3 AND status = 'verifying' RETURNING "
            "device",
            {std::string(verified ? "verified" : "refused"), problem, id});
        if (rows.empty() || !forged) return;
        // Both expressions see the value from before the update, hence `forged + 1` twice. With a
        // threshold of 3, a device at 2 goes to 3 and is banned; an earlier ban is kept.
        db.Query(
            "UPDATE devices SET forged = forged + 1, banned = CASE WHEN forged + 1 >= $1 THEN 1 ELSE banned "
            "END WHERE id = $2",
            {std::int64_t{kForgeriesToBan}, Text(rows[0][0])});
    });
}

std::vector<BoardEntry> Store::Top(const BoardKind& board, int count) {
    std::vector<BoardEntry> out;
    Transact([&](Database& db) {
        std::vector<Param> params;
        std::string sql = Ranked(board, params);
        // Added after Ranked's own parameters, as the WITH clause comes first in the text: `$1` on
        // the overall board, `$2` on a weekly or level one.
        params.emplace_back(std::int64_t{count});
        sql += "SELECT rank, device, name, score FROM ranked ORDER BY rank LIMIT $" +
               std::to_string(params.size());
        out = Entries(db.Query(sql, params));
    });
    return out;
}

// Returns up to `span` places on either side of the device as well as its own: rank 5 with a span
// of 2 gives ranks 3 to 7, rank 1 gives 1 to 3. A device without a rank, such as a banned one,
// leaves `mine` empty and so gets an empty list.
std::vector<BoardEntry> Store::Around(const BoardKind& board, const std::string& device, int span) {
    std::vector<BoardEntry> out;
    Transact([&](Database& db) {
        std::vector<Param> params;
        std::string sql = Ranked(board, params);
        params.emplace_back(device);
        const std::string d = "$" + std::to_string(params.size());
        params.emplace_back(std::int64_t{span});
        const std::string k = "$" + std::to_string(params.size());
        sql += ", mine AS (SELECT rank FROM ranked WHERE device = " + d +
               ") SELECT r.rank, r.device, r.name, r.score FROM ranked r, mine m WHERE r.rank BETWEEN m.rank "
               "- " +
               k + " AND m.rank + " + k + " ORDER BY r.rank";
        out = Entries(db.Query(sql, params));
    });
    return out;
}

// Newest first and in any status, so queued and refused runs appear too; the id keeps runs of the
// same second in a fixed order.
std::vector<StoredRun> Store::History(const std::string& device, int count) {
    std::vector<StoredRun> out;
    Transact([&](Database& db) {
        out.clear();
        for (const Row& r :
             db.Query(std::string("SELECT ") + kRunColumns +
                          " FROM runs WHERE device = $1 ORDER BY submitted DESC, id DESC LIMIT $2",
                      {device, std::int64_t{count}}))
            out.push_back(RunFrom(r));
    });
    return out;
}

// Lists won runs whose status is 'unverified', best score first. ClaimQueued does not pick these
// up, as it looks for 'queued' only.
std::vector<StoredRun> Store::Unverified(int count) {
    std::vector<StoredRun> out;
    Transact([&](Database& db) {
        out.clear();
        for (const Row& r :
             db.Query(std::string("SELECT ") + kRunColumns +
                          " FROM runs WHERE status = 'unverified' AND won = 1 ORDER BY score DESC, "
                          "submitted, id LIMIT $1",
                      {std::int64_t{count}}))
            out.push_back(RunFrom(r));
    });
    return out;
}

// A nonce seen exactly at `before` stays. Once deleted, a nonce is accepted again by SubmitRun, so
// `before` must lie further back than the oldest request the caller still admits.
void Store::PruneNonces(std::int64_t before) {
    Transact([&](Database& db) { db.Query("DELETE FROM nonces WHERE seen < $1", {before}); });
}

// Pairs of run id and status for the whole table, ordered by id so that two listings can be
// compared.
std::vector<std::pair<std::string, std::string>> Store::AllRuns() {
    std::vector<std::pair<std::string, std::string>> out;
    Transact([&](Database& db) {
        out.clear();
        for (const Row& r : db.Query("SELECT id, status FROM runs ORDER BY id"))
            out.emplace_back(Text(r[0]), Text(r[1]));
    });
    return out;
}

}  // namespace board
