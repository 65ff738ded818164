#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace replay {

/// One input as the game's input poll took it up, in the frame whose poll did.
struct RunEvent {
    enum class Kind : std::uint8_t { Down, Move, Up, Cancel, KeyDown, KeyUp, Scroll, FrameTime };
    std::uint32_t frame = 0;
    Kind kind = Kind::Down;
    /// Pointers: 0 is the mouse, 1.. the other fingers in the order they first appeared.
    std::uint8_t source = 0;
    /// Pointers and wheel turns: where, in quarter pixels from the screen's bottom left.
    std::int32_t x = 0, y = 0;
    /// Keys: the engine's key code; wheel turns: the notches (whole ones, as mice turn).
    std::int32_t key = 0;
    std::int32_t notchesX = 0, notchesY = 0;
    /// FrameTime: the real seconds this frame and the following ones are run with.
    double seconds = 0.0;
    bool operator==(const RunEvent&) const = default;
};

/// A file of the player's data folder as it was when the game started.
struct RunFile {
    std::string name;
    std::string bytes;
    bool operator==(const RunFile&) const = default;
};

/// What the run claims for the level it ended with.
struct RunClaim {
    int level = 0;
    bool won = false;
    std::int64_t score = 0;
    int stars = 0;
    /// The frame in which the level ended, counted from the game's start.
    std::uint32_t endFrame = 0;
    bool operator==(const RunClaim&) const = default;
};

/// A run of the game from its start to the end of a level: its seed, build, screen, starting data and every
/// input the game took, so that a replay of the same build plays it again exactly. Written and read in a
/// compact binary form whose every field has a limit; Parse refuses anything else.
struct RunRecord {
    static constexpr std::size_t kMaxBytes = 256 * 1024;
    static constexpr std::size_t kMaxBuildId = 64;
    static constexpr std::size_t kMaxFiles = 4;
    static constexpr std::size_t kMaxFileName = 32;
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;
    static constexpr std::size_t kMaxEvents = 100000;
    static constexpr std::uint32_t kMaxFrames = 1u << 20;  // about 4.8 hours at 60 frames a second
    static constexpr int kMaxScreen = 8192;
    static constexpr int kMaxSources = 32;
    static constexpr int kMaxLevel = 10000;
    static constexpr std::int64_t kMaxScore = 2147483647;
    static constexpr int kMaxKey = 64;
    static constexpr int kMaxNotches = 1000;

    std::string buildId;
    std::uint64_t seed = 0;
    int screenWidth = 0, screenHeight = 0;
    std::vector<RunFile> files;
    RunClaim claim;
    /// In frame order.
    std::vector<RunEvent> events;

    bool operator==(const RunRecord&) const = default;

    /// The record's bytes. Precondition: Check() is empty.
    std::string Serialize() const;
    /// The record in `bytes`, or nullopt with `error` saying what is wrong: a limit passed, a value out of
    /// range, bytes cut short or left over. Only the one encoding Serialize writes is accepted.
    static std::optional<RunRecord> Parse(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
    static std::optional<RunRecord> Parse(std::string_view bytes, std::string* error = nullptr);
    /// What breaks a limit in this record, or empty.
    std::string Check() const;
};

}  // namespace replay
