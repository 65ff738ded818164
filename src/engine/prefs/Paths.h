#pragma once

#include <filesystem>
#include <string>

namespace engine {

/// Where the program keeps player data and throw-away files.
class Paths {
  public:
    /// The folder name under the XDG homes (and of the log file); "engine" until set. Empty keeps it.
    static void SetApplicationName(std::string name);
    static const std::string& applicationName();
    /// Empty dirs mean $XDG_DATA_HOME/<name>, $XDG_CACHE_HOME/<name>, $XDG_CONFIG_HOME/<name> (or under
    /// ~); creates the first two, else false.
    static bool Init(const std::filesystem::path& dataDir = {}, const std::filesystem::path& cacheDir = {},
                     const std::filesystem::path& configDir = {});
    /// Directory for data that must survive; empty until Init.
    static const std::filesystem::path& persistentDataPath();
    /// Directory for files that may be thrown away; empty until Init.
    static const std::filesystem::path& temporaryCachePath();
    /// Directory of the user's settings (read only); empty until Init.
    static const std::filesystem::path& configPath();
    /// The folder of the running program (symlinks resolved), or empty when the system will not say.
    static std::filesystem::path executableDir();
};

}  // namespace engine
