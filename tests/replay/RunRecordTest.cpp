/*
 * Checks that a recorded run survives the trip to bytes and back, and that bad records are turned
 * away. One valid sample feeds all the tests: it is written and read back, its bytes are patched
 * at known offsets, and its fields are changed one case at a time. The patches and the event
 * indexes depend on the sample's exact values and order, so a change to the sample has to be
 * carried into the cases.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "replay/RunRecord.h"

namespace {

using replay::RunClaim;
using replay::RunEvent;
using replay::RunRecord;

// The tests lean on its layout: a nine-character build id, a width that takes two bytes, and
// events where index 0 is a frame time, 1 a touch down, 2 a move, 5 a key press and 7 a wheel
// turn. Frames never go backwards and stay below the end frame of 1200.
RunRecord Sample() {
    RunRecord r;
    r.buildId = "0.1.0-abc";
    r.seed = 0x0123456789abcdefULL;
    r.screenWidth = 540;
    r.screenHeight = 960;
    r.files = {{"PlayerData.JSON", "{\"a\":1}"}, {"prefs.json", "{}"}};
    r.claim = RunClaim{3, true, 744, 3, 1200};
    auto ev = [](std::uint32_t frame, RunEvent::Kind kind) {
        RunEvent e;
        e.frame = frame;
        e.kind = kind;
        return e;
    };
    RunEvent t = ev(1, RunEvent::Kind::FrameTime);
    // A sixtieth has no exact binary form, so the equality test later shows that the double comes
    // back unrounded.
    t.seconds = 1.0 / 60.0;
    r.events.push_back(t);
    RunEvent down = ev(40, RunEvent::Kind::Down);
    down.source = 2, down.x = 1080, down.y = 400;
    r.events.push_back(down);
    // Copying the event before carries over the finger and x, so down, move and up belong to one
    // touch by source 2.
    RunEvent move = down;
    move.kind = RunEvent::Kind::Move, move.frame = 41, move.y = 900;
    r.events.push_back(move);
    RunEvent up = move;
    // A touch may end outside the 540 by 960 screen, so negative and oversized positions must
    // survive the round trip.
    up.kind = RunEvent::Kind::Up, up.frame = 43, up.x = -20, up.y = 2000;
    r.events.push_back(up);
    RunEvent cancel = ev(50, RunEvent::Kind::Cancel);
    cancel.source = 0;
    r.events.push_back(cancel);
    RunEvent key = ev(60, RunEvent::Kind::KeyDown);
    key.key = 1;
    r.events.push_back(key);
    key.kind = RunEvent::Kind::KeyUp, key.frame = 61;
    r.events.push_back(key);
    RunEvent wheel = ev(70, RunEvent::Kind::Scroll);
    wheel.notchesY = -2, wheel.x = 100, wheel.y = 3000;
    r.events.push_back(wheel);
    return r;
}

TEST(RunRecord, BytesReadBackAsWrittenAndAreFewPerInput) {
    const RunRecord r = Sample();
    // The sample has to be valid, or the refusals in the other tests would prove nothing about
    // their own change.
    ASSERT_EQ(r.Check(), "");
    const std::string bytes = r.Serialize();
    std::string error;
    const auto back = RunRecord::Parse(bytes, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, r);
    // Writing the parsed record again must give identical bytes, not just an equal record.
    EXPECT_EQ(back->Serialize(), bytes);
    // The header and files, then a few bytes for each touch.
    EXPECT_LT(bytes.size(), 4 + 10 + 8 + 4 + 1 + 16 + 7 + 12 + 10 + 8 + 8 * 6 + 10);
}

// Every way a record can be wrong, each refused with a reason and nothing kept.
TEST(RunRecord, MalformedBytesAreRefused) {
    const std::string good = Sample().Serialize();
    // Offsets into the sample's bytes: the header is magic (4), id length (1), id (9), seed (8), screen
    // (2+2).
    const std::size_t afterId = 4 + 1 + 9, screen = afterId + 8;
    struct Case {
        const char* what;
        // The bytes are built when the loop calls the function; the lambdas hold references to
        // locals that are still alive then.
        std::function<std::string()> bytes;
    };
    // Swaps `remove` bytes at `at` for the replacement, which may differ in length. The width 540
    // is stored as 9c 04, so the screen cases remove two bytes. There 9c 84 00 is again 28 + 4 *
    // 128 = 540 with a needless third byte, and 81 80 01 is 1 + 16384 = 16385.
    auto with = [&](std::size_t at, std::string_view replacement, std::size_t remove = 1) {
        return good.substr(0, at) + std::string(replacement) + good.substr(at + remove);
    };
    const Case cases[] = {
        {"empty", [] { return std::string(); }},
        {"another format", [&] { return with(0, "X"); }},
        {"another version", [&] { return with(3, std::string(1, '\2')); }},
        {"a byte left over", [&] { return good + '\0'; }},
        {"an empty build id", [&] { return with(4, std::string(1, '\0')); }},
        {"a build id too long", [&] { return with(4, std::string(1, char(65))); }},
        {"a build id with a control character", [&] { return with(5, "\n"); }},
        {"a screen of width 0", [&] { return with(screen, std::string(1, '\0'), 2); }},
        {"a width in a longer form than needed",
         [&] { return with(screen, std::string("\x9c\x84\x00", 3), 2); }},
        {"a width beyond the limit", [&] { return with(screen, std::string("\x81\x80\x01", 3), 2); }},
        {"a number of eleven bytes", [&] { return with(screen, std::string(10, '\xff') + '\1', 2); }},
        {"too large a count of events",
         [&] {
             // The claim's end frame (1200) then the count (8): a count of 2^20 instead.
             const std::size_t count = good.find(std::string("\xb0\x09\x08", 3));
             // Adding 2 skips the two bytes of 1200 (48 + 9 * 128) and lands on the count. The new
             // bytes carry seven bits each, lowest first: 64 * 16384 = 1048576.
             return count == std::string::npos ? std::string() : with(count + 2, "\x80\x80\x40");
         }},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(RunRecord::Parse(c.bytes(), &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    // Cut short anywhere: refused.
    for (std::size_t n = 0; n < good.size(); ++n)
        EXPECT_FALSE(RunRecord::Parse(std::string_view(good).substr(0, n))) << "cut at " << n;
    EXPECT_FALSE(RunRecord::Parse(std::string(RunRecord::kMaxBytes + 1, 'G')));
}

// Values out of their ranges: refused by Check before writing, and by Parse when written anyway.
TEST(RunRecord, ValuesOutOfRangeAreRefused) {
    // `what` is also compared below to leave one case out of the Parse check, so renaming that row
    // changes what is tested.
    struct Case {
        const char* what;
        std::function<void(RunRecord&)> change;
    };
    // Each limit is passed by the smallest step where it can be: the last event moves to frame
    // 1201, and frame 39 follows frame 40. NaN has its own row because comparisons with it are
    // false, so a plain "too small or too large" test would let it through.
    const Case cases[] = {
        {"level 0", [](RunRecord& r) { r.claim.level = 0; }},
        {"four stars", [](RunRecord& r) { r.claim.stars = 4; }},
        {"end frame 0", [](RunRecord& r) { r.claim.endFrame = 0; }},
        {"an event after the end", [](RunRecord& r) { r.events.back().frame = r.claim.endFrame + 1; }},
        {"events out of order", [](RunRecord& r) { r.events[2].frame = 39; }},
        {"a file name with a slash", [](RunRecord& r) { r.files[0].name = "../PlayerData"; }},
        {"a file named twice", [](RunRecord& r) { r.files[1].name = r.files[0].name; }},
        {"a file too large",
         [](RunRecord& r) { r.files[0].bytes.assign(RunRecord::kMaxFileBytes + 1, 'x'); }},
        {"a finger beyond the limit", [](RunRecord& r) { r.events[1].source = RunRecord::kMaxSources; }},
        {"a key of 0", [](RunRecord& r) { r.events[5].key = 0; }},
        {"a wheel turn of nothing", [](RunRecord& r) { r.events[7].notchesY = 0; }},
        {"a frame of no time", [](RunRecord& r) { r.events[0].seconds = 0.0; }},
        {"a frame of NaN", [](RunRecord& r) { r.events[0].seconds = std::nan(""); }},
        {"a frame of two seconds", [](RunRecord& r) { r.events[0].seconds = 2.0; }},
        {"a touch far off the screen", [](RunRecord& r) { r.events[1].x = 1 << 20; }},
    };
    for (const Case& c : cases) {
        // A fresh sample for each case keeps one change from hiding behind another.
        RunRecord r = Sample();
        c.change(r);
        EXPECT_NE(r.Check(), "") << c.what;
        // Written anyway, as a forger would: Parse refuses it too (a finger's index beyond the limit has no
        // bits to be written in).
        if (c.what != std::string("a finger beyond the limit")) {
            // Serialize writes the bad values without refusing them, so Parse has to apply the
            // range rules itself.
            EXPECT_FALSE(RunRecord::Parse(r.Serialize())) << c.what;
        }
    }
}

}  // namespace
