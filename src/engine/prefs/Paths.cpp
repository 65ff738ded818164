/*
 * Works out the data, cache and configuration directories once and hands them out from one shared
 * state. Init fills that state from its arguments or from the XDG variables and home directory,
 * then creates the data and cache directories. The application name must be set before Init,
 * because the default paths are built from it there.
 */
#include "engine/prefs/Paths.h"

#include <cstdlib>
#include <string>
#include <system_error>
#include <utility>

#include "engine/log/Log.h"
#include "engine/os/Os.h"
#include "engine/os/Posix.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

struct PathState {
    std::string appDir = "engine";
    fs::path data;
    fs::path cache;
    fs::path config;
};

PathState& State() {
    static PathState state;
    return state;
}

// Unset, empty or relative values fall back to the home directory. With the default name,
// XDG_CACHE_HOME=/tmp/c gives /tmp/c/engine. Without a home directory the result is empty, which
// MakeDir reports as a failure.
fs::path XdgDir(const char* variable, const fs::path& homeRelativeDefault) {
    if (const char* value = std::getenv(variable); value && *value && fs::path(value).is_absolute()) {
        return fs::path(value) / State().appDir;
    }
    fs::path home = os::HomeDir();
    if (home.empty()) return {};
    return home / homeRelativeDefault / State().appDir;
}

bool MakeDir(const fs::path& dir, const char* what) {
    if (dir.empty()) {
        Log::Error("Paths: no {} directory: neither an XDG variable nor a home directory is set", what);
        return false;
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    // Success is claimed only if the path really is a directory once creation reports no error.
    if (!ec && !fs::is_directory(dir, ec)) ec = std::make_error_code(std::errc::not_a_directory);
    if (ec) {
        Log::Error("Paths: cannot create {} directory {}: {}", what, dir.string(), ec.message());
        return false;
    }
    return true;
}

}  // namespace

void Paths::SetApplicationName(std::string name) {
    if (!name.empty()) State().appDir = std::move(name);
}

const std::string& Paths::applicationName() {
    return State().appDir;
}

bool Paths::Init(const fs::path& dataDir, const fs::path& cacheDir, const fs::path& configDir) {
    PathState& state = State();
    // Only read from, so it is not made here.
    state.config = configDir.empty() ? XdgDir("XDG_CONFIG_HOME", ".config") : configDir;
    state.data = dataDir.empty() ? XdgDir("XDG_DATA_HOME", ".local/share") : dataDir;
    state.cache = cacheDir.empty() ? XdgDir("XDG_CACHE_HOME", ".cache") : cacheDir;
    // Both calls run before the results are combined, so a failure of the first does not keep the
    // second directory from being made.
    const bool dataOk = MakeDir(state.data, "data");
    const bool cacheOk = MakeDir(state.cache, "cache");
    return dataOk && cacheOk;
}

const fs::path& Paths::persistentDataPath() {
    return State().data;
}

const fs::path& Paths::temporaryCachePath() {
    return State().cache;
}

const fs::path& Paths::configPath() {
    return State().config;
}

fs::path Paths::executableDir() {
    return os::ExecutableDir();
}

}  // namespace engine
