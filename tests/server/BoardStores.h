#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "BoardProcess.h"
#include "Database.h"

namespace board_testing {

/// A fresh, empty database for one test: a SQLite file, or a database of its own in the tests' PostgreSQL
/// (started at first use, stopped at the end of the program).
class FreshDatabase {
  public:
    /// `kind`: "sqlite" or "postgresql". Skips the test, loudly, only when PostgreSQL cannot run here.
    FreshDatabase(const std::string& kind, const std::filesystem::path& dir);
    const std::string& url() const { return url_; }
    static Postgres* postgres();

  private:
    std::string url_;
};

inline Postgres* FreshDatabase::postgres() {
    static std::unique_ptr<Postgres> server;
    static std::string problem;
    if (!server && problem.empty()) {
        server = std::make_unique<Postgres>();
        problem = server->Start();
        if (!problem.empty()) server.reset();
    }
    if (!server) ADD_FAILURE() << "no PostgreSQL for the tests: " << problem;
    return server.get();
}

inline FreshDatabase::FreshDatabase(const std::string& kind, const std::filesystem::path& dir) {
    if (kind == "sqlite") {
        url_ = "sqlite:" + (dir / "board.db").string();
        return;
    }
    Postgres* pg = postgres();
    if (!pg) return;
    static int counter = 0;
    const std::string name = "board_" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
    board::OpenDatabase(pg->url())->Execute("CREATE DATABASE " + name);
    url_ = pg->url().substr(0, pg->url().rfind('/') + 1) + name;
}

}  // namespace board_testing
