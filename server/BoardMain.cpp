// grumpel-board: a leaderboard server whose scores are proven by replaying each run headless.
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include "BoardServer.h"
#include "Store.h"
#include "Verifier.h"
#include "platform/BoardProtocol.h"
#include "replay/BuildId.h"

namespace {

// Set only while main is inside the serving stretch, and null otherwise, so a signal outside it
// does nothing.
board::BoardServer* running = nullptr;

// Stopping makes Listen return in main, which then runs the normal clean-up.
void OnSignal(int) {
    if (running) running->Stop();
}

// The database's address without its password, for the log.
std::string Shown(const std::string& url) {
    return std::regex_replace(url, std::regex(R"(://([^:/@]*):[^@/]*@)"), "://$1:***@");
}

// The server's key: read from `file`, or made (random, readable by its owner alone) when there is none.
bool LoadKey(const std::filesystem::path& file, std::string& key) {
    std::ifstream in(file);
    if (in) {
        std::getline(in, key);
        // Length is the only test of a key that was read: a first line under 32 characters is
        // refused, and the file is left as it is.
        if (key.size() >= 32) return true;
        std::fprintf(stderr, "grumpel-board: the key file '%s' holds no key\n", file.c_str());
        return false;
    }
    key = board::RandomHex(32);
    // The key is written under a second name and then renamed, so the real name never holds half a
    // key.
    const std::filesystem::path temporary = file.string() + ".new";
    // Permissions are fixed when a file is created, so the mask must be set before opening: 0666
    // without 077 leaves 0600. The old mask is restored afterwards.
    const mode_t old = ::umask(077);
    std::ofstream out(temporary, std::ios::trunc);
    out << key << "\n";
    out.flush();
    ::umask(old);
    std::error_code ec;
    // Checks the flushed stream first, then closes it, renames, and lets the error code decide.
    // The comma keeps that order.
    if (!out || (out.close(), std::filesystem::rename(temporary, file, ec), ec)) {
        std::fprintf(stderr, "grumpel-board: cannot write the key file '%s'\n", file.c_str());
        return false;
    }
    spdlog::info("made a new server key in {}", file.string());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"grumpel-board: a leaderboard whose scores are proven by replaying each run"};
    std::string db = "sqlite:board.db", host = "127.0.0.1", keyFile, workDir, logLevel = "info";
    int port = 8080, verifiers = 1, connections = 8;
    double timeout = 120;
    board::BoardSettings settings;
    bool worker = false;
    cli.add_option("--db", db, "sqlite:FILE or postgresql://USER@HOST/DB")->capture_default_str();
    cli.add_option("--listen", host, "The address to listen on")->capture_default_str();
    cli.add_option("--port", port, "The port (0: any free one, printed at start)")->capture_default_str();
    cli.add_option("--key-file", keyFile,
                   "The server's key, from which device secrets are derived (made when missing; default: "
                   "next to a SQLite file, required with PostgreSQL)");
    cli.add_option("--verifiers", verifiers, "Verifier processes replaying runs")->capture_default_str();
    cli.add_option("--connections", connections, "PostgreSQL connections")->capture_default_str();
    cli.add_option("--verify-timeout", timeout, "Seconds one replay may take")->capture_default_str();
    cli.add_option("--work-dir", workDir,
                   "Where replays make their data folders (default: the temporary folder)");
    cli.add_option("--week-seconds", settings.weekSeconds, "Length of the weekly board's period")
        ->capture_default_str();
    cli.add_option("--week-origin", settings.weekOrigin, "A moment (seconds since 1970) when a period begins")
        ->capture_default_str();
    cli.add_option("--cors-origin", settings.corsOrigin, "The page origin allowed to call the board")
        ->capture_default_str();
    cli.add_option("--device-rate", settings.devicePerSecond, "Submissions a second per device")
        ->capture_default_str();
    cli.add_option("--address-rate", settings.addressPerSecond, "Requests a second per address")
        ->capture_default_str();
    cli.add_option("--suspect-seconds", settings.suspectSeconds,
                   "Seconds between submissions of a device with forged runs, until it is banned")
        ->capture_default_str();
    cli.add_option("--log-level", logLevel, "trace, debug, info, warn, error")->capture_default_str();
    cli.add_flag("--verify-worker", worker, "(internal) serve as a verifier process")->group("");
    CLI11_PARSE(cli, argc, argv);
    // Log lines go to stderr, which leaves stdout to the line announcing the address.
    spdlog::set_default_logger(spdlog::stderr_logger_mt("board"));
    spdlog::set_level(spdlog::level::from_str(logLevel));

    // The process id in the default name keeps servers running side by side out of each other's
    // folder.
    const std::filesystem::path work = workDir.empty() ? std::filesystem::temp_directory_path() /
                                                             ("grumpel-board-" + std::to_string(::getpid()))
                                                       : std::filesystem::path(workDir);
    // A worker leaves here, before the key, the database and the port are touched.
    if (worker) return board::RunVerifyWorker(work);
    // The week length and the suspect interval are used as divisors in the server, so zero must
    // not pass. Zero verifiers is allowed: runs are accepted, but this process replays none.
    if (settings.weekSeconds < 1 || settings.suspectSeconds <= 0 || settings.devicePerSecond <= 0 ||
        settings.addressPerSecond <= 0 || verifiers < 0 || verifiers > 256 || connections < 1) {
        std::fprintf(stderr, "grumpel-board: --week-seconds, --verifiers or --connections out of range\n");
        return 2;
    }
    if (keyFile.empty()) {
        if (db.rfind("sqlite:", 0) != 0) {
            std::fprintf(stderr, "grumpel-board: --key-file is needed with a PostgreSQL database\n");
            return 2;
        }
        // Drops the seven characters of "sqlite:", so "sqlite:board.db" gives "board.db.key".
        keyFile = db.substr(7) + ".key";
    }
    // Device secrets are derived from this key, so a different key makes the secrets already
    // handed out useless.
    if (!LoadKey(keyFile, settings.serverKey)) return 1;
    settings.buildId = replay::BuildId();

    std::unique_ptr<board::Store> store;
    try {
        store = std::make_unique<board::Store>(db, connections);
        // Done before the pool exists, so it cannot take back runs that this process's own
        // verifiers have started on.
        if (const int n = store->RequeueVerifying()) spdlog::info("{} runs back in the verifiers' queue", n);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "grumpel-board: %s: %s\n", Shown(db).c_str(), e.what());
        return 1;
    }
    // Writing to a pipe or socket whose other end has closed then gives an error instead of ending
    // the process.
    std::signal(SIGPIPE, SIG_IGN);
    std::unique_ptr<board::VerifierPool> pool;
    // The workers are this same executable. The pool is declared before the server, which holds a
    // bare pointer to it, and so outlives it.
    if (verifiers > 0)
        pool = std::make_unique<board::VerifierPool>(*store, verifiers, "/proc/self/exe", work, timeout);
    board::BoardServer server(*store, pool.get(), settings);
    const int bound = server.Bind(host, port);
    if (bound < 0) {
        std::fprintf(stderr, "grumpel-board: cannot listen on %s:%d\n", host.c_str(), port);
        return 1;
    }
    // Set before the handlers are installed, so the first signal already finds the server.
    running = &server;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::printf("grumpel-board: listening on http://%s:%d (build %s, %s)\n", host.c_str(), bound,
                settings.buildId.c_str(), Shown(db).c_str());
    // Output to a pipe is buffered, and Listen blocks; without the flush, a program waiting for
    // the port would not see it.
    std::fflush(stdout);
    server.Listen();
    running = nullptr;
    // The pool goes before its work folder is removed, and while the store it uses still exists.
    pool.reset();
    std::error_code ec;
    // Only the folder with the default name is removed; one given by --work-dir stays.
    if (workDir.empty()) std::filesystem::remove_all(work, ec);
    return 0;
}
