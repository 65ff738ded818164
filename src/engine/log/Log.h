#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace engine {

/// `text` fit for one line of a message: control characters written as escapes ("\n", "\x01") and a text
/// longer than `limit` bytes cut in its middle ("start...end"), so that a name from outside (a path, a
/// file name) can neither split a line nor fill the screen.
std::string ShownText(std::string_view text, std::size_t limit = 160);

/// Severity of a log line; Off silences everything.
enum class LogLevel { Debug, Info, Error, Off };

/// The diagnostic log: lines go to stderr and optionally to a rotating file. Usable before Init.
class Log {
  public:
    /// Logs to stderr and, if logFile is set, to that file (dirs made, appended, rotated at 1 MiB keeping 3).
    static void Init(LogLevel level, const std::filesystem::path& logFile);
    /// Flushes and drops the sinks; later lines go to stderr only.
    static void Shutdown();
    /// Lines below this level are dropped before they are formatted.
    static void SetLevel(LogLevel level);
    /// The current threshold.
    static LogLevel level() { return level_; }
    /// Parses "debug", "info", "error", "off" (case-insensitive); nullopt otherwise.
    static std::optional<LogLevel> ParseLevel(std::string_view text);

    /// Logs a detail line that only matters when hunting a problem.
    template <class... A>
    static void Debug(fmt::format_string<A...> f, A&&... a) {
        if (Enabled(LogLevel::Debug)) Write(LogLevel::Debug, f, fmt::make_format_args(a...));
    }
    /// Logs a line about normal operation.
    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... a) {
        if (Enabled(LogLevel::Info)) Write(LogLevel::Info, f, fmt::make_format_args(a...));
    }
    /// Logs a failure; the log file is flushed at once.
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... a) {
        if (Enabled(LogLevel::Error)) Write(LogLevel::Error, f, fmt::make_format_args(a...));
    }

    /// Test aid: every line logged from now on (at or above the level) is also kept in memory.
    static void StartCapture();
    /// The captured messages, oldest first, without time or level prefix (the newest 10000 at most).
    static std::vector<std::string> CapturedLines();
    /// Stops keeping lines; those kept stay readable until the next StartCapture.
    static void StopCapture();
    /// True if any captured line contains the substring.
    static bool Captured(std::string_view substring);

  private:
    static bool Enabled(LogLevel lineLevel) { return lineLevel >= level_; }
    static void Write(LogLevel lineLevel, fmt::string_view format, fmt::format_args args);

    static inline LogLevel level_ = LogLevel::Info;
};

}  // namespace engine
