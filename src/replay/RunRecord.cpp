/*
 * Defines the byte format of a run record and the limits on its fields. Serialize writes through
 * Writer and Parse reads the same fields in the same order through Reader, so a change to one
 * needs the matching change in the other. Check tests a record in memory before it is written,
 * while Parse tests each value as it comes in. Numbers are mostly variable-length, and event
 * frames and pointer positions are stored as differences from the event before, which keeps long
 * runs small.
 */
#include "replay/RunRecord.h"

#include <cmath>
#include <cstring>
#include <set>

namespace replay {

namespace {
// The last byte is the number 1, not a digit character; Parse refuses a record that differs in any
// of the four.
constexpr char kMagic[4] = {'G', 'R', 'R', 1};
constexpr std::int32_t kMinPosition = -4 * RunRecord::kMaxScreen;  // a screen off either edge, quarter pixels
// Comes to 65536 quarter pixels, or 16384 pixels: one kMaxScreen beyond the far edge of the
// largest screen.
constexpr std::int32_t kMaxPosition = 8 * RunRecord::kMaxScreen;

// This test and HasPosition rely on the order of the enum: Down, Move and Up first, then Cancel,
// then the kinds without a pointer. The enum values are also written into the record, so
// reordering them changes the format.
bool IsPointer(RunEvent::Kind kind) {
    return kind <= RunEvent::Kind::Cancel;
}
bool HasPosition(RunEvent::Kind kind) {
    return kind <= RunEvent::Kind::Up;
}
bool GoodNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}
// The character test alone would let "." and ".." through, which mean folders; path separators
// already fail it.
bool GoodName(const std::string& name) {
    if (name.empty() || name.size() > RunRecord::kMaxFileName || name == "." || name == "..") return false;
    for (char c : name)
        if (!GoodNameChar(c)) return false;
    return true;
}
// Accepts printable ASCII without the space. Bytes above 0x7f fail either way: as negative values
// where char is signed, by the upper bound where it is not.
bool GoodBuildId(const std::string& id) {
    if (id.empty() || id.size() > RunRecord::kMaxBuildId) return false;
    for (char c : id)
        if (c < 0x21 || c > 0x7e) return false;
    return true;
}
bool InRange(std::int64_t v, std::int64_t lo, std::int64_t hi) {
    return v >= lo && v <= hi;
}
// Folds the sign into the lowest bit so that small negative numbers stay short as well: 3 becomes
// 6 and -3 becomes 5. The right shift gives all ones for a negative number, which flips the
// doubled value.
std::uint64_t ZigZag(std::int64_t v) {
    return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}
// Reverses ZigZag: for 5 the halves are 2 and a low bit of 1, and 2 ^ -1 is -3.
std::int64_t UnZigZag(std::uint64_t v) {
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
}

class Writer {
  public:
    void Byte(std::uint8_t b) { out.push_back(static_cast<char>(b)); }
    // Writes seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes
    // 0xAC 0x02.
    void Varint(std::uint64_t v) {
        while (v >= 0x80) {
            Byte(static_cast<std::uint8_t>(v | 0x80));
            v >>= 7;
        }
        Byte(static_cast<std::uint8_t>(v));
    }
    void Signed(std::int64_t v) { Varint(ZigZag(v)); }
    // Shifting out the lowest byte first makes the bytes the same on machines of either byte
    // order.
    void Fixed64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) Byte(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void Bytes(std::string_view s) { out.append(s); }
    std::string out;
};

// Reads front to back and keeps the first error. After a failure, further reads consume nothing
// and yield zero or empty values, so Parse may read several fields in a row before it looks at
// ok().
class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> in) : in_(in) {}
    bool ok() const { return error.empty(); }
    bool atEnd() const { return pos_ == in_.size(); }
    void Fail(std::string what) {
        if (error.empty()) error = std::move(what) + " (at byte " + std::to_string(pos_) + ")";
    }
    std::uint8_t Byte(const char* what) {
        if (!ok()) return 0;
        if (pos_ >= in_.size()) {
            Fail(std::string("cut short in ") + what);
            return 0;
        }
        return in_[pos_++];
    }
    // A LEB128 number in its shortest form, no larger than `max`.
    std::uint64_t Varint(const char* what, std::uint64_t max) {
        std::uint64_t v = 0;
        for (int shift = 0; ok(); shift += 7) {
            // Nine bytes carry 63 bits, so the tenth, at shift 63, has room for one more bit and
            // must be the last.
            if (shift > 63) {
                Fail(std::string("overlong number in ") + what);
                return 0;
            }
            const std::uint8_t b = Byte(what);
            if (!ok()) return 0;
            const std::uint64_t part = b & 0x7f;
            if (shift == 63 && part > 1) {
                Fail(std::string("number too large in ") + what);
                return 0;
            }
            v |= part << shift;
            if (!(b & 0x80)) {
                // A closing zero byte adds nothing: 0x80 0x00 would be a second way to write 0.
                // Refusing it leaves one encoding for each number.
                if (b == 0 && shift > 0) Fail(std::string("number not in its shortest form in ") + what);
                break;
            }
        }
        if (ok() && v > max) Fail(std::string(what) + " out of range");
        return ok() ? v : 0;
    }
    std::int64_t Signed(const char* what, std::int64_t lo, std::int64_t hi) {
        // The raw number gets no limit here, because the range applies only after the sign is
        // unfolded.
        const std::int64_t v = UnZigZag(Varint(what, ~std::uint64_t{0}));
        if (ok() && !InRange(v, lo, hi)) Fail(std::string(what) + " out of range");
        return ok() ? v : 0;
    }
    std::uint64_t Fixed64(const char* what) {
        std::uint64_t v = 0;
        for (int i = 0; i < 8 && ok(); ++i) v |= static_cast<std::uint64_t>(Byte(what)) << (8 * i);
        return v;
    }
    std::string Bytes(std::size_t n, const char* what) {
        if (!ok()) return {};
        // pos_ never passes the end, so this subtraction cannot wrap, whereas pos_ + n could for a
        // huge n.
        if (in_.size() - pos_ < n) {
            Fail(std::string("cut short in ") + what);
            return {};
        }
        std::string s(reinterpret_cast<const char*>(in_.data() + pos_), n);
        pos_ += n;
        return s;
    }
    std::string error;

  private:
    std::span<const std::uint8_t> in_;
    std::size_t pos_ = 0;
};

// Copies the bit pattern, so a frame time comes back as exactly the same double, with no rounding
// through text.
std::uint64_t DoubleBits(double d) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &d, sizeof bits);
    return bits;
}
double BitsDouble(std::uint64_t bits) {
    double d = 0;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}
bool GoodFrameSeconds(double s) {
    return std::isfinite(s) && s > 0.0 && s <= 1.0;
}
}  // namespace

// Returns the first broken rule. The limits also protect Serialize, whose casts to a single byte
// would otherwise cut off lengths, stars or keys without notice.
std::string RunRecord::Check() const {
    if (!GoodBuildId(buildId)) return "build id empty, too long or not printable";
    if (!InRange(screenWidth, 1, kMaxScreen) || !InRange(screenHeight, 1, kMaxScreen)) return "screen size";
    if (files.size() > kMaxFiles) return "too many files";
    std::set<std::string> names;
    for (const RunFile& f : files) {
        if (!GoodName(f.name)) return "bad file name";
        if (!names.insert(f.name).second) return "file named twice";
        if (f.bytes.size() > kMaxFileBytes) return "file too large";
    }
    if (!InRange(claim.level, 1, kMaxLevel)) return "level out of range";
    if (!InRange(claim.score, 0, kMaxScore)) return "score out of range";
    if (!InRange(claim.stars, 0, 3)) return "stars out of range";
    if (!InRange(claim.endFrame, 1, kMaxFrames)) return "end frame out of range";
    if (events.size() > kMaxEvents) return "too many events";
    std::uint32_t frame = 0;
    for (const RunEvent& e : events) {
        // Equal frames are allowed, since one frame can take several inputs; going backwards would
        // make the frame difference in Serialize wrap around.
        if (e.frame < frame || e.frame > claim.endFrame) return "event frames not in order up to the end";
        frame = e.frame;
        if (e.kind > RunEvent::Kind::FrameTime) return "bad event kind";
        // Sources run from 0 to 31, which is what the five bits left in the event's head byte can
        // hold.
        if (IsPointer(e.kind) ? e.source >= kMaxSources : e.source != 0) return "bad pointer source";
        const bool positioned = HasPosition(e.kind) || e.kind == RunEvent::Kind::Scroll;
        // Fields that a kind does not use must be zero here and in the tests below: Serialize
        // leaves them out, so a stray value would be lost and the parsed record would not equal
        // the original.
        if (positioned
                ? !InRange(e.x, kMinPosition, kMaxPosition) || !InRange(e.y, kMinPosition, kMaxPosition)
                : e.x != 0 || e.y != 0)
            return "bad position";
        if (e.kind == RunEvent::Kind::KeyDown || e.kind == RunEvent::Kind::KeyUp ? !InRange(e.key, 1, kMaxKey)
                                                                                 : e.key != 0)
            return "bad key";
        if (e.kind == RunEvent::Kind::Scroll
                ? !InRange(e.notchesX, -kMaxNotches, kMaxNotches) ||
                      !InRange(e.notchesY, -kMaxNotches, kMaxNotches) || (e.notchesX == 0 && e.notchesY == 0)
                : e.notchesX != 0 || e.notchesY != 0)
            return "bad wheel turn";
        if (e.kind == RunEvent::Kind::FrameTime ? !GoodFrameSeconds(e.seconds) : e.seconds != 0.0)
            return "bad frame time";
    }
    return {};
}

std::string RunRecord::Serialize() const {
    Writer w;
    w.Bytes(std::string_view(kMagic, sizeof kMagic));
    w.Byte(static_cast<std::uint8_t>(buildId.size()));
    w.Bytes(buildId);
    w.Fixed64(seed);
    w.Varint(static_cast<std::uint64_t>(screenWidth));
    w.Varint(static_cast<std::uint64_t>(screenHeight));
    w.Byte(static_cast<std::uint8_t>(files.size()));
    for (const RunFile& f : files) {
        w.Byte(static_cast<std::uint8_t>(f.name.size()));
        w.Bytes(f.name);
        w.Varint(f.bytes.size());
        w.Bytes(f.bytes);
    }
    w.Varint(static_cast<std::uint64_t>(claim.level));
    w.Byte(claim.won ? 1 : 0);
    w.Varint(static_cast<std::uint64_t>(claim.score));
    w.Byte(static_cast<std::uint8_t>(claim.stars));
    w.Varint(claim.endFrame);
    w.Varint(events.size());
    std::uint32_t frame = 0;
    std::int32_t x = 0, y = 0;
    for (const RunEvent& e : events) {
        // Frames 10, 10 and 14 are written as 10, 0 and 4.
        w.Varint(e.frame - frame);
        frame = e.frame;
        // The kind takes the low three bits and the source the upper five: a Move from source 2 is
        // 1 | 16 = 17. The eight kinds fill the three bits, so a ninth would not fit.
        w.Byte(static_cast<std::uint8_t>(static_cast<std::uint8_t>(e.kind) | (e.source << 3)));
        switch (e.kind) {
            case RunEvent::Kind::Down:
            case RunEvent::Kind::Move:
            case RunEvent::Kind::Up:
                // The difference is to the last Down, Move or Up of any pointer, not of the same
                // source. Going from x = 396 to 400 writes 4, which takes a single byte.
                w.Signed(std::int64_t{e.x} - x);
                w.Signed(std::int64_t{e.y} - y);
                x = e.x, y = e.y;
                break;
            case RunEvent::Kind::Cancel:
                break;
            case RunEvent::Kind::KeyDown:
            case RunEvent::Kind::KeyUp:
                w.Byte(static_cast<std::uint8_t>(e.key));
                break;
            case RunEvent::Kind::Scroll:
                w.Signed(e.notchesX);
                w.Signed(e.notchesY);
                // Wheel positions are written whole and leave x and y alone, so the next pointer
                // event still counts from the last pointer position. Parse has to do the same.
                w.Signed(e.x);
                w.Signed(e.y);
                break;
            case RunEvent::Kind::FrameTime:
                w.Fixed64(DoubleBits(e.seconds));
                break;
        }
    }
    // A member of a local object is not moved on return by itself; without std::move the whole
    // buffer would be copied.
    return std::move(w.out);
}

std::optional<RunRecord> RunRecord::Parse(std::string_view bytes, std::string* error) {
    return Parse(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
        error);
}

// Makes one pass and lets the reader hold the first error, which is handed out only at the end.
// Values read after a failure are zeros in a record that is then thrown away.
std::optional<RunRecord> RunRecord::Parse(std::span<const std::uint8_t> bytes, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<RunRecord> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (bytes.size() > kMaxBytes) return fail("record larger than " + std::to_string(kMaxBytes) + " bytes");
    Reader r(bytes);
    // Input shorter than the header gives an empty string here, and so the same message as a wrong
    // header.
    if (r.Bytes(sizeof kMagic, "the header") != std::string_view(kMagic, sizeof kMagic))
        return fail("not a run record of this version");
    RunRecord rec;
    const std::size_t idLength = r.Byte("the build id");
    if (r.ok() && (idLength == 0 || idLength > kMaxBuildId)) r.Fail("build id length out of range");
    rec.buildId = r.Bytes(idLength, "the build id");
    if (r.ok() && !GoodBuildId(rec.buildId)) r.Fail("build id not printable");
    rec.seed = r.Fixed64("the seed");
    rec.screenWidth = static_cast<int>(r.Varint("the screen width", kMaxScreen));
    rec.screenHeight = static_cast<int>(r.Varint("the screen height", kMaxScreen));
    if (r.ok() && (rec.screenWidth == 0 || rec.screenHeight == 0)) r.Fail("empty screen");
    const std::size_t fileCount = r.Byte("the file count");
    if (r.ok() && fileCount > kMaxFiles) r.Fail("too many files");
    std::set<std::string> names;
    // Testing r.ok() ends the loop at the first bad file, whatever count was announced.
    for (std::size_t i = 0; i < fileCount && r.ok(); ++i) {
        RunFile f;
        const std::size_t nameLength = r.Byte("a file name");
        if (r.ok() && (nameLength == 0 || nameLength > kMaxFileName)) r.Fail("file name length out of range");
        f.name = r.Bytes(nameLength, "a file name");
        if (r.ok() && !GoodName(f.name)) r.Fail("bad file name");
        if (r.ok() && !names.insert(f.name).second) r.Fail("file named twice");
        const std::size_t size = r.Varint("a file's size", kMaxFileBytes);
        f.bytes = r.Bytes(size, "a file");
        rec.files.push_back(std::move(f));
    }
    rec.claim.level = static_cast<int>(r.Varint("the level", kMaxLevel));
    if (r.ok() && rec.claim.level == 0) r.Fail("level out of range");
    const std::uint8_t won = r.Byte("the result");
    if (r.ok() && won > 1) r.Fail("result out of range");
    rec.claim.won = won == 1;
    rec.claim.score = static_cast<std::int64_t>(r.Varint("the score", kMaxScore));
    rec.claim.stars = r.Byte("the stars");
    if (r.ok() && rec.claim.stars > 3) r.Fail("stars out of range");
    rec.claim.endFrame = static_cast<std::uint32_t>(r.Varint("the end frame", kMaxFrames));
    if (r.ok() && rec.claim.endFrame == 0) r.Fail("end frame out of range");
    const std::size_t count = r.Varint("the event count", kMaxEvents);
    // Each event takes at least two bytes: a count beyond what is left is refused before anything is kept.
    if (r.ok() && count > bytes.size()) r.Fail("more events than bytes");
    if (r.ok()) rec.events.reserve(count);
    std::uint32_t frame = 0;
    std::int32_t x = 0, y = 0;
    for (std::size_t i = 0; i < count && r.ok(); ++i) {
        RunEvent e;
        // Limiting the step to what remains keeps the frames in order and inside the run: with
        // endFrame 100 and frame 90 it is at most 10. For the same reason the subtraction cannot
        // go below zero.
        const std::uint64_t step = r.Varint("an event's frame", rec.claim.endFrame - frame);
        e.frame = frame + static_cast<std::uint32_t>(step);
        frame = e.frame;
        const std::uint8_t head = r.Byte("an event");
        // Each value of the three bits is a kind, so no test for an unknown one is needed: 17
        // gives kind 1, Move, and source 2.
        e.kind = static_cast<RunEvent::Kind>(head & 7);
        e.source = static_cast<std::uint8_t>(head >> 3);
        if (r.ok() && !IsPointer(e.kind) && e.source != 0) r.Fail("source on an event that has none");
        switch (e.kind) {
            case RunEvent::Kind::Down:
            case RunEvent::Kind::Move:
            case RunEvent::Kind::Up:
                // The bounds are shifted by the last position so that the sum lands in range: from
                // x = 400 the difference may run from -33168 to 65136. On a failed read Signed
                // gives 0 and x stays as it was.
                e.x =
                    static_cast<std::int32_t>(r.Signed("a position", kMinPosition - x, kMaxPosition - x) + x);
                e.y =
                    static_cast<std::int32_t>(r.Signed("a position", kMinPosition - y, kMaxPosition - y) + y);
                x = e.x, y = e.y;
                break;
            case RunEvent::Kind::Cancel:
                break;
            case RunEvent::Kind::KeyDown:
            case RunEvent::Kind::KeyUp:
                e.key = r.Byte("a key");
                if (r.ok() && !InRange(e.key, 1, kMaxKey)) r.Fail("key out of range");
                break;
            case RunEvent::Kind::Scroll:
                e.notchesX = static_cast<std::int32_t>(r.Signed("a wheel turn", -kMaxNotches, kMaxNotches));
                e.notchesY = static_cast<std::int32_t>(r.Signed("a wheel turn", -kMaxNotches, kMaxNotches));
                if (r.ok() && e.notchesX == 0 && e.notchesY == 0) r.Fail("a wheel turn of nothing");
                e.x = static_cast<std::int32_t>(r.Signed("a position", kMinPosition, kMaxPosition));
                e.y = static_cast<std::int32_t>(r.Signed("a position", kMinPosition, kMaxPosition));
                break;
            case RunEvent::Kind::FrameTime:
                e.seconds = BitsDouble(r.Fixed64("a frame time"));
                // The eight bytes could hold any double, including NaN and infinity, so the value
                // is tested before a replay can use it.
                if (r.ok() && !GoodFrameSeconds(e.seconds)) r.Fail("frame time out of range");
                break;
        }
        rec.events.push_back(e);
    }
    // Leftover bytes would let the same run exist in many forms, so the record has to end exactly
    // with its last event.
    if (r.ok() && !r.atEnd()) r.Fail("bytes after the record");
    if (!r.ok()) return fail(r.error);
    return rec;
}

}  // namespace replay
