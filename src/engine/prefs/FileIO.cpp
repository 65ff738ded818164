#include "engine/prefs/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "engine/log/Log.h"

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

}  // namespace

std::optional<std::string> ReadFile(const fs::path& path) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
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

bool FileExists(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool WriteFileAtomic(const fs::path& path, std::string_view bytes) {
    if (!path.has_filename()) {
        Log::Error("WriteFileAtomic: {} does not name a file", path.string());
        return false;
    }
    static unsigned counter = 0;
    fs::path temp;
    int rawFd = -1;
    for (int attempt = 0; attempt < 100 && rawFd < 0; ++attempt) {
        temp = path;
        temp += fmt::format(".tmp-{}-{}", ::getpid(), ++counter);
        rawFd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (rawFd < 0 && errno != EEXIST) break;
    }
    Fd fd(rawFd);
    if (!fd.valid()) {
        Log::Error("WriteFileAtomic: cannot create a temporary file for {}: {}", path.string(),
                   ErrnoText(errno));
        return false;
    }

    const char* step = nullptr;
    if (!WriteAll(fd.get(), bytes)) {
        step = "write";
    } else if (::fsync(fd.get()) != 0) {
        step = "sync";
    } else if (!fd.Close()) {
        step = "close";
    } else if (::rename(temp.c_str(), path.c_str()) != 0) {
        step = "rename";
    }
    if (step) {
        const int error = errno;
        ::unlink(temp.c_str());
        Log::Error("WriteFileAtomic: cannot {} {}: {}", step, path.string(), ErrnoText(error));
        return false;
    }

    // Without this the rename itself may be lost on power failure.
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    Fd dirFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dirFd.valid() || ::fsync(dirFd.get()) != 0) {
        Log::Error("WriteFileAtomic: wrote {} but cannot sync its directory: {}", path.string(),
                   ErrnoText(errno));
        return false;
    }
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
        if (Taken(candidate)) continue;
        if (::rename(path.c_str(), candidate.c_str()) != 0) {
            Log::Error("MoveAside: cannot rename {} to {}: {}", path.string(), candidate.string(),
                       ErrnoText(errno));
            return {};
        }
        return candidate;
    }
    Log::Error("MoveAside: no free name left for {}", path.string());
    return {};
}

}  // namespace engine
