#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace board {

/// A statement's parameter: text or a whole number.
using Param = std::variant<std::string, std::int64_t>;
/// One row of a result, each column as text (nullopt: NULL).
using Row = std::vector<std::optional<std::string>>;

/// A failed statement. `lost` when the connection is gone (the server went away or restarts): the work can
/// be tried again on a fresh connection; otherwise the statement itself is wrong or refused.
struct DbError : std::runtime_error {
    DbError(const std::string& what, bool lost) : std::runtime_error(what), lost(lost) {}
    bool lost;
};

/// One connection to the board's database. Statements use $1, $2, ... for their parameters, each named once
/// and in order, so that the same text runs on SQLite and PostgreSQL.
class Database {
  public:
    virtual ~Database() = default;
    virtual std::vector<Row> Query(const std::string& sql, const std::vector<Param>& params = {}) = 0;
    virtual void Execute(const std::string& sql) = 0;  // one or more statements without parameters
    /// "sqlite" or "postgresql".
    virtual const char* dialect() const = 0;
    /// Makes the connection afresh after it was lost; false when the server is still away.
    virtual bool Reconnect() = 0;
};

/// Opens `url`: "sqlite:FILE" or "postgresql://..." (libpq's connection URI). Throws DbError.
std::unique_ptr<Database> OpenDatabase(const std::string& url);

}  // namespace board
