/*
 * Turns the bytes of a PNG, JPEG or WebP file into a texture, or into a message saying why it
 * cannot be used. LoadPicture checks the path and file size and reads the bytes; DecodePicture has
 * ReadPictureHeader find the format, size, orientation and completeness without decoding. Only a
 * picture that passes those checks reaches SDL_image. Its pixels are then turned upright, shrunk
 * if need be and flipped, each step working on the width and height the one before left.
 */
#include "platform/PictureFile.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/log/Log.h"

namespace platform {

namespace {
using Bytes = std::span<const std::uint8_t>;

// These readers do not check bounds; callers make sure the bytes exist. Bytes are widened before
// the shift, as a shift by 24 in int could reach the sign bit. The bytes 00 00 01 00 give 256 here
// and 65536 in Le32.
std::uint32_t Be32(Bytes b, std::size_t at) {
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 |
           b[at + 3];
}
std::uint32_t Be16(Bytes b, std::size_t at) {
    return std::uint32_t(b[at]) << 8 | b[at + 1];
}
std::uint32_t Le32(Bytes b, std::size_t at) {
    return b[at] | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}
std::uint32_t Le24(Bytes b, std::size_t at) {
    return b[at] | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16;
}

void ReadPng(Bytes b, PictureHeader& h) {
    // Chunks: length, type, data, CRC; the first is IHDR and the last IEND.
    if (b.size() >= 24 && std::memcmp(&b[12], "IHDR", 4) == 0) {
        // The width sits at 16, after 8 bytes of signature, 4 of length and 4 of type. The cap
        // keeps a huge value from turning negative as an int.
        h.width = static_cast<int>(std::min<std::uint32_t>(Be32(b, 16), 1u << 30));
        h.height = static_cast<int>(std::min<std::uint32_t>(Be32(b, 20), 1u << 30));
    }
    std::size_t at = 8;
    while (at + 12 <= b.size()) {
        // A chunk takes 12 bytes besides its data, so a 13-byte IHDR at 8 leads to 33. A length
        // that runs past the end stops the walk without setting complete.
        const std::uint64_t length = Be32(b, at);
        if (std::memcmp(&b[at + 4], "IEND", 4) == 0) {
            h.complete = true;
            return;
        }
        at += 12 + length;
    }
}

// The orientation tag of an EXIF block ("Exif\0\0" and a TIFF header); 1 when there is none.
int ExifOrientation(Bytes exif) {
    // 14 bytes are the 6-byte tag and the 8-byte TIFF header, which the reads up to u32(4) need.
    if (exif.size() < 14 || std::memcmp(exif.data(), "Exif\0\0", 6) != 0) return 1;
    const Bytes tiff = exif.subspan(6);
    const bool little = tiff[0] == 'I' && tiff[1] == 'I';
    if (!little && !(tiff[0] == 'M' && tiff[1] == 'M')) return 1;
    auto u16 = [&](std::size_t at) { return little ? (tiff[at] | tiff[at + 1] << 8) : int(Be16(tiff, at)); };
    auto u32 = [&](std::size_t at) { return little ? Le32(tiff, at) : Be32(tiff, at); };
    // Offsets count from the TIFF header, not from the segment's start. Entries of 12 bytes follow
    // a 2-byte count: with the table at 8, entry 1 starts at 22.
    const std::uint64_t ifd = u32(4);
    if (ifd + 2 > tiff.size()) return 1;
    const int entries = u16(ifd);
    for (int i = 0; i < entries; ++i) {
        const std::uint64_t entry = ifd + 2 + 12ull * i;
        if (entry + 12 > tiff.size()) break;
        if (u16(entry) == 0x0112) {
            // A 16-bit value fills the first two bytes of the value field, which starts at 8 in
            // the entry. Anything outside 1 to 8 is treated as upright.
            const int value = u16(entry + 8);
            return value >= 1 && value <= 8 ? value : 1;
        }
    }
    return 1;
}

// Walks from marker to marker. A step that does not fit the data returns without setting complete,
// so a file cut short is noticed before decoding.
void ReadJpeg(Bytes b, PictureHeader& h) {
    std::size_t at = 2;
    while (at + 2 <= b.size()) {
        if (b[at] != 0xFF) return;  // not where a marker must be: damaged
        const std::uint8_t marker = b[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xD9) {
            h.complete = true;
            return;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        if (at + 4 > b.size()) return;
        // The length counts its own two bytes, so less than 2 cannot be right and the payload is
        // length - 2.
        const std::size_t length = Be16(b, at + 2);
        if (length < 2 || at + 2 + length > b.size()) return;
        const Bytes segment = b.subspan(at + 4, length - 2);
        // C4, C8 and CC lie in the range but do not start a frame. A frame's payload holds one
        // byte of precision, then the height, then the width.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame && segment.size() >= 5) {
            h.height = static_cast<int>(Be16(segment, 1));
            h.width = static_cast<int>(Be16(segment, 3));
        } else if (marker == 0xE1 && h.orientation == 1) {
            // An APP1 segment without EXIF gives 1, so a later one is still looked at; once a turn
            // is found it stays.
            h.orientation = ExifOrientation(segment);
        }
        // Jumping over whole segments keeps the walk out of a thumbnail inside the EXIF data,
        // which has markers of its own.
        at += 2 + length;
        if (marker == 0xDA) {
            // Entropy-coded data runs to the next marker that is not a stuffed zero or a restart.
            while (at + 1 < b.size() &&
                   !(b[at] == 0xFF && b[at + 1] != 0 && !(b[at + 1] >= 0xD0 && b[at + 1] <= 0xD7)))
                ++at;
        }
    }
}

void ReadWebp(Bytes b, PictureHeader& h) {
    // The size field leaves out the file's first 8 bytes: a value of 100 needs 108 bytes.
    h.complete = 8ull + Le32(b, 4) <= b.size();
    if (b.size() < 30) return;
    if (std::memcmp(&b[12], "VP8 ", 4) == 0 && b[23] == 0x9D && b[24] == 0x01 && b[25] == 0x2A) {
        h.width = static_cast<int>(Le32(b, 26) & 0x3FFF);
        h.height = static_cast<int>((Le32(b, 26) >> 16) & 0x3FFF);
    } else if (std::memcmp(&b[12], "VP8L", 4) == 0 && b[20] == 0x2F) {
        // Lossless files hold each side less one in 14 bits, width first. The extended header
        // below does the same in 24 bits: 1919 means 1920.
        const std::uint32_t bits = Le32(b, 21);
        h.width = static_cast<int>((bits & 0x3FFF) + 1);
        h.height = static_cast<int>(((bits >> 14) & 0x3FFF) + 1);
    } else if (std::memcmp(&b[12], "VP8X", 4) == 0) {
        h.width = static_cast<int>(Le24(b, 24) + 1);
        h.height = static_cast<int>(Le24(b, 27) + 1);
    }
}

// The picture turned upright: EXIF orientation `o` of a top-down RGBA picture of w x h.
std::vector<engine::Color32> Upright(const std::vector<engine::Color32>& in, int& w, int& h, int o) {
    if (o <= 1) return in;
    // Orientations 5 to 8 exchange the sides. With 6, a 3 x 2 picture becomes 2 x 3 and its top
    // left pixel moves to (1, 0), the top right.
    const bool swaps = o >= 5;
    const int dw = swaps ? h : w, dh = swaps ? w : h;
    std::vector<engine::Color32> out(in.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int dx = x, dy = y;
            switch (o) {
                case 2:
                    dx = w - 1 - x;
                    break;
                case 3:
                    dx = w - 1 - x, dy = h - 1 - y;
                    break;
                case 4:
                    dy = h - 1 - y;
                    break;
                case 5:
                    dx = y, dy = x;
                    break;
                case 6:
                    dx = h - 1 - y, dy = x;
                    break;
                case 7:
                    dx = h - 1 - y, dy = w - 1 - x;
                    break;
                default:
                    dx = y, dy = w - 1 - x;
                    break;  // 8
            }
            out[static_cast<std::size_t>(dy) * dw + dx] = in[static_cast<std::size_t>(y) * w + x];
        }
    // w and h are the caller's variables and the loops above still need the old sizes, so they
    // change only here.
    w = dw;
    h = dh;
    return out;
}

// Area average down to dw x dh; each output pixel is the mean of the source pixels it covers.
std::vector<engine::Color32> Shrunk(const std::vector<engine::Color32>& in, int w, int h, int dw, int dh) {
    std::vector<engine::Color32> out(static_cast<std::size_t>(dw) * dh);
    for (int oy = 0; oy < dh; ++oy) {
        // Neighbouring ranges meet without a gap: 5 rows into 2 give rows 0-1 and 2-4. The max
        // keeps at least one row in each range, so n below is never 0.
        const int y0 = static_cast<int>(std::int64_t(oy) * h / dh);
        const int y1 = std::max(y0 + 1, static_cast<int>(std::int64_t(oy + 1) * h / dh));
        for (int ox = 0; ox < dw; ++ox) {
            const int x0 = static_cast<int>(std::int64_t(ox) * w / dw);
            const int x1 = std::max(x0 + 1, static_cast<int>(std::int64_t(ox + 1) * w / dw));
            std::uint64_t r = 0, g = 0, b = 0, a = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const auto& p = in[static_cast<std::size_t>(y) * w + x];
                    r += p.r, g += p.g, b += p.b, a += p.a;
                }
            const std::uint64_t n = std::uint64_t(y1 - y0) * (x1 - x0);
            // Adding n / 2 rounds to the nearest value: a sum of 10 over 4 pixels gives 3, not 2.
            out[static_cast<std::size_t>(oy) * dw + ox] = {
                static_cast<std::uint8_t>((r + n / 2) / n), static_cast<std::uint8_t>((g + n / 2) / n),
                static_cast<std::uint8_t>((b + n / 2) / n), static_cast<std::uint8_t>((a + n / 2) / n)};
        }
    }
    return out;
}
}  // namespace

// The leading bytes decide, not the file's name. Each branch also secures the length its reader
// takes for granted, such as 16 bytes for ReadWebp.
PictureHeader ReadPictureHeader(Bytes b) {
    PictureHeader h;
    static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() >= 8 && std::memcmp(b.data(), kPng, 8) == 0) {
        h.format = PictureHeader::Format::Png;
        ReadPng(b, h);
    } else if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) {
        h.format = PictureHeader::Format::Jpeg;
        ReadJpeg(b, h);
    } else if (b.size() >= 16 && std::memcmp(b.data(), "RIFF", 4) == 0 &&
               std::memcmp(&b[8], "WEBP", 4) == 0) {
        h.format = PictureHeader::Format::Webp;
        ReadWebp(b, h);
    }
    return h;
}

std::shared_ptr<engine::Texture2D> DecodePicture(Bytes bytes, const std::string& name, int maxSize,
                                                 std::string& error) {
    const std::string quoted = "\"" + engine::ShownText(name, 80) + "\"";
    if (bytes.empty()) {
        error = "The file " + quoted + " is empty.";
        return nullptr;
    }
    const auto header = ReadPictureHeader(bytes);
    if (header.format == PictureHeader::Format::Unknown) {
        error = "The file " + quoted + " is not a picture; pick a PNG, JPEG or WebP file.";
        return nullptr;
    }
    // Tested ahead of completeness, so an oversized picture is reported as such even when it is
    // also cut short.
    if (header.width > kLargestPictureSide || header.height > kLargestPictureSide) {
        error = "The picture " + quoted + " is " + std::to_string(header.width) + " x " +
                std::to_string(header.height) + " pixels; pictures up to " +
                std::to_string(kLargestPictureSide) + " pixels a side can be used.";
        return nullptr;
    }
    if (!header.complete || header.width <= 0 || header.height <= 0) {
        error = "The picture " + quoted + " is damaged or cut short.";
        return nullptr;
    }
    // A picture that unpacks to a thousand times its file is almost certainly made to exhaust memory.
    const std::uint64_t unpacked = std::uint64_t(header.width) * header.height * 4;
    // Both limits must be passed: 100,000,000 unpacked bytes are refused from a file under 100,000
    // bytes, while up to 67,108,864 (64 MiB) go through whatever the file's size.
    if (unpacked > 64ull << 20 && unpacked > 1000ull * bytes.size()) {
        error = "The picture " + quoted + " unpacks to far more than its file holds; it is not used.";
        return nullptr;
    }

    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 hands rw over to IMG_Load_RW, which closes it on failure too.
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    // The limits above were tested on the header's size, so a decoded picture of another size is
    // refused.
    if (!rgba || rgba->w != header.width || rgba->h != header.height) {
        if (rgba) SDL_FreeSurface(rgba);
        error = "The picture " + quoted + " could not be decoded; it may be damaged.";
        return nullptr;
    }
    int w = rgba->w, h = rgba->h;
    std::vector<engine::Color32> pixels(static_cast<std::size_t>(w) * h);
    // Copied row by row, since a surface's pitch can be larger than w * 4 bytes.
    for (int y = 0; y < h; ++y)
        std::memcpy(&pixels[static_cast<std::size_t>(y) * w],
                    static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<std::size_t>(w) * 4);
    SDL_FreeSurface(rgba);

    pixels = Upright(pixels, w, h, header.orientation);
    const int longer = std::max(w, h);
    if (maxSize > 0 && longer > maxSize) {
        // Rounds while keeping the proportions: 4000 x 3000 at maxSize 1024 becomes 1024 x 768.
        // The max saves thin pictures: 5000 x 2 at 1000 gives a height of 0, raised to 1.
        const int dw = std::max(1, static_cast<int>((std::int64_t(w) * maxSize + longer / 2) / longer));
        const int dh = std::max(1, static_cast<int>((std::int64_t(h) * maxSize + longer / 2) / longer));
        pixels = Shrunk(pixels, w, h, dw, dh);
        w = dw;
        h = dh;
    }
    // Files run from the top row down; textures from the bottom row up.
    for (int y = 0; y < h / 2; ++y)
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(y) * w,
                         pixels.begin() + static_cast<std::ptrdiff_t>(y + 1) * w,
                         pixels.begin() + static_cast<std::ptrdiff_t>(h - 1 - y) * w);
    return engine::Texture2D::Create(w, h, std::move(pixels));
}

std::shared_ptr<engine::Texture2D> LoadPicture(const std::string& path, int maxSize, std::string& error) {
    const std::string name = std::filesystem::path(path).filename().string();
    std::error_code ec;
    // Rules out directories as well as missing files, since opening a directory as a stream can
    // succeed on some systems.
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "The picture \"" + name + "\" cannot be opened.";
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "The picture \"" + name + "\" cannot be opened.";
        return nullptr;
    }
    // The header is checked before the whole file is trusted; a file far larger than any photograph is not
    // read.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kLargestPictureFile) {
        error = "The file \"" + name + "\" is too large to be a photograph.";
        return nullptr;
    }
    // Stream buffer iterators copy the raw bytes without skipping whitespace. An empty file gives
    // an empty vector, which DecodePicture reports.
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return DecodePicture(bytes, name, maxSize, error);
}

}  // namespace platform
