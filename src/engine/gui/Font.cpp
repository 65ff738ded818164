/*
 * Turns font files into white glyph pictures with alpha, packed on demand into one texture atlas
 * per font. A load keeps the file's bytes in memory, and faces are opened from them per pixel
 * size. GetGlyph rasterises on a miss, Place finds room on the current shelf, and a full atlas is
 * swapped for a new one, which drops the glyph records. Pixel changes collect until Flush applies
 * them, so Flush has to follow the glyph requests and precede the drawing.
 */
#include "engine/gui/Font.h"
#include "engine/prefs/FileIO.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <iterator>

#include "engine/gfx/Texture2D.h"
#include "engine/log/Log.h"
#include "engine/scene/Resources.h"

namespace engine {

namespace {
constexpr int kFirstAtlas = 512;
constexpr int kLargestAtlas = 4096;
constexpr int kPadding = 1;
// When the program names no font, or its file is missing.
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::map<std::string, std::shared_ptr<Font>>& Cache() {
    static std::map<std::string, std::shared_ptr<Font>> cache;
    return cache;
}

bool EnsureTtf() {
    if (TTF_WasInit() || TTF_Init() == 0) return true;
    Log::Error("Text rendering is unavailable: {}", TTF_GetError());
    return false;
}
}  // namespace

// Faces read from bytes_, so they are closed here in the body, before the members are destroyed.
Font::~Font() {
    for (auto& [size, face] : faces_) TTF_CloseFont(face);
}

std::shared_ptr<Font> Font::Load(const std::filesystem::path& file) {
    if (!EnsureTtf()) return nullptr;
    const std::optional<std::string> read = ReadFile(file);  // refuses FIFOs and devices without blocking
    if (!read) {
        Log::Error("Font '{}' could not be read", file.string());
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font());
    font->bytes_.assign(read->begin(), read->end());
    font->name_ = file.stem().string();
    // Opening one face proves that the bytes parse as a font; it needs bytes_ filled first and
    // stays in faces_ for later use.
    if (!font->Face(16)) {
        Log::Error("Font '{}' is not a font the game can read: {}", file.string(), TTF_GetError());
        return nullptr;
    }
    font->NewAtlas(kFirstAtlas);
    return font;
}

std::shared_ptr<Font> Font::LoadResource(std::string_view path) {
    auto& cache = Cache();
    const std::string key(path);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    const auto file = Resources::FindFile(path, {".ttf", ".otf"});
    std::shared_ptr<Font> font = file.empty() ? nullptr : Load(file);
    if (font) cache[key] = font;
    return font;
}

std::shared_ptr<Font> Font::Default() {
    auto& cache = Cache();
    if (auto it = cache.find("<default>"); it != cache.end()) return it->second;
    std::shared_ptr<Font> font;
    const std::string& packedFont = DefaultPath();
    if (!packedFont.empty())
        if (const auto packed = Resources::FindFile(packedFont, {".ttf", ".otf"}); !packed.empty())
            font = Load(packed);
    std::error_code ec;
    if (!font && std::filesystem::exists(kSystemFont, ec)) font = Load(kSystemFont);
    if (!font)
        Log::Error("No font found (Resources/{}.ttf or {}): texts stay empty", packedFont, kSystemFont);
    cache["<default>"] = font;  // a miss is remembered too: one error line, not one per frame
    return font;
}

std::string& Font::DefaultPath() {
    static std::string path;
    return path;
}

void Font::SetDefault(std::string assetPath) {
    if (assetPath == DefaultPath()) return;
    DefaultPath() = std::move(assetPath);
    // Only the default's entry goes, so the next Default() searches again; whoever holds the old
    // font keeps it alive through its shared_ptr.
    Cache().erase("<default>");
}

void Font::ClearCache() {
    Cache().clear();
}

_TTF_Font* Font::Face(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    if (auto it = faces_.find(pixelSize); it != faces_.end()) return it->second;
    // SDL_RWFromConstMem does not copy, so bytes_ must not change while a face is open; the 1 has
    // SDL_ttf close the stream along with the face.
    TTF_Font* face =
        TTF_OpenFontRW(SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size())), 1, pixelSize);
    if (face) faces_[pixelSize] = face;
    return face;
}

Font::Metrics Font::GetMetrics(int pixelSize) {
    TTF_Font* face = Face(pixelSize);
    if (!face) return {};
    return {static_cast<float>(TTF_FontAscent(face)), static_cast<float>(TTF_FontDescent(face)),
            static_cast<float>(TTF_FontLineSkip(face))};
}

float Font::Kerning(char32_t left, char32_t right, int pixelSize) {
    TTF_Font* face = Face(pixelSize);
    return face ? static_cast<float>(TTF_GetFontKerningSizeGlyphs32(face, left, right)) : 0.0f;
}

// The reference is dead once a later miss outgrows the atlas and clears glyphs_, so copy what must
// be kept. Failed and blank glyphs are stored as well, not rasterised at every call.
const Font::Glyph& Font::GetGlyph(char32_t codepoint, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    // Size in the high half, code point in the low: 'A' (65) at 16 pixels gives 0x1000000041.
    const std::uint64_t key = (static_cast<std::uint64_t>(pixelSize) << 32) | codepoint;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    Glyph glyph = Rasterise(codepoint, pixelSize);
    return glyphs_.emplace(key, glyph).first->second;
}

Font::Glyph Font::Rasterise(char32_t codepoint, int pixelSize) {
    Glyph glyph;
    TTF_Font* face = Face(pixelSize);
    if (!face) return glyph;
    // The substitute is still stored under the code point that was asked for.
    if (!TTF_GlyphIsProvided32(face, codepoint)) codepoint = U'?';
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(face, codepoint, &minX, &maxX, &minY, &maxY, &advance) != 0) return glyph;
    // Set before drawing, so a glyph without ink, such as a space, or one that fails to render
    // still moves the pen.
    glyph.advance = static_cast<float>(advance);
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(face, codepoint, SDL_Color{255, 255, 255, 255});
    if (!rendered) return glyph;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return glyph;
    // The surface spans the font's height from the ascent line down, starting left of the pen when the glyph
    // overhangs; keep only the inked box.
    auto alpha = [rgba](int x, int y) {
        return static_cast<const Uint8*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3];
    };
    // Starts inside out, so the first inked pixel sets all four bounds and x1 stays -1 when there
    // is none.
    int x0 = rgba->w, x1 = -1, y0 = rgba->h, y1 = -1;
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x)
            if (alpha(x, y)) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 >= 0) {
        const int w = x1 - x0 + 1, h = y1 - y0 + 1;
        int ax = 0, ay = 0;
        if (!Place(w, h, ax, ay)) {
            // Full: start a larger atlas; glyphs already handed out keep the old texture for this frame.
            NewAtlas(std::min(atlas_->width() * 2, kLargestAtlas));
            // Old records hold uv values for the replaced atlas; they must go so that GetGlyph
            // rasterises them into the new one.
            glyphs_.clear();
            Place(w, h, ax, ay);
        }
        std::vector<Color> block(static_cast<std::size_t>(w * h));
        for (int row = 0; row < h; ++row)  // atlas rows run from the bottom
            for (int x = 0; x < w; ++x)
                block[static_cast<std::size_t>(row * w + x)] =
                    Color(1, 1, 1, static_cast<float>(alpha(x0 + x, y1 - row)) / 255.0f);
        atlas_->SetPixels(ax, ay, w, h, block);
        if (!atlasDirty_) dirtyFrom_ = dirtyTo_ = ay;
        dirtyFrom_ = std::min(dirtyFrom_, ay);
        dirtyTo_ = std::max(dirtyTo_, ay + h);
        atlasDirty_ = true;
        const float aw = static_cast<float>(atlas_->width()), ah = static_cast<float>(atlas_->height());
        glyph.uv = {static_cast<float>(ax) / aw, static_cast<float>(ay) / ah, static_cast<float>(w) / aw,
                    static_cast<float>(h) / ah};
        glyph.size = {static_cast<float>(w), static_cast<float>(h)};
        // Offset from the pen to the box's lower left corner. The surface starts at the pen, or at
        // minX when that is negative; with an ascent of 15, a lowest inked row of 14 gives 0, on
        // the baseline, and 17 gives -3.
        glyph.offset = {static_cast<float>(std::min(0, minX) + x0),
                        static_cast<float>(TTF_FontAscent(face) - y1 - 1)};
    }
    SDL_FreeSurface(rgba);
    return glyph;
}

bool Font::Place(int width, int height, int& x, int& y) {
    const int size = atlas_->width();
    // A box wider than the atlas would overrun even an empty shelf, since the width is not checked
    // again after the wrap.
    if (width + kPadding > size || height + kPadding > size) return false;
    if (shelfX_ + width + kPadding > size) {
        // With size 512 and shelfX_ 500, a width of 20 needs 521 and wraps. shelfY_ moves up by
        // the old height before that height is cleared.
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + height + kPadding > size) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += width + kPadding;
    shelfHeight_ = std::max(shelfHeight_, height + kPadding);
    return true;
}

void Font::NewAtlas(int size) {
    atlas_ = Texture2D::Create(size, size);
    atlas_->name = name_ + " glyphs";
    // White under zero alpha, so filtering at glyph edges does not darken them.
    std::vector<Color32> clear(static_cast<std::size_t>(size * size), Color32{255, 255, 255, 0});
    atlas_->SetPixels32(clear);
    atlasDirty_ = true;
    atlasNew_ = true;
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    ++generation_;
}

void Font::Flush() {
    if (!atlasDirty_) return;
    // A new atlas is applied whole: its clear pixels lie outside the dirty rows too, and that
    // range may still date from the atlas before.
    if (atlasNew_)
        atlas_->Apply();
    else
        atlas_->ApplyRows(dirtyFrom_, dirtyTo_);
    atlasDirty_ = false;
    atlasNew_ = false;
}

}  // namespace engine
