#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Reads a whole regular file; nullopt if it is missing or unreadable (the latter is logged).
std::optional<std::string> ReadFile(const std::filesystem::path& path);

/// True if path names a regular file (following symlinks).
bool FileExists(const std::filesystem::path& path);

/// Temp file beside `path`, fsync, rename over it, fsync dir; on failure: logged, false, no temp left.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);

/// Renames a damaged file to "<name>.bad-YYYYmmdd-HHMMSS[-2...]", never overwriting; empty path on failure.
std::filesystem::path MoveAside(const std::filesystem::path& path);

/// MoveAside with the time stamp given, so the naming can be checked without a clock.
std::filesystem::path MoveAside(const std::filesystem::path& path, std::chrono::system_clock::time_point now);

}  // namespace engine
