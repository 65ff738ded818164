/*
 * Packs pixels into a PNG held in memory. Rows are flipped and filtered into one buffer, zlib
 * compresses that buffer in a single call, and the result is framed as chunks behind the PNG
 * signature. An empty vector reports bad dimensions or a zlib failure.
 */
#include "engine/gfx/PngEncoder.h"

#include <zlib.h>

#include <cstring>

namespace engine {

namespace {
// Most significant byte first, the order PNG uses: 258 becomes 0, 0, 1, 2.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                                   static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
    out.insert(out.end(), bytes, bytes + 4);
}

void Chunk(std::vector<std::uint8_t>& out, const char* type, const std::uint8_t* data, std::size_t size) {
    Put32(out, static_cast<std::uint32_t>(size));
    // Taken after the length is written, because the CRC covers the type and the data but not the
    // length.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size) out.insert(out.end(), data, data + size);
    Put32(out, static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(size + 4))));
}
}  // namespace

std::vector<std::uint8_t> EncodePng(int width, int height, std::span<const Color32> pixels) {
    if (width < 1 || height < 1 || pixels.size() != static_cast<std::size_t>(width) * height) return {};
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    // Rows top first, each behind its filter byte; "up" (2) stores the difference to the row above.
    std::vector<std::uint8_t> raw((stride + 1) * height);
    for (int row = 0; row < height; ++row) {
        // Input rows start at the bottom: with height 3, file row 0 reads input row 2.
        const auto* line = reinterpret_cast<const std::uint8_t*>(&pixels[(height - 1 - row) * stride / 4]);
        std::uint8_t* to = &raw[row * (stride + 1)];
        if (row == 0) {
            to[0] = 0;
            std::memcpy(to + 1, line, stride);
            continue;
        }
        const auto* above = reinterpret_cast<const std::uint8_t*>(&pixels[(height - row) * stride / 4]);
        to[0] = 2;
        // The difference wraps modulo 256 and the decoder's addition wraps back: 10 - 20 is stored
        // as 246.
        for (std::size_t i = 0; i < stride; ++i) to[1 + i] = static_cast<std::uint8_t>(line[i] - above[i]);
    }

    z_stream z{};
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 15, 8, Z_HUFFMAN_ONLY) != Z_OK) return {};
    // deflateBound gives the worst-case size, so one Z_FINISH call has room to complete.
    std::vector<std::uint8_t> packed(deflateBound(&z, static_cast<uLong>(raw.size())));
    z.next_in = raw.data();
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = packed.data();
    z.avail_out = static_cast<uInt>(packed.size());
    const int status = deflate(&z, Z_FINISH);
    packed.resize(z.total_out);
    deflateEnd(&z);
    if (status != Z_STREAM_END) return {};

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    Put32(header, static_cast<std::uint32_t>(width));
    Put32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, no interlace
    // Each of the three chunks adds 12 bytes: length, type and CRC.
    png.reserve(png.size() + 12 * 3 + header.size() + packed.size());
    Chunk(png, "IHDR", header.data(), header.size());
    Chunk(png, "IDAT", packed.data(), packed.size());
    Chunk(png, "IEND", nullptr, 0);
    return png;
}

}  // namespace engine
