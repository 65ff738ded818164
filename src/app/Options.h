#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/log/Log.h"

namespace app {

/// The command line of the game.
struct Options {
    bool headless = false;
    std::filesystem::path dataDir;
    std::filesystem::path cacheDir;
    std::filesystem::path assetsDir;
    std::optional<std::int64_t> frames;
    std::optional<double> seconds;
    std::optional<std::uint64_t> seed;
    engine::LogLevel logLevel = engine::LogLevel::Info;
};

/// Either options to run with, or an exit code with the text to print (help, or a one-line error).
struct ParsedCommandLine {
    Options options;
    std::optional<int> exitCode;
    std::string message;  // for stdout when exitCode is 0, else for stderr
};

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv);

/// Frames a headless run makes before it stops; nullopt to run until interrupted.
std::optional<std::int64_t> FrameLimit(const Options& options, double frameSeconds);

}  // namespace app
