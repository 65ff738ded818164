// The engine's file handling and the few other system calls that the desktop and the browser (Emscripten's
// POSIX file system) make alike: every such call of the engine is in this file. FileIO.h declares the file
// functions' promises; the document logic over them (the last good copy) is FileIO.cpp's.
#include "engine/os/Posix.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <regex>
#include <system_error>

#include "engine/log/Log.h"
#include "engine/os/Os.h"
#include "engine/prefs/FileIO.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

std::string ErrnoText(int error) {
    return std::generic_category().message(error);
}

/// Closes the descriptor on every path out of a function.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    /// Closes now and reports the error, which on some file systems is the first sign of a failed write.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool Taken(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

long killTarget = 0;

struct CommitFailure {
    std::string fileName;
    long left = 0;
    int error = 0;
} commitFailure;

bool Named(const fs::path& path) {
    return !commitFailure.fileName.empty() &&
           (commitFailure.fileName == "*" || path.filename() == commitFailure.fileName);
}

/// The error that the next commit of `path` meets under FailCommitsAfter, or 0.
int InjectedFailure(const fs::path& path) {
    return Named(path) && commitFailure.left <= 0 ? commitFailure.error : 0;
}

void CountCommit(const fs::path& path) {
    if (Named(path) && commitFailure.left > 0) --commitFailure.left;
}

void KillPoint() {
    static long step = 0;
    if (killTarget > 0 && ++step == killTarget) ::raise(SIGKILL);
}

/// "<name>.bad-YYYYmmdd-HHMMSS[-n]" that nothing uses yet, or empty.
fs::path FreeAsideName(const fs::path& path, std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    fs::path base = path;
    base += ".bad-";
    base += stamp;
    for (int n = 1; n <= 1000; ++n) {
        fs::path candidate = base;
        if (n > 1) candidate += fmt::format("-{}", n);
        if (!Taken(candidate)) return candidate;
    }
    Log::Error("MoveAside: no free name left for {}", path.string());
    return {};
}

}  // namespace

namespace os {

PathKind Examine(const fs::path& path, std::string* error) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return PathKind::Missing;
        if (error) *error = ErrnoText(errno);
        return PathKind::Unexaminable;
    }
    if (::stat(path.c_str(), &info) != 0) return PathKind::Dangling;
    return S_ISREG(info.st_mode) ? PathKind::Regular : PathKind::NotRegular;
}

fs::path HomeDir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return entry->pw_dir;
    return {};
}

}  // namespace os

void KillAtCommitStep(long step) {
    killTarget = step;
}

bool KillTestsOn() {
    return killTarget > 0;
}

void CommitKillPoint() {
    KillPoint();
}

void FailCommitsAfter(const std::string& fileName, long count, int error) {
    commitFailure = {fileName, count, error};
}

std::optional<std::string> ReadFile(const fs::path& path) {
    // A FIFO or a device in the file's place must not stall the game: look before opening, and open without
    // waiting in case it changed in between.
    struct stat before {};
    if (::stat(path.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) {
        Log::Error("ReadFile: {} is not a regular file", path.string());
        return std::nullopt;
    }
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.valid()) {
        if (errno != ENOENT) Log::Error("ReadFile: cannot open {}: {}", path.string(), ErrnoText(errno));
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        Log::Error("ReadFile: cannot stat {}: {}", path.string(), ErrnoText(errno));
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        Log::Error("ReadFile: {} is not a regular file", path.string());
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd.get(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            Log::Error("ReadFile: cannot read {}: {}", path.string(), ErrnoText(errno));
            return std::nullopt;
        }
        if (got == 0) break;
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    return bytes;
}

bool WriteFileAtomic(const fs::path& path, std::string_view bytes) {
    return WriteFileAtomic(path, bytes, nullptr);
}

bool WriteFileAtomic(const fs::path& path, std::string_view bytes, std::string* problem) {
    // The caller that asks for the problem says it in its own words; otherwise the log hears it.
    auto fail = [problem](std::string text) {
        if (problem)
            *problem = std::move(text);
        else
            Log::Error("WriteFileAtomic: {}", text);
        return false;
    };
    if (!path.has_filename()) {
        return fail(fmt::format("{} does not name a file", path.string()));
    }
    static unsigned counter = 0;
    const int injected = InjectedFailure(path);
    fs::path temp;
    int rawFd = -1;
    if (injected != 0 && injected != ENOSPC) errno = injected;
    for (int attempt = 0; attempt < 100 && rawFd < 0 && (injected == 0 || injected == ENOSPC); ++attempt) {
        temp = path;
        temp += fmt::format(".tmp-{}-{}", ::getpid(), ++counter);
        rawFd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (rawFd < 0 && errno != EEXIST) break;
    }
    Fd fd(rawFd);
    if (!fd.valid()) {
        return fail(
            fmt::format("cannot create a temporary file for {}: {}", path.string(), ErrnoText(errno)));
    }

    const char* step = nullptr;
    const std::size_t half = bytes.size() / 2;
    if (injected == ENOSPC) {
        errno = ENOSPC;
        step = "write";
    } else if (!WriteAll(fd.get(), bytes.substr(0, half))) {
        step = "write";
    } else if (KillPoint(); !WriteAll(fd.get(), bytes.substr(half))) {
        step = "write";
    } else if (::fsync(fd.get()) != 0) {
        step = "sync";
    } else if (!fd.Close()) {
        step = "close";
    } else if (KillPoint(); ::rename(temp.c_str(), path.c_str()) != 0) {
        step = "rename";
    }
    if (step) {
        const int error = errno;
        ::unlink(temp.c_str());
        return fail(fmt::format("cannot {} {}: {}", step, path.string(), ErrnoText(error)));
    }

    KillPoint();
    CountCommit(path);
    // Without this the rename itself may be lost on power failure.
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    Fd dirFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dirFd.valid() || ::fsync(dirFd.get()) != 0) {
        return fail(
            fmt::format("wrote {} but cannot sync its directory: {}", path.string(), ErrnoText(errno)));
    }
    os::PersistData();
    return true;
}

fs::path MoveAside(const fs::path& path) {
    return MoveAside(path, std::chrono::system_clock::now());
}

fs::path MoveAside(const fs::path& path, std::chrono::system_clock::time_point now) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        Log::Error("MoveAside: cannot move {} aside: {}", path.string(), ErrnoText(errno));
        return {};
    }
    const fs::path candidate = FreeAsideName(path, now);
    if (candidate.empty()) return {};
    if (::rename(path.c_str(), candidate.c_str()) != 0) {
        Log::Error("MoveAside: cannot rename {} to {}: {}", path.string(), candidate.string(),
                   ErrnoText(errno));
        return {};
    }
    os::PersistData();
    return candidate;
}

fs::path KeepAside(const fs::path& path) {
    // A copy leaves the damaged file in place until its replacement is renamed over it, so that a crash in
    // between never leaves the name empty. What cannot be copied (a FIFO, a link to a device or to nothing)
    // gets a second name, a hard link of the entry itself, for the same reason; only what cannot be linked
    // either (a folder) is renamed.
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        if (const auto bytes = ReadFile(path)) {
            const fs::path candidate = FreeAsideName(path, std::chrono::system_clock::now());
            if (!candidate.empty() && WriteFileAtomic(candidate, *bytes)) return candidate;
            return {};
        }
    }
    const fs::path candidate = FreeAsideName(path, std::chrono::system_clock::now());
    if (!candidate.empty() && ::linkat(AT_FDCWD, path.c_str(), AT_FDCWD, candidate.c_str(), 0) == 0) {
        const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
        Fd dirFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (dirFd.valid()) ::fsync(dirFd.get());
        return candidate;
    }
    return MoveAside(path);
}

int RemoveStaleTemporaries(const fs::path& dir) {
    // Names that WriteFileAtomic gives its temporary files: "<target>.tmp-<pid>-<n>".
    static const std::regex pattern(R"(.+\.tmp-(\d+)-\d+)");
    std::error_code ec;
    int removed = 0;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::smatch match;
        if (!std::regex_match(name, match, pattern)) continue;
        const long pid = std::strtol(match[1].str().c_str(), nullptr, 10);
        // A save of a game that still runs (another window on the same folder) is not stale.
        if (pid <= 0 || pid == ::getpid()) continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}

}  // namespace engine
