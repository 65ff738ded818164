#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/gfx/Color.h"
#include "engine/object/Math.h"

struct _TTF_Font;

namespace engine {

class Texture2D;

/// A TrueType font. Glyphs are rasterised on demand at the pixel sizes asked for into one shared atlas
/// texture (white with coverage in alpha); when the atlas is full it is started afresh, larger, and
/// `atlasGeneration` changes so texts lay themselves out again.
class Font {
  public:
    /// One rasterised glyph, in pixels of its size; y grows upwards from the baseline.
    struct Glyph {
        Vec2 offset{0.0f};  // from the pen on the baseline to the lower left of the bitmap
        Vec2 size{0.0f};    // of the bitmap; zero for blanks
        float advance = 0.0f;
        Rect uv;  // in the atlas
    };
    struct Metrics {
        float ascent = 0.0f;   // above the baseline
        float descent = 0.0f;  // below it, negative
        float lineHeight = 0.0f;
    };

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// A .ttf/.otf file; null (and an error line) when it cannot be read as a font.
    static std::shared_ptr<Font> Load(const std::filesystem::path& file);
    /// "Resources/<path>.ttf" (or .otf) of the assets; cached, null when absent.
    static std::shared_ptr<Font> LoadResource(std::string_view path);
    /// The default font: "Resources/<SetDefault's path>" of the assets, else the system's DejaVu Sans. Null
    /// when neither exists (texts then draw nothing, with one error line).
    static std::shared_ptr<Font> Default();
    /// The asset path (without extension) of the font that Default() prefers; empty: the system's.
    static void SetDefault(std::string assetPath);
    /// Forgets cached fonts (those in use live on).
    static void ClearCache();

    const std::string& name() const { return name_; }
    /// Pixel sizes are clamped to 1..512.
    Metrics GetMetrics(int pixelSize);
    const Glyph& GetGlyph(char32_t codepoint, int pixelSize);
    float Kerning(char32_t left, char32_t right, int pixelSize);
    const std::shared_ptr<Texture2D>& atlas() const { return atlas_; }
    std::uint32_t atlasGeneration() const { return generation_; }
    /// Sends new glyphs to the GPU (once per frame, after the texts were built).
    void Flush();

  private:
    Font() = default;
    static std::string& DefaultPath();
    _TTF_Font* Face(int pixelSize);
    Glyph Rasterise(char32_t codepoint, int pixelSize);
    bool Place(int width, int height, int& x, int& y);
    void NewAtlas(int size);

    std::string name_;
    std::vector<std::uint8_t> bytes_;  // the faces read from these
    std::map<int, _TTF_Font*> faces_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::shared_ptr<Texture2D> atlas_;
    std::uint32_t generation_ = 0;
    bool atlasDirty_ = false;
    // The atlas's rows that took glyphs since the last Flush; a new atlas is sent whole.
    int dirtyFrom_ = 0, dirtyTo_ = 0;
    bool atlasNew_ = true;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

}  // namespace engine
