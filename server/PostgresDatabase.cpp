/*
 * Runs statements on PostgreSQL through libpq and picks the database backend from a URL. Query and
 * Execute both hand their PGresult to Take, which frees it, turns the rows into text and sorts
 * failures into lost connections and refused statements. Callers use that `lost` flag to decide on
 * Reconnect, which rebuilds the connection from the stored URL.
 */
#include <libpq-fe.h>

#include "Database.h"

namespace board {

namespace {
class PostgresDatabase final : public Database {
  public:
    explicit PostgresDatabase(const std::string& url) : url_(url) {
        // A destructor does not run when its constructor throws, so the failed handle is finished
        // here, after its message has been copied out.
        if (!Connect()) {
            const std::string what = conn_ ? PQerrorMessage(conn_) : "out of memory";
            PQfinish(conn_);
            conn_ = nullptr;
            throw DbError("postgresql: cannot connect: " + what, true);
        }
    }
    ~PostgresDatabase() override { PQfinish(conn_); }

    std::vector<Row> Query(const std::string& sql, const std::vector<Param>& params) override {
        std::vector<std::string> texts;
        texts.reserve(params.size());
        for (const Param& p : params)
            texts.push_back(std::holds_alternative<std::string>(p)
                                ? std::get<std::string>(p)
                                : std::to_string(std::get<std::int64_t>(p)));
        // These pointers look into `texts`, which must stay unchanged until PQexecParams returns.
        // The number 42 travels as "42"; with no types given the server infers them, and the final
        // 0 asks for text results.
        std::vector<const char*> values;
        for (const auto& t : texts) values.push_back(t.c_str());
        PGresult* result = PQexecParams(conn_, sql.c_str(), static_cast<int>(values.size()), nullptr,
                                        values.data(), nullptr, nullptr, 0);
        return Take(result);
    }

    void Execute(const std::string& sql) override { Take(PQexec(conn_, sql.c_str())); }
    const char* dialect() const override { return "postgresql"; }
    bool Reconnect() override {
        // A failed attempt leaves a handle that is not CONNECTION_OK, so the next statement fails
        // with `lost` set and the caller can try again.
        PQfinish(conn_);
        conn_ = nullptr;
        return Connect();
    }

  private:
    bool Connect() {
        conn_ = PQconnectdb(url_.c_str());
        if (!conn_ || PQstatus(conn_) != CONNECTION_OK) return false;
        PQsetNoticeProcessor(
            conn_, [](void*, const char*) {}, nullptr);  // "already exists, skipping"
        return true;
    }
    std::vector<Row> Take(PGresult* result) {
        struct Clear {
            PGresult* r;
            ~Clear() { PQclear(r); }
        } clear{result};
        const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            // A unique violation (23505) on a live connection gives lost = false, while 57P01 from
            // a shutdown counts as lost even if the status still reads OK.
            const bool lost = !conn_ || PQstatus(conn_) != CONNECTION_OK;
            const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
            // Class 57 (operator intervention: a shutdown) and 08 (connection) mean the server went away.
            const bool away =
                state && (std::string(state).rfind("57", 0) == 0 || std::string(state).rfind("08", 0) == 0);
            throw DbError(std::string("postgresql: ") + (conn_ ? PQerrorMessage(conn_) : "no connection"),
                          lost || away);
        }
        std::vector<Row> rows;
        const int n = PQntuples(result), columns = PQnfields(result);
        for (int i = 0; i < n; ++i) {
            Row row;
            for (int c = 0; c < columns; ++c) {
                if (PQgetisnull(result, i, c))
                    row.emplace_back();
                else
                    row.emplace_back(std::string(PQgetvalue(result, i, c),
                                                 static_cast<std::size_t>(PQgetlength(result, i, c))));
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }
    std::string url_;
    PGconn* conn_ = nullptr;
};
}  // namespace

std::unique_ptr<Database> OpenPostgres(const std::string& url) {
    return std::make_unique<PostgresDatabase>(url);
}

std::unique_ptr<Database> OpenSqlite(const std::string& file);

std::unique_ptr<Database> OpenDatabase(const std::string& url) {
    // The 7 is the length of "sqlite:", so "sqlite:board.db" opens board.db; PostgreSQL gets the
    // whole URL because libpq parses it.
    if (url.rfind("sqlite:", 0) == 0) return OpenSqlite(url.substr(7));
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) return OpenPostgres(url);
    throw DbError("unknown database '" + url + "': use sqlite:FILE or postgresql://...", false);
}

}  // namespace board
