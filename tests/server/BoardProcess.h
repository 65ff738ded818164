#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace board_testing {

/// A program run as a child: its output's first line is read, then it runs on until killed or stopped.
class ChildProgram {
  public:
    ChildProgram() = default;
    ~ChildProgram() { Kill(); }
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    /// Starts `argv` (as `user` when given: root runs PostgreSQL as another user); false when it cannot.
    bool Start(const std::vector<std::string>& argv, const std::string& user = {});
    /// The first line it printed within `seconds`, or nullopt.
    std::optional<std::string> FirstLine(double seconds);
    /// SIGKILL, and reaps it.
    void Kill();
    /// SIGTERM; the exit status once it ended (-1 when killed by a signal or not running).
    int Terminate();
    bool running() const { return pid_ > 0; }

  private:
    int pid_ = -1, out_ = -1;
    std::string buffer_;
};

/// A port of loopback that nothing listens on now.
int FreePort();

/// Runs `argv` to its end (as `user` when given); its exit status, -1 when it could not run.
int RunProgram(const std::vector<std::string>& argv, const std::string& user = {},
               std::string* output = nullptr);

/// grumpel-board on a free port of loopback.
class BoardProcess {
  public:
    /// `db`: sqlite:FILE or a postgresql:// URL; `extra`: more options.
    bool Start(const std::string& db, const std::filesystem::path& keyFile,
               const std::vector<std::string>& extra = {}, int port = 0);
    void Kill() { child_.Kill(); }
    int Terminate() { return child_.Terminate(); }
    const std::string& url() const { return url_; }

  private:
    ChildProgram child_;
    std::string url_;
};

/// A PostgreSQL 15 of its own in a temporary folder (initdb, pg_ctl), on a free port of loopback; run as an
/// unprivileged user when the tests run as root, since PostgreSQL refuses root.
class Postgres {
  public:
    /// Why no server could be made, or empty once it runs.
    std::string Start();
    ~Postgres();
    bool Restart();
    const std::string& url() const { return url_; }

  private:
    std::vector<std::string> Ctl(const std::string& action) const;
    std::filesystem::path dir_;
    std::string user_, url_;
    int port_ = 0;
};

}  // namespace board_testing
