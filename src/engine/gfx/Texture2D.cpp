/*
 * Keeps a picture's pixels on the CPU and copies them into a GL texture when a draw asks for it or
 * a change is applied. SetPixel, SetPixels, SetPixels32 and ReadPixels touch only the CPU copy, so
 * Apply or ApplyRows must follow them; Resize and LoadImage mark the GPU copy stale themselves. A
 * picture from Load may hold its PNG file instead of pixels until Pixels() decodes it. GlTexture
 * creates and fills the GL object, choosing between a whole upload, a band of rows or none from
 * the stale fields and the uploaded size.
 */
#include "engine/gfx/Texture2D.h"
#include "engine/prefs/FileIO.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include "engine/gfx/Gl.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "engine/gfx/Graphics.h"
#include "engine/gfx/PngEncoder.h"
#include "engine/gfx/RenderTexture.h"
#include "engine/log/Log.h"
#include "engine/scene/Resources.h"

namespace engine {

namespace {

// Zero and negative sizes become 1, so a texture has at least one pixel and the clamping in Index
// has a valid range.
int ClampSize(int v) {
    return std::clamp(v, 1, Texture2D::kMaxSize);
}

bool ValidSize(int w, int h) {
    return w >= 1 && h >= 1 && w <= Texture2D::kMaxSize && h <= Texture2D::kMaxSize;
}

// The initialiser of a function-local static runs once, at the first decode, even if several
// threads arrive together.
void EnsureImageLib() {
    static const bool once = [] {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        return true;
    }();
    (void)once;
}

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;
};

// Gives the pixels bottom row first, or nullopt for empty bytes, an unreadable picture or a side
// above kMaxSize. It touches no texture, so callers can decode first and change their state only
// on success.
std::optional<Picture> Decode(std::span<const std::uint8_t> bytes) {
    EnsureImageLib();
    if (bytes.empty()) return std::nullopt;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes IMG_Load_RW close `rw` itself, on failure too, so it is not closed here.
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) {
        Log::Error("LoadImage: not a picture ({})", IMG_GetError());
        return std::nullopt;
    }
    // Whatever the file's format, this yields four bytes per pixel in the order R, G, B, A, which
    // is what lets whole rows be copied into Color32 below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return std::nullopt;
    std::optional<Picture> picture;
    if (ValidSize(rgba->w, rgba->h)) {
        picture = Picture{rgba->w, rgba->h, {}};
        picture->pixels.resize(static_cast<std::size_t>(rgba->w) * rgba->h);
        // Files run from the top row down; textures from the bottom row up.
        for (int y = 0; y < rgba->h; ++y) {
            // In a picture 3 rows high, y = 0 reads file row 2 and y = 2 reads file row 0. Rows
            // are copied one at a time because `pitch`, the bytes per surface row, may include
            // padding beyond width * 4.
            const auto* src =
                static_cast<const std::uint8_t*>(rgba->pixels) + (rgba->h - 1 - y) * rgba->pitch;
            std::memcpy(&picture->pixels[static_cast<std::size_t>(y) * rgba->w], src,
                        static_cast<std::size_t>(rgba->w) * 4);
        }
    } else {
        Log::Error("LoadImage: picture of {}x{} is larger than {} a side", rgba->w, rgba->h,
                   Texture2D::kMaxSize);
    }
    SDL_FreeSurface(rgba);
    return picture;
}

// Assembled byte by byte, so the result does not depend on the machine's byte order: 00 00 02 00
// gives 512.
std::uint32_t BigEndian32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// The size a PNG file declares in its header chunk, if it starts as a PNG does.
std::optional<std::pair<int, int>> PngSize(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 33 bytes are the signature (8) plus a whole header chunk: length (4), type (4), data (13)
    // and checksum (4). The size test must come first, since the later ones read at fixed offsets.
    if (bytes.size() < 33 || !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin()) ||
        BigEndian32(&bytes[8]) != 13 || std::memcmp(&bytes[12], "IHDR", 4) != 0)
        return std::nullopt;
    const std::uint32_t w = BigEndian32(&bytes[16]), h = BigEndian32(&bytes[20]);
    // The upper limit is tested while the values are unsigned; a size of 2^31 or more would turn
    // negative in the cast to int. ValidSize then refuses zero.
    if (w > static_cast<std::uint32_t>(Texture2D::kMaxSize) ||
        h > static_cast<std::uint32_t>(Texture2D::kMaxSize) ||
        !ValidSize(static_cast<int>(w), static_cast<int>(h)))
        return std::nullopt;
    return std::pair{static_cast<int>(w), static_cast<int>(h)};
}

// Built on first use. std::less<> lets Load search with a string_view without making a
// std::string.
std::map<std::string, std::shared_ptr<Texture2D>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> cache;
    return cache;
}

}  // namespace

Texture2D::Texture2D(int width, int height) {
    width_ = ClampSize(width);
    height_ = ClampSize(height);
    pixels_.assign(static_cast<std::size_t>(width_) * height_, Color32{});
}

Texture2D::~Texture2D() {
    // A texture id has meaning only within its own GL context, so it is deleted only while the
    // handle counts as live; in a later context the same number could be another texture.
    if (Graphics::Live(gl_)) glDeleteTextures(1, &gl_.id);
}

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height) {
    return std::make_shared<Texture2D>(width, height);
}

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height, std::vector<Color32>&& pixels) {
    // When the pixels fit, a 1x1 texture is made first so that no full-size buffer is filled only
    // to be replaced. Three pixels for a 2x2 texture do not fit 4, so the caller gets a
    // transparent 2x2 texture and an error in the log.
    const bool fits = ValidSize(width, height) && pixels.size() == static_cast<std::size_t>(width) * height;
    auto texture = Create(fits ? 1 : width, fits ? 1 : height);
    if (!fits) {
        Log::Error("Texture2D: {} pixels for a {}x{} texture", pixels.size(), width, height);
        return texture;
    }
    texture->width_ = width;
    texture->height_ = height;
    texture->pixels_ = std::move(pixels);
    return texture;
}

// In a 4x4 texture (2, 1) gives 1 * 4 + 2 = 6, and (9, -1) is clamped to (3, 0), giving 3.
std::size_t Texture2D::Index(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return static_cast<std::size_t>(y) * width_ + x;
}

Color Texture2D::GetPixel(int x, int y) const {
    return Pixels()[Index(x, y)];
}

void Texture2D::SetPixel(int x, int y, Color color) {
    // Dropped rather than clamped as in Index, so that drawing past an edge does not paint the
    // border pixels.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Pixels()[static_cast<std::size_t>(y) * width_ + x] = color.ToColor32();
}

std::vector<Color> Texture2D::GetPixels() const {
    const std::vector<Color32>& pixels = Pixels();
    // The range constructor converts each stored Color32 to a Color.
    return {pixels.begin(), pixels.end()};
}

std::vector<Color> Texture2D::GetPixels(int x, int y, int blockWidth, int blockHeight) const {
    if (x < 0 || y < 0 || blockWidth < 0 || blockHeight < 0 || x + blockWidth > width_ ||
        y + blockHeight > height_)
        return {};
    std::vector<Color> out;
    out.reserve(static_cast<std::size_t>(blockWidth) * blockHeight);
    for (int row = y; row < y + blockHeight; ++row) {
        const auto* start = &Pixels()[static_cast<std::size_t>(row) * width_ + x];
        out.insert(out.end(), start, start + blockWidth);
    }
    return out;
}

bool Texture2D::SetPixels(std::span<const Color> colors) {
    return SetPixels(0, 0, width_, height_, colors);
}

bool Texture2D::SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Color> colors) {
    // Everything is checked before the first write, so a refused call leaves no half-written
    // block.
    if (x < 0 || y < 0 || blockWidth < 0 || blockHeight < 0 || x + blockWidth > width_ ||
        y + blockHeight > height_ || colors.size() != static_cast<std::size_t>(blockWidth) * blockHeight) {
        Log::Error("SetPixels: {} colours for a {}x{} block at ({}, {}) of a {}x{} texture do not fit",
                   colors.size(), blockWidth, blockHeight, x, y, width_, height_);
        return false;
    }
    std::vector<Color32>& pixels = Pixels();
    // `i` runs straight through `colors` while the target index jumps by the texture's width: a
    // 3x2 block at (1, 2) of an 8 wide texture fills 17 to 19, then 25 to 27.
    std::size_t i = 0;
    for (int row = y; row < y + blockHeight; ++row)
        for (int col = x; col < x + blockWidth; ++col)
            pixels[static_cast<std::size_t>(row) * width_ + col] = colors[i++].ToColor32();
    return true;
}

bool Texture2D::SetPixels32(std::span<const Color32> colors) {
    if (colors.size() != Pixels().size()) {
        Log::Error("SetPixels32: {} colours for a {}x{} texture", colors.size(), width_, height_);
        return false;
    }
    std::copy(colors.begin(), colors.end(), Pixels().begin());
    return true;
}

bool Texture2D::SetPixels32(std::vector<Color32>&& colors) {
    // Calling Pixels() here also empties undecoded_; otherwise a later read would decode the old
    // file over the pixels moved in below. A wrong count goes to the copying overload for its
    // error message.
    if (colors.size() != Pixels().size()) return SetPixels32(std::span<const Color32>(colors));
    pixels_ = std::move(colors);
    return true;
}

bool Texture2D::Resize(int width, int height) {
    if (!ValidSize(width, height)) {
        Log::Error("Texture resize to {}x{} refused (sides must be 1 to {})", width, height, kMaxSize);
        return false;
    }
    std::vector<Color32> resized(static_cast<std::size_t>(width) * height, Color32{});
    // From 4x4 to 2x6 this keeps 2 columns and 4 rows; rows 4 and 5 stay transparent. Both are at
    // least 1, so the loop calls Pixels() at least once and any undecoded file is gone before
    // pixels_ is replaced.
    const int keepW = std::min(width, width_), keepH = std::min(height, height_);
    for (int y = 0; y < keepH; ++y)
        std::copy_n(&Pixels()[static_cast<std::size_t>(y) * width_], keepW,
                    &resized[static_cast<std::size_t>(y) * width]);
    pixels_ = std::move(resized);
    width_ = width;
    height_ = height;
    gpuStale_ = true;
    staleTo_ = -1;
    return true;
}

void Texture2D::Apply() {
    gpuStale_ = true;
    // An end below staleFrom_ means no row range: GlTexture then sends the whole picture.
    staleTo_ = -1;
    if (Graphics::hasContext()) GlTexture();
}

void Texture2D::ApplyRows(int from, int to) {
    from = std::clamp(from, 0, height_);
    // Holding `to` at or above `from` turns a reversed range such as (5, 2) into the empty range 5
    // to 5.
    to = std::clamp(to, from, height_);
    // Sending only some rows is right only if the GPU already matches everywhere else. A change
    // still waiting, a handle that is not live, an undecoded file or a different size therefore
    // leads to a full Apply.
    const bool onlyThese = !gpuStale_ && Graphics::Live(gl_) && undecoded_.empty() &&
                           uploadedWidth_ == width_ && uploadedHeight_ == height_;
    if (!onlyThese) {
        Apply();
        return;
    }
    if (from == to) return;
    gpuStale_ = true;
    staleFrom_ = from;
    staleTo_ = to;
    if (Graphics::hasContext()) GlTexture();
}

unsigned Texture2D::GlTexture() {
    if (!Graphics::hasContext()) return 0;
    // Reached on first use and again once the handle is no longer live. The new GL object has no
    // contents, so a pending row range is discarded in favour of a full upload.
    if (!Graphics::Live(gl_)) {
        glGenTextures(1, &gl_.id);
        gl_.generation = Graphics::contextGeneration();
        gpuStale_ = true;
        staleTo_ = -1;
    }
    glBindTexture(GL_TEXTURE_2D, gl_.id);
    if (gpuStale_) {
        // A packed picture that nothing has read on the CPU is decoded for the upload only: the driver keeps
        // its own copy (in memory, on a software renderer), and a second one of ours would only sit there.
        std::optional<Picture> once;
        if (!undecoded_.empty()) {
            once = Decode(undecoded_);
            // The upload reads width_ * height_ pixels, so a decoded picture of another size must
            // not be used. Pixels() then tries the file itself and falls back to transparent
            // pixels.
            if (!once || once->width != width_ || once->height != height_) once.reset();
        }
        const std::vector<Color32>& pixels = once ? once->pixels : Pixels();
        // GL's first row is the bottom one, as ours is: no flip.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // For rows 3 to 5 this sends two rows, starting at source index 3 * width_.
        // glTexSubImage2D writes into existing storage and cannot resize it, hence the size test.
        if (staleTo_ > staleFrom_ && uploadedWidth_ == width_ && uploadedHeight_ == height_) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, staleFrom_, width_, staleTo_ - staleFrom_, GL_RGBA,
                            GL_UNSIGNED_BYTE, &pixels[static_cast<std::size_t>(staleFrom_) * width_]);
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         pixels.data());
            uploadedWidth_ = width_;
            uploadedHeight_ = height_;
        }
        gpuStale_ = false;
        staleTo_ = -1;
    }
    // Set on each call, not only after an upload, so a change of filterMode or wrapMode shows at
    // the next use without Apply. Neither filter needs mipmaps, and none are uploaded.
    const GLint filter = filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = wrapMode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return gl_.id;
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> bytes) {
    std::optional<Picture> picture = Decode(bytes);
    if (!picture) return false;
    // A file still waiting here would otherwise be decoded over the new pixels by the next
    // Pixels() call.
    undecoded_.clear();
    width_ = picture->width;
    height_ = picture->height;
    pixels_ = std::move(picture->pixels);
    gpuStale_ = true;
    staleTo_ = -1;
    return true;
}

// Even a const read may come through here and fill pixels_, which is why both buffers are mutable.
// A non-empty undecoded_ is the sign that pixels_ is not yet valid.
std::vector<Color32>& Texture2D::Pixels() const {
    if (undecoded_.empty()) return pixels_;
    std::optional<Picture> picture = Decode(undecoded_);
    // Dropped whether or not decoding worked, so a broken file is not tried again on each read.
    undecoded_ = {};
    if (picture && picture->width == width_ && picture->height == height_) {
        pixels_ = std::move(picture->pixels);
    } else {
        Log::Error("Picture '{}' cannot be decoded: it stays transparent", name);
        pixels_.assign(static_cast<std::size_t>(width_) * height_, Color32{});
    }
    return pixels_;
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
    auto png = EncodePng(width_, height_, Pixels());
    if (png.empty()) Log::Error("EncodeToPNG failed for a {}x{} texture", width_, height_);
    return png;
}

bool Texture2D::ReadPixels(RectInt source, int destX, int destY) {
    RenderTexture* target = RenderTexture::active.get();
    const int srcW = target ? target->width() : RenderTexture::BackbufferWidth();
    const int srcH = target ? target->height() : RenderTexture::BackbufferHeight();
    // The source must hold at least one pixel and both rectangles must lie wholly inside their
    // pictures; nothing is cut to fit.
    if (source.width <= 0 || source.height <= 0 || source.x < 0 || source.y < 0 ||
        source.x + source.width > srcW || source.y + source.height > srcH || destX < 0 || destY < 0 ||
        destX + source.width > width_ || destY + source.height > height_) {
        Log::Error(
            "ReadPixels: ({}, {}, {}x{}) of a {}x{} target into ({}, {}) of a {}x{} texture does not fit",
            source.x, source.y, source.width, source.height, srcW, srcH, destX, destY, width_, height_);
        return false;
    }
    std::vector<Color32> block = RenderTexture::ReadTarget(target, source);
    if (block.empty()) return false;
    // With a block 4 wide going to (2, 3) of a 10 wide texture, row 1 is copied from block index 4
    // to pixel (3 + 1) * 10 + 2 = 42.
    for (int row = 0; row < source.height; ++row)
        std::copy_n(&block[static_cast<std::size_t>(row) * source.width], source.width,
                    &Pixels()[static_cast<std::size_t>(destY + row) * width_ + destX]);
    return true;
}

std::shared_ptr<Texture2D> Texture2D::LoadFile(const std::string& file) {
    return ReadPicture(file, false);
}

std::shared_ptr<Texture2D> Texture2D::ReadPicture(const std::string& file, bool keepUndecoded) {
    const std::optional<std::string> read = ReadFile(file);  // refuses FIFOs and devices without blocking
    if (!read) {
        Log::Error("Cannot read picture '{}'", file);
        return nullptr;
    }
    std::vector<std::uint8_t> bytes(read->begin(), read->end());
    auto texture = Create(1, 1);
    // Only a PNG with an acceptable header can wait, because its size is known without decoding.
    // Anything else, a JPEG for instance, is decoded at once below.
    if (keepUndecoded) {
        if (const auto size = PngSize(bytes)) {
            texture->width_ = size->first;
            texture->height_ = size->second;
            // Removes the placeholder pixel from Create(1, 1); the size fields already describe
            // the real picture while pixels_ stays empty until Pixels() runs.
            texture->pixels_.clear();
            texture->undecoded_ = std::move(bytes);
            return texture;
        }
    }
    if (!texture->LoadImage(bytes)) {
        Log::Error("Cannot decode picture '{}'", file);
        return nullptr;
    }
    return texture;
}

std::shared_ptr<Texture2D> Texture2D::Load(std::string_view path) {
    auto& cache = Cache();
    // Keyed by the path as given. Only successes are stored, so a missing picture is searched for
    // again on the next call.
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    auto file = Resources::FindFile(path, {".png", ".PNG", ".jpg", ".jpeg"});
    if (file.empty()) return nullptr;
    // The pixels wait until something reads them on the CPU; drawing decodes them for the upload alone.
    auto texture = ReadPicture(file.string(), true);
    if (!texture) return nullptr;
    texture->name = file.stem().string();
    cache[std::string(path)] = texture;
    return texture;
}

void Texture2D::ClearCache() {
    // Textures owned by the cache alone are destroyed here, and their destructors delete the GL
    // objects that are still live.
    Cache().clear();
}

}  // namespace engine
