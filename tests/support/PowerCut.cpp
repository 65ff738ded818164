// A power cut for crash tests, loaded with LD_PRELOAD into the real program. It stands in for the page cache
// of one folder (POWER_CUT_DIR): it notes what each write would lose if the power went before the next fsync,
// and at the POWER_CUT_AT-th write, truncation, sync or rename in that folder it cuts the power instead:
//   - every file written since its last fsync gets back the content it had then (a file made since is gone);
//   - every rename since the last fsync of the folder is undone, the target getting back what it held;
// then the program ends at once (exit status 137, as after SIGKILL). Unlinks count as done at once, and the
// database's shared-memory index (-shm) is left alone: SQLite rebuilds it at the next open. A mock of the
// disk, since a real power cut cannot be had in a test.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Snapshot {
    bool existed = false;
    std::string content;
};
struct Rename {
    std::string from, to;
    Snapshot target;  // what `to` durably held before
};

struct State {
    bool ready = false;
    std::string dir;  // the folder watched, with a trailing '/'
    long cutAt = 0;
    long ops = 0;
    bool cutting = false;
    std::map<int, std::string> fds;         // open files of the folder
    std::map<std::string, Snapshot> dirty;  // path -> its content at its last fsync
    std::vector<Rename> renames;            // not yet made durable by an fsync of the folder
};

State& S() {
    static State state;
    return state;
}

template <class F>
F Next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

using OpenFn = int (*)(const char*, int, ...);
using CloseFn = int (*)(int);
using WriteFn = ssize_t (*)(int, const void*, size_t);
using PwriteFn = ssize_t (*)(int, const void*, size_t, off_t);
using TruncFn = int (*)(int, off_t);
using SyncFn = int (*)(int);
using RenameFn = int (*)(const char*, const char*);
using UnlinkFn = int (*)(const char*);

OpenFn realOpen() {
    static OpenFn f = Next<OpenFn>("open");
    return f;
}

void Init() {
    State& s = S();
    if (s.ready) return;
    s.ready = true;
    const char* dir = std::getenv("POWER_CUT_DIR");
    const char* at = std::getenv("POWER_CUT_AT");
    if (!dir || !at) return;
    char resolved[PATH_MAX];
    if (!realpath(dir, resolved)) return;
    s.dir = std::string(resolved) + "/";
    s.cutAt = std::strtol(at, nullptr, 10);
}

// The absolute path of `path` when it lies directly in the folder watched (not its -shm), else empty.
std::string Watched(const char* path) {
    State& s = S();
    if (s.dir.empty() || !path) return {};
    std::string full;
    if (path[0] == '/') {
        full = path;
    } else {
        char cwd[PATH_MAX];
        if (!getcwd(cwd, sizeof cwd)) return {};
        full = std::string(cwd) + "/" + path;
    }
    // Only plain names directly inside: "<dir>name".
    const auto slash = full.rfind('/');
    char resolved[PATH_MAX];
    const std::string parent = full.substr(0, slash);
    if (!realpath(parent.c_str(), resolved)) return {};
    full = std::string(resolved) + "/" + full.substr(slash + 1);
    if (full.compare(0, s.dir.size(), s.dir) != 0 || full.find('/', s.dir.size()) != std::string::npos)
        return {};
    if (full.size() >= 4 && full.compare(full.size() - 4, 4, "-shm") == 0) return {};
    return full;
}

Snapshot Read(const std::string& path) {
    Snapshot snap;
    const int fd = realOpen()(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return snap;
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        snap.existed = true;
        char buffer[65536];
        for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) snap.content.append(buffer, got);
    }
    close(fd);
    return snap;
}

void Put(const std::string& path, const Snapshot& snap) {
    if (!snap.existed) {
        static UnlinkFn realUnlink = Next<UnlinkFn>("unlink");
        realUnlink(path.c_str());
        return;
    }
    const int fd = realOpen()(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    static WriteFn realWrite = Next<WriteFn>("write");
    std::size_t done = 0;
    while (done < snap.content.size()) {
        const ssize_t n = realWrite(fd, snap.content.data() + done, snap.content.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    close(fd);
}

void Cut() {
    State& s = S();
    s.cutting = true;
    for (const auto& [path, snap] : s.dirty) Put(path, snap);
    static RenameFn realRename = Next<RenameFn>("rename");
    for (auto it = s.renames.rbegin(); it != s.renames.rend(); ++it) {
        realRename(it->to.c_str(), it->from.c_str());
        Put(it->to, it->target);
    }
    _exit(137);
}

// Counts one operation on the folder; the cut falls on the chosen one, before it happens.
void Op() {
    State& s = S();
    if (s.cutting || s.cutAt <= 0) return;
    if (++s.ops == s.cutAt) Cut();
}

void Touch(const std::string& path) {
    State& s = S();
    if (!s.dirty.count(path)) s.dirty[path] = Read(path);
}

const std::string* FileOf(int fd) {
    State& s = S();
    const auto it = s.fds.find(fd);
    return it == s.fds.end() ? nullptr : &it->second;
}

int OpenWith(const char* path, int flags, mode_t mode) {
    Init();
    const std::string full = Watched(path);
    if (!full.empty() && (flags & (O_WRONLY | O_RDWR)) && !(flags & O_DIRECTORY)) {
        if (flags & (O_CREAT | O_TRUNC)) {
            Op();
            Touch(full);
        }
    }
    const int fd = realOpen()(path, flags, mode);
    if (fd >= 0 && !full.empty()) S().fds[fd] = full;
    return fd;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = static_cast<mode_t>(va_arg(args, int));
        va_end(args);
    }
    return OpenWith(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = static_cast<mode_t>(va_arg(args, int));
        va_end(args);
    }
    return OpenWith(path, flags, mode);
}

int close(int fd) {
    static CloseFn real = Next<CloseFn>("close");
    S().fds.erase(fd);
    return real(fd);
}

ssize_t write(int fd, const void* buffer, size_t size) {
    static WriteFn real = Next<WriteFn>("write");
    if (const std::string* path = FileOf(fd)) {
        Op();
        Touch(*path);
    }
    return real(fd, buffer, size);
}

ssize_t pwrite(int fd, const void* buffer, size_t size, off_t offset) {
    static PwriteFn real = Next<PwriteFn>("pwrite");
    if (const std::string* path = FileOf(fd)) {
        Op();
        Touch(*path);
    }
    return real(fd, buffer, size, offset);
}

ssize_t pwrite64(int fd, const void* buffer, size_t size, off_t offset) {
    static PwriteFn real = Next<PwriteFn>("pwrite64");
    if (const std::string* path = FileOf(fd)) {
        Op();
        Touch(*path);
    }
    return real(fd, buffer, size, offset);
}

int ftruncate(int fd, off_t size) {
    static TruncFn real = Next<TruncFn>("ftruncate");
    if (const std::string* path = FileOf(fd)) {
        Op();
        Touch(*path);
    }
    return real(fd, size);
}

int ftruncate64(int fd, off_t size) {
    static TruncFn real = Next<TruncFn>("ftruncate64");
    if (const std::string* path = FileOf(fd)) {
        Op();
        Touch(*path);
    }
    return real(fd, size);
}

static int Synced(int fd, SyncFn real) {
    Init();
    State& s = S();
    struct stat info {};
    const bool watchedDir = !s.dir.empty() && fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && [&] {
        char link[64], target[PATH_MAX];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        const ssize_t n = readlink(link, target, sizeof target - 1);
        if (n <= 0) return false;
        target[n] = '\0';
        return std::string(target) + "/" == s.dir;
    }();
    const std::string* path = FileOf(fd);
    if (watchedDir || path) Op();
    const int rc = real(fd);
    if (rc == 0 && watchedDir) s.renames.clear();
    if (rc == 0 && path) s.dirty.erase(*path);
    return rc;
}

int fsync(int fd) {
    static SyncFn real = Next<SyncFn>("fsync");
    return Synced(fd, real);
}

int fdatasync(int fd) {
    static SyncFn real = Next<SyncFn>("fdatasync");
    return Synced(fd, real);
}

int rename(const char* from, const char* to) {
    static RenameFn real = Next<RenameFn>("rename");
    Init();
    const std::string a = Watched(from), b = Watched(to);
    if (a.empty() || b.empty()) return real(from, to);
    Op();
    State& s = S();
    const auto dirtyTarget = s.dirty.find(b);
    Rename r{a, b, dirtyTarget != s.dirty.end() ? dirtyTarget->second : Read(b)};
    const int rc = real(from, to);
    if (rc != 0) return rc;
    // The content follows its name; what `to` held is now only in the rename's record.
    s.dirty.erase(b);
    if (const auto moved = s.dirty.find(a); moved != s.dirty.end()) {
        s.dirty[b] = moved->second;
        s.dirty.erase(moved);
    }
    s.renames.push_back(std::move(r));
    return rc;
}

int unlink(const char* path) {
    static UnlinkFn real = Next<UnlinkFn>("unlink");
    Init();
    const int rc = real(path);
    // Done at once: what the file held is gone with its name.
    if (rc == 0) {
        const std::string full = Watched(path);
        if (!full.empty()) S().dirty.erase(full);
    }
    return rc;
}

}  // extern "C"
