#include <sqlite3.h>

#include "Database.h"

namespace board {

namespace {
class SqliteDatabase final : public Database {
  public:
    explicit SqliteDatabase(const std::string& file) : file_(file) { Open(); }
    ~SqliteDatabase() override { sqlite3_close(db_); }

    std::vector<Row> Query(const std::string& sql, const std::vector<Param>& params) override {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK)
            throw DbError(std::string("sqlite: ") + sqlite3_errmsg(db_), false);
        // Finalizes on the throwing paths too; a statement left open would make sqlite3_close
        // refuse to close.
        struct Finalize {
            sqlite3_stmt* s;
            ~Finalize() { sqlite3_finalize(s); }
        } finalize{stmt};
        for (std::size_t i = 0; i < params.size(); ++i) {
            // SQLite numbers `$1`, `$2` by first appearance in the text, not by their digits, so a
            // statement must first mention them in the order of `params`.
            const int index = static_cast<int>(i + 1);
            if (const auto* text = std::get_if<std::string>(&params[i]))
                sqlite3_bind_text(stmt, index, text->data(), static_cast<int>(text->size()),
                                  SQLITE_TRANSIENT);
            else
                sqlite3_bind_int64(stmt, index, std::get<std::int64_t>(params[i]));
        }
        std::vector<Row> rows;
        for (;;) {
            const int rc = sqlite3_step(stmt);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) throw DbError(std::string("sqlite: ") + sqlite3_errmsg(db_), false);
            Row row;
            const int n = sqlite3_column_count(stmt);
            for (int c = 0; c < n; ++c) {
                // The type is read before sqlite3_column_text, which may convert the value, and
                // the byte count after it, so that it measures the converted text: the integer 42
                // gives "42" and 2.
                if (sqlite3_column_type(stmt, c) == SQLITE_NULL) {
                    row.emplace_back();
                } else {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                    row.emplace_back(
                        std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, c))));
                }
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }

    void Execute(const std::string& sql) override {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            const std::string what = message ? message : "error";
            sqlite3_free(message);
            throw DbError("sqlite: " + what, false);
        }
    }
    const char* dialect() const override { return "sqlite"; }
    bool Reconnect() override { return true; }

  private:
    void Open() {
        // NOMUTEX leaves out SQLite's own locking on the connection, so two threads must not use
        // it at once; Transact lends it to one caller at a time.
        if (sqlite3_open_v2(file_.c_str(), &db_,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            const std::string what = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            db_ = nullptr;
            throw DbError("sqlite: cannot open '" + file_ + "': " + what, false);
        }
        sqlite3_busy_timeout(db_, 10000);
        // Every acknowledged write is on the disk before the answer goes out, and survives a kill.
        Execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;");
    }
    std::string file_;
    sqlite3* db_ = nullptr;
};
}  // namespace

std::unique_ptr<Database> OpenSqlite(const std::string& file) {
    return std::make_unique<SqliteDatabase>(file);
}

}  // namespace board
