/*
 * Sends each formatted line through one spdlog logger to stderr, an optional rotating file and an
 * in-memory capture. The logger is built by Init, or on the first Write when none exists, and
 * Shutdown drops it so that the next Write builds a plain one. The capture sink belongs to the
 * shared state, not to a logger, so captured lines outlast Init and Shutdown. The threshold lives
 * in both level_ and the logger, and Init and SetLevel update the two together.
 */
#include "engine/log/Log.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <iterator>
#include <memory>
#include <mutex>
#include <system_error>

#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace engine {
namespace {

constexpr std::size_t kMaxLogFileBytes = 1024 * 1024;
// Rotated files kept beside the one being written.
constexpr std::size_t kKeptLogFiles = 3;
constexpr std::size_t kMaxCapturedLines = 10000;
constexpr const char* kPattern = "[%H:%M:%S.%e] [%l] %v";

/// Keeps raw messages in memory while capturing is on.
class CaptureSink final : public spdlog::sinks::base_sink<std::mutex> {
  public:
    void Start() {
        std::lock_guard lock(mutex_);
        lines_.clear();
        active_ = true;
    }
    // Leaves lines_ alone, so a test can stop first and read afterwards.
    void Stop() {
        std::lock_guard lock(mutex_);
        active_ = false;
    }
    // Returns a copy made under the lock, because other threads may be logging meanwhile.
    std::vector<std::string> Lines() {
        std::lock_guard lock(mutex_);
        return {lines_.begin(), lines_.end()};
    }
    // The match is case-sensitive and within single lines; with nothing captured even an empty
    // substring gives false.
    bool Contains(std::string_view substring) {
        std::lock_guard lock(mutex_);
        return std::any_of(lines_.begin(), lines_.end(), [&](const std::string& line) {
            return line.find(substring) != std::string::npos;
        });
    }

  protected:
    // base_sink calls this with mutex_ already held, so locking it here again would deadlock. The
    // payload is the bare message; the pattern's time and level never reach lines_.
    void sink_it_(const spdlog::details::log_msg& msg) override {
        if (!active_) return;
        // Bounded so a capture left on in a long run cannot grow without limit.
        if (lines_.size() == kMaxCapturedLines) lines_.pop_front();
        lines_.emplace_back(msg.payload.data(), msg.payload.size());
    }
    void flush_() override {}

  private:
    std::deque<std::string> lines_;
    bool active_ = false;
};

struct LogState {
    std::shared_ptr<spdlog::logger> logger;
    std::shared_ptr<CaptureSink> capture = std::make_shared<CaptureSink>();
};

// Never destroyed, so objects torn down at exit can still log.
LogState& State() {
    static LogState* state = new LogState;
    return *state;
}

// Off, and any value outside the enum, maps to spdlog's off.
spdlog::level::level_enum ToSpdlog(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return spdlog::level::debug;
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Error:
            return spdlog::level::err;
        case LogLevel::Off:
            break;
    }
    return spdlog::level::off;
}

// Takes the extra sinks by value, puts stderr ahead of them and the shared capture sink last.
std::shared_ptr<spdlog::logger> MakeLogger(std::vector<spdlog::sink_ptr> sinks, LogLevel level) {
    sinks.insert(sinks.begin(), std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    sinks.push_back(State().capture);
    auto logger = std::make_shared<spdlog::logger>("runtime", sinks.begin(), sinks.end());
    logger->set_pattern(kPattern);
    logger->set_level(ToSpdlog(level));
    // Errors reach the disk at once; lesser lines may stay buffered until an error or Shutdown
    // flushes them.
    logger->flush_on(spdlog::level::err);
    return logger;
}

spdlog::logger& Logger() {
    LogState& state = State();
    if (!state.logger) state.logger = MakeLogger({}, Log::level());
    return *state.logger;
}

}  // namespace

void Log::Init(LogLevel level, const std::filesystem::path& logFile) {
    // Flushes and releases the previous logger before a new file sink is opened, possibly on the
    // same path.
    Shutdown();
    level_ = level;
    std::vector<spdlog::sink_ptr> sinks;
    std::string fileError;
    if (!logFile.empty()) {
        try {
            // A bare file name has no parent directory to create.
            if (logFile.has_parent_path()) std::filesystem::create_directories(logFile.parent_path());
            sinks.push_back(std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
                logFile.string(), kMaxLogFileBytes, kKeptLogFiles));
        } catch (const std::exception& e) {
            // Kept for later: logging here would build a fallback logger that is replaced a few
            // lines below.
            fileError = e.what();
        }
    }
    State().logger = MakeLogger(std::move(sinks), level);
    if (!fileError.empty()) Error("Log: cannot open log file {}: {}", logFile.string(), fileError);
}

void Log::Shutdown() {
    LogState& state = State();
    if (state.logger) state.logger->flush();
    state.logger.reset();
}

void Log::SetLevel(LogLevel level) {
    level_ = level;
    // Without a logger there is nothing to update; the one built later reads level_.
    if (State().logger) State().logger->set_level(ToSpdlog(level));
}

std::optional<LogLevel> Log::ParseLevel(std::string_view text) {
    std::string lower(text);
    // tolower is undefined for negative values, hence the unsigned char parameter.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "debug") return LogLevel::Debug;
    if (lower == "info") return LogLevel::Info;
    if (lower == "error") return LogLevel::Error;
    if (lower == "off") return LogLevel::Off;
    return std::nullopt;
}

void Log::Write(LogLevel lineLevel, fmt::string_view format, fmt::format_args args) {
    fmt::memory_buffer text;
    fmt::vformat_to(std::back_inserter(text), format, args);
    // The text goes in as a finished string, so braces that came from an argument are not read as
    // format fields.
    Logger().log(ToSpdlog(lineLevel), spdlog::string_view_t(text.data(), text.size()));
}

void Log::StartCapture() {
    State().capture->Start();
}

std::vector<std::string> Log::CapturedLines() {
    return State().capture->Lines();
}

void Log::StopCapture() {
    State().capture->Stop();
}

bool Log::Captured(std::string_view substring) {
    return State().capture->Contains(substring);
}

std::string ShownText(std::string_view text, std::size_t limit) {
    std::string shown;
    for (const char c : text) {
        // Unsigned, so that UTF-8 bytes from 0x80 up don't compare as below 0x20 and get escaped.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n')
            shown += "\\n";
        else if (c == '\r')
            shown += "\\r";
        else if (c == '\t')
            shown += "\\t";
        else if (byte < 0x20 || byte == 0x7f)
            shown += fmt::format("\\x{:02x}", byte);
        else
            shown += c;
    }
    // The limit applies after escaping, so a newline counts as two bytes. Limits under 8 leave too
    // little room around the dots, and the text is returned uncut.
    if (shown.size() <= limit || limit < 8) return shown;
    // Both ends say most: where a path starts and the name it ends in.
    const std::size_t head = (limit - 3) * 2 / 3, tail = limit - 3 - head;
    // With limit 160, 157 bytes are shared out: head 104, tail 53, and the three dots make 160
    // again.
    return shown.substr(0, head) + "..." + shown.substr(shown.size() - tail);
}

}  // namespace engine
