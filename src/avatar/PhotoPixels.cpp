#include "avatar/PhotoPixels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace game::photo_pixels {

using engine::Color;
using engine::Color32;
using engine::Texture2D;

namespace {
constexpr double kDegreesToRadians = 0.017453292519943295;
// Two kinds of nothing: black where no picture exists, white where the mask rules the picture out.
// Both have alpha 0, so OpaqueArea skips them alike.
constexpr Color32 kEmpty{0, 0, 0, 0};
constexpr Color32 kOutside{255, 255, 255, 0};

// A mask pixel is stored in 8 bits, so "above 0.1" is an alpha of 26 and up: the lowest level whose float
// value is above the threshold, found once, so that the test per pixel is one comparison.
constexpr int kLowestFaceAlpha = [] {
    int level = 0;
    while (level < 256 && !(static_cast<float>(level) / 255.0f > kMaskThreshold)) ++level;
    return level;
}();
bool InFace(Color32 maskPixel) {
    return maskPixel.a >= kLowestFaceAlpha;
}

// The array is moved into the texture, so a caller must not use it afterwards. Callers hand over
// width * height pixels, lowest row first.
std::shared_ptr<Texture2D> FromPixels(int width, int height, std::vector<Color32>&& pixels) {
    auto texture = Texture2D::Create(width, height, std::move(pixels));
    texture->Apply();
    return texture;
}
}  // namespace

std::shared_ptr<Texture2D> Rotate(const Texture2D& frame, int angle) {
    const int w = frame.width(), h = frame.height();
    const double theta = (360 - angle) * kDegreesToRadians;
    const double s = std::sin(theta), c = std::cos(theta);
    const int cx = w / 2, cy = h / 2;
    // The products of one column or one row are the same for the whole frame; the sums below keep the
    // order of  c * (j - cx) + s * (i - cy) + cx  and  c * (i - cy) - s * (j - cx) + cy, so that every
    // truncation lands where the plain per-pixel formula puts it.
    std::vector<double> cColumn(w), sColumn(w);
    for (int j = 0; j < w; ++j) {
        cColumn[j] = c * (j - cx);
        sColumn[j] = s * (j - cx);
    }
    const auto& source = frame.GetPixels32();
    std::vector<Color32> out(static_cast<std::size_t>(w) * h);
    for (int i = 0; i < h; ++i) {
        const double sRow = s * (i - cy), cRow = c * (i - cy);
        const auto sourceX = [&](int j) { return static_cast<long long>(cColumn[j] + sRow + cx); };
        const auto sourceY = [&](int j) { return static_cast<long long>(cRow - sColumn[j] + cy); };
        // Along a row both source coordinates are monotonic in j (rounding and truncation keep order), so
        // each bound holds on a prefix or a suffix of the row and the pixels that land inside the frame are
        // one run: only the run's ends are searched for, and within it no pixel needs a bounds check.
        int first = 0, last = w;  // the run is [first, last)
        const auto narrow = [&](auto holds) {
            const bool atStart = holds(0), atEnd = holds(w - 1);
            if (atStart && atEnd) return;
            if (!atStart && !atEnd) {
                last = first;
                return;
            }
            int lo = 0, hi = w - 1;  // holds(lo) == atStart, holds(hi) == atEnd
            while (hi - lo > 1) {
                const int mid = lo + (hi - lo) / 2;
                (holds(mid) == atStart ? lo : hi) = mid;
            }
            if (atStart)
                last = std::min(last, hi);
            else
                first = std::max(first, hi);
        };
        narrow([&](int j) { return sourceX(j) >= 0; });
        narrow([&](int j) { return sourceX(j) < w; });
        narrow([&](int j) { return sourceY(j) >= 0; });
        narrow([&](int j) { return sourceY(j) < h; });
        Color32* row = &out[static_cast<std::size_t>(i) * w];  // kEmpty outside the run already
        for (int j = first; j < last; ++j) row[j] = source[sourceY(j) * w + sourceX(j)];
    }
    return FromPixels(w, h, std::move(out));
}

std::shared_ptr<Texture2D> Mirror(const Texture2D& frame, bool mirror) {
    const int w = frame.width(), h = frame.height();
    // The copy is explicit because FromPixels consumes its array; the caller gets a new texture
    // even when nothing is flipped.
    if (!mirror) return FromPixels(w, h, std::vector<Color32>(frame.GetPixels32()));
    const auto& in = frame.GetPixels32();
    std::vector<Color32> out;
    out.reserve(in.size());
    // Here row is the offset of a row's first pixel, not the row's number. Each row is appended
    // from its last pixel to its first: with w = 3, pixels 0 1 2 3 4 5 become 2 1 0 5 4 3.
    for (std::size_t row = 0; row < in.size(); row += w)
        out.insert(out.end(), std::make_reverse_iterator(in.begin() + row + w),
                   std::make_reverse_iterator(in.begin() + row));
    return FromPixels(w, h, std::move(out));
}

std::shared_ptr<Texture2D> CutOut(const Texture2D& frame, const Texture2D& mask, int x0, int y0) {
    const int w = mask.width(), h = mask.height(), fw = frame.width(), fh = frame.height();
    const auto& maskPixels = mask.GetPixels32();
    const auto& framePixels = frame.GetPixels32();
    std::vector<Color32> out(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const int fy = y0 + y;
        const Color32* maskRow = &maskPixels[static_cast<std::size_t>(y) * w];
        Color32* outRow = &out[static_cast<std::size_t>(y) * w];
        // Where the mask reaches past the frame there is no picture: the same as a pixel that a rotation
        // left uncovered. The columns over the frame are one run, [over, past).
        int over = 0, past = 0;
        if (fy >= 0 && fy < fh) {
            over = std::clamp(-x0, 0, w);
            past = std::clamp(fw - x0, over, w);
        }
        for (int x = 0; x < over; ++x) outRow[x] = InFace(maskRow[x]) ? kEmpty : kOutside;
        if (over < past) {
            const Color32* frameRow = &framePixels[static_cast<std::size_t>(fy) * fw];
            for (int x = over; x < past; ++x) outRow[x] = InFace(maskRow[x]) ? frameRow[x0 + x] : kOutside;
        }
        for (int x = past; x < w; ++x) outRow[x] = InFace(maskRow[x]) ? kEmpty : kOutside;
    }
    return FromPixels(w, h, std::move(out));
}

std::optional<engine::RectInt> OpaqueArea(const Texture2D& picture) {
    const int w = picture.width(), h = picture.height();
    const auto& pixels = picture.GetPixels32();
    int xMin = w, xMax = -1, yMin = h, yMax = -1;
    // Per row only the first and the last pixel with alpha count, and between the columns already found
    // only whether there is any.
    for (int y = 0; y < h; ++y) {
        const Color32* row = &pixels[static_cast<std::size_t>(y) * w];
        int first = 0;
        while (first < w && row[first].a == 0) ++first;
        if (first == w) continue;
        int last = w - 1;
        while (row[last].a == 0) --last;
        xMin = std::min(xMin, first);
        xMax = std::max(xMax, last);
        yMin = std::min(yMin, y);
        yMax = y;
    }
    if (xMax < 0) return std::nullopt;
    return engine::RectInt{xMin, yMin, xMax - xMin + 1, yMax - yMin + 1};
}

std::shared_ptr<Texture2D> Crop(const Texture2D& picture, engine::RectInt area) {
    const int w = picture.width();
    const auto& pixels = picture.GetPixels32();
    std::vector<Color32> out;
    out.reserve(static_cast<std::size_t>(area.width) * area.height);
    for (int y = area.y; y < area.y + area.height; ++y) {
        // Rows lie end to end, so an area reaching past the right edge would pick up the start of
        // the next row: in a picture 10 wide, x = 8 with width 3 ends on the next row's first
        // pixel.
        const auto first = pixels.begin() + static_cast<std::ptrdiff_t>(y) * w + area.x;
        out.insert(out.end(), first, first + area.width);
    }
    return FromPixels(area.width, area.height, std::move(out));
}

bool HasFacePixels(const Texture2D& mask) {
    const auto& pixels = mask.GetPixels32();
    return std::any_of(pixels.begin(), pixels.end(), InFace);
}

Color ColorLerpUnclamped(Color color1, Color color2, float value) {
    return {color1.r + (color2.r - color1.r) * value, color1.g + (color2.g - color1.g) * value,
            color1.b + (color2.b - color1.b) * value, color1.a + (color2.a - color1.a) * value};
}

namespace {
using Float4 = float __attribute__((vector_size(16)));
using Int4 = std::int32_t __attribute__((vector_size(16)));

// The four channels of a pixel as floats, each level div 255 as a colour conversion gives it.
Float4 Levels(Color32 pixel) {
#if defined(__SSE2__)
    std::uint32_t bits = 0;
    std::memcpy(&bits, &pixel, sizeof bits);
    const __m128i zero = _mm_setzero_si128();
    const __m128i bytes = _mm_cvtsi32_si128(static_cast<int>(bits));
    const __m128i levels = _mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero);
    return reinterpret_cast<Float4>(_mm_cvtepi32_ps(levels)) / 255.0f;
#else
    const Int4 levels = {pixel.r, pixel.g, pixel.b, pixel.a};
    return __builtin_convertvector(levels, Float4) / 255.0f;
#endif
}

// Four levels of 0 to 255 as a pixel.
Color32 Pixel(Int4 levels) {
#if defined(__SSE2__)
    const __m128i words =
        _mm_packs_epi32(reinterpret_cast<__m128i>(levels), reinterpret_cast<__m128i>(levels));
    const auto bits = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
    Color32 pixel;
    std::memcpy(static_cast<void*>(&pixel), &bits, sizeof pixel);
    return pixel;
#else
    return {static_cast<std::uint8_t>(levels[0]), static_cast<std::uint8_t>(levels[1]),
            static_cast<std::uint8_t>(levels[2]), static_cast<std::uint8_t>(levels[3])};
#endif
}

// Stored as 8-bit pixels at once, as SetPixels would store the float colours.
std::vector<Color32> Resampled(const Texture2D& source, int width, int height) {
    const int w = source.width(), h = source.height();
    const std::vector<Color32>& pixels = source.GetPixels32();
    const float ratioX = 1.0f / (static_cast<float>(width) / static_cast<float>(w - 1));
    const float ratioY = 1.0f / (static_cast<float>(height) / static_cast<float>(h - 1));
    // Sample columns are the same on every row.
    std::vector<int> x0s(width), x1s(width);
    std::vector<float> xLerps(width);
    for (int x = 0; x < width; ++x) {
        const float xx = ratioX * static_cast<float>(x);
        x0s[x] = static_cast<int>(std::floor(xx));
        xLerps[x] = xx - static_cast<float>(x0s[x]);
        x1s[x] = std::min(x0s[x] + 1, w - 1);  // a source one pixel wide has no right neighbour
    }
    // Each output row lerps two source rows across, then between them; consecutive output rows mostly share
    // their source rows, so a row lerped across is kept for the next (the same sums, in the same order, as
    // ColorLerpUnclamped's per pixel).
    std::vector<float> rowA(static_cast<std::size_t>(width) * 4), rowB(rowA.size());
    float* lowRow = rowA.data();
    float* highRow = rowB.data();
    int lowAt = -1, highAt = -1;
    // A source row as floats, each channel level div 255 as a colour conversion gives it, made once per row
    // rather than once per sample.
    std::vector<float> levels(static_cast<std::size_t>(w) * 4);
    // The four channels of a pixel go through the same steps side by side (each lane as exact as one
    // float alone).
    auto across = [&](int sy, float* out) {
        const Color32* row = &pixels[static_cast<std::size_t>(sy) * w];
        for (int x = 0; x < w; ++x) {
            const Float4 level = Levels(row[x]);
            std::memcpy(&levels[4 * static_cast<std::size_t>(x)], &level, sizeof level);
        }
        const float* in = levels.data();
        for (int x = 0; x < width; ++x) {
            Float4 a, b;
            std::memcpy(&a, in + 4 * x0s[x], sizeof a);
            std::memcpy(&b, in + 4 * x1s[x], sizeof b);
            const Float4 o = a + (b - a) * xLerps[x];
            std::memcpy(out + 4 * x, &o, sizeof o);
        }
    };
    std::vector<Color32> result(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const float yy = ratioY * static_cast<float>(y);
        const int y0 = static_cast<int>(std::floor(yy));
        const int y1 = std::min(y0 + 1, h - 1);
        const float yLerp = yy - static_cast<float>(y0);
        if (y0 != lowAt) {
            if (y0 == highAt) {
                std::swap(lowRow, highRow);
                std::swap(lowAt, highAt);
            } else {
                across(y0, lowRow);
                lowAt = y0;
            }
        }
        if (y1 != highAt) {
            if (y1 == lowAt) {
                std::copy_n(lowRow, 4 * width, highRow);
            } else {
                across(y1, highRow);
            }
            highAt = y1;
        }
        Color32* out = &result[static_cast<std::size_t>(y) * width];
        const Float4 zero = {0, 0, 0, 0}, one = {1, 1, 1, 1};
        for (int x = 0; x < width; ++x) {
            Float4 b, t;
            std::memcpy(&b, lowRow + 4 * x, sizeof b);
            std::memcpy(&t, highRow + 4 * x, sizeof t);
            Float4 v = b + (t - b) * yLerp;
            // Clamped to [0, 1] and rounded to the nearest 8-bit step, as Color::ToColor32 does.
            v = v < zero ? zero : v;
            v = one < v ? one : v;
            out[x] = Pixel(__builtin_convertvector(v * 255.0f + 0.5f, Int4));
        }
    }
    return result;
}
}  // namespace

Texture2D& Resize(Texture2D& source, int width, int height) {
    width = std::clamp(width, 1, Texture2D::kMaxSize);
    height = std::clamp(height, 1, Texture2D::kMaxSize);
    auto result = Resampled(source, width, height);
    source.Resize(width, height);
    source.SetPixels32(std::move(result));
    source.Apply();
    return source;
}

std::shared_ptr<Texture2D> Resized(const Texture2D& source, int width, int height) {
    width = std::clamp(width, 1, Texture2D::kMaxSize);
    height = std::clamp(height, 1, Texture2D::kMaxSize);
    return FromPixels(width, height, Resampled(source, width, height));
}

}  // namespace game::photo_pixels
