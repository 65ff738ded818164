/*
 * Starts other programs for the server tests and reads what they print, then builds on that a
 * grumpel-board process and a private PostgreSQL. Spawn launches a child with its standard output
 * on a pipe; ChildProgram keeps such a child running, while RunProgram reads one to its end and
 * returns its exit status. BoardProcess learns its URL from the child's first line, and Postgres
 * runs initdb and pg_ctl through RunProgram.
 */
#include "BoardProcess.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <regex>

extern char** environ;

namespace board_testing {

namespace {
std::vector<std::string> AsUser(const std::vector<std::string>& argv, const std::string& user) {
    if (user.empty()) return argv;
    std::vector<std::string> full = {"/usr/sbin/runuser", "-u", user, "--"};
    full.insert(full.end(), argv.begin(), argv.end());
    return full;
}

// Returns the child's pid and hands the caller the read end of its output pipe to close; on
// failure it returns -1 and leaves `out` untouched. PATH is not searched, so argv[0] must be a
// path.
int Spawn(const std::vector<std::string>& argv, int* out) {
    int pipeFds[2];
    // Close-on-exec keeps both pipe ends out of the new program; the dup2 copy at descriptor 1
    // does not carry the flag and stays open.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (rc != 0) {
        ::close(pipeFds[0]);
        return -1;
    }
    *out = pipeFds[0];
    return pid;
}

}  // namespace

int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    int port = 0;
    // Port 0 in `addr` lets the kernel choose, and getsockname reads back its choice; if either
    // call fails the result is 0.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) == 0)
        port = ntohs(addr.sin_port);
    ::close(fd);
    return port;
}

bool ChildProgram::Start(const std::vector<std::string>& argv, const std::string& user) {
    // Ends a program left from an earlier Start; clearing the buffer keeps its first line from
    // being taken for the new one's.
    Kill();
    buffer_.clear();
    pid_ = Spawn(AsUser(argv, user), &out_);
    return pid_ > 0;
}

std::optional<std::string> ChildProgram::FirstLine(double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (buffer_.find('\n') == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                .count();
        if (left <= 0) return std::nullopt;
        pollfd p{out_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
        char chunk[256];
        const ssize_t n = ::read(out_, chunk, sizeof chunk);
        // The output ended before a newline came, so waiting out the deadline would bring nothing
        // more.
        if (n <= 0) return std::nullopt;
        buffer_.append(chunk, static_cast<std::size_t>(n));
    }
    return buffer_.substr(0, buffer_.find('\n'));
}

void ChildProgram::Kill() {
    // The guard matters: kill with pid -1 would signal every process this user may signal. Both
    // fields end at -1, so a second Kill, such as the destructor's, does nothing.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
    pid_ = out_ = -1;
}

// Waits for the end without a time limit, and closes the pipe only afterwards, so that output
// printed during shutdown still has a reader's end.
int ChildProgram::Terminate() {
    int status = -1;
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int wstatus = 0;
        ::waitpid(pid_, &wstatus, 0);
        status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    }
    if (out_ >= 0) ::close(out_);
    pid_ = out_ = -1;
    return status;
}

int RunProgram(const std::vector<std::string>& argv, const std::string& user, std::string* output) {
    int out = -1;
    const int pid = Spawn(AsUser(argv, user), &out);
    if (pid <= 0) return -1;
    char chunk[4096];
    // Reads to the end even when `output` is null, and before waitpid: a child that fills the pipe
    // would block and never exit. Text is appended, so Postgres::Start's second message also holds
    // what initdb printed.
    for (ssize_t n; (n = ::read(out, chunk, sizeof chunk)) > 0;)
        if (output) output->append(chunk, static_cast<std::size_t>(n));
    ::close(out);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool BoardProcess::Start(const std::string& db, const std::filesystem::path& keyFile,
                         const std::vector<std::string>& extra, int port) {
    std::vector<std::string> argv = {
        GRUMPEL_BOARD,    "--db",        db,    "--port", std::to_string(port), "--key-file",
        keyFile.string(), "--log-level", "warn"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    if (!child_.Start(argv)) return false;
    const auto line = child_.FirstLine(20);
    std::smatch m;
    static const std::regex listening(R"(listening on (http://[0-9.]+:[0-9]+))");
    if (!line || !std::regex_search(*line, m, listening)) {
        child_.Kill();
        return false;
    }
    url_ = m[1];
    return true;
}

std::vector<std::string> Postgres::Ctl(const std::string& action) const {
    // The action stands last so that Start and Restart can insert `-o` just before it. With `-l`
    // the server writes to a file instead of the inherited pipe, which would otherwise stay open
    // and keep RunProgram reading.
    return {"/usr/lib/postgresql/15/bin/pg_ctl",
            "-D",
            (dir_ / "data").string(),
            "-l",
            (dir_ / "log").string(),
            "-w",
            "-t",
            "60",
            "-m",
            "fast",
            action};
}

std::string Postgres::Start() {
    const std::string bin = "/usr/lib/postgresql/15/bin/";
    if (::access((bin + "initdb").c_str(), X_OK) != 0)
        return "no PostgreSQL 15 in " + bin + " (scripts/install-deps installs it)";
    char pattern[] = "/tmp/board-pg-XXXXXX";
    if (!::mkdtemp(pattern)) return "no temporary folder";
    dir_ = pattern;
    if (::geteuid() == 0) {
        // PostgreSQL refuses to run as root: the folder goes to an unprivileged user who runs it.
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody) return "running as root and there is no user 'nobody' to run PostgreSQL as";
        user_ = "nobody";
        if (::chown(dir_.c_str(), nobody->pw_uid, nobody->pw_gid) != 0)
            return "cannot give the folder to nobody";
    }
    std::string output;
    if (RunProgram({bin + "initdb", "-D", (dir_ / "data").string(), "-U", "board", "--auth=trust", "-E",
                    "UTF8", "--no-sync"},
                   user_, &output) != 0)
        return "initdb failed: " + output;
    port_ = FreePort();
    std::vector<std::string> start = Ctl("start");
    start.insert(start.end() - 1,
                 {"-o", "-p " + std::to_string(port_) + " -k " + dir_.string() +
                            " -c listen_addresses=127.0.0.1 -c fsync=on -c max_connections=200"});
    if (RunProgram(start, user_, &output) != 0) return "pg_ctl start failed: " + output;
    // Set last, because the destructor takes a non-empty URL as the sign of a server to stop;
    // `dir_` is set early, so the folder is removed after a failed start too.
    url_ = "postgresql://board@127.0.0.1:" + std::to_string(port_) + "/postgres";
    return {};
}

bool Postgres::Restart() {
    std::vector<std::string> restart = Ctl("restart");
    // The same port and socket folder as in Start, so `url_` still holds after the restart.
    restart.insert(restart.end() - 1, {"-o", "-p " + std::to_string(port_) + " -k " + dir_.string() +
                                                 " -c listen_addresses=127.0.0.1 -c max_connections=200"});
    return RunProgram(restart, user_) == 0;
}

Postgres::~Postgres() {
    if (!url_.empty()) RunProgram(Ctl("stop"), user_);
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

}  // namespace board_testing
