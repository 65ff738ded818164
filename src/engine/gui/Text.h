#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/gui/Graphic.h"

namespace engine {

class Font;

/// Where a block of text sits in its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// UTF-8 text in a TrueType font, laid out in the rectangle: lines break at '\n' and, when wrapping, between
/// words (a word longer than the line breaks between letters). Glyphs are rasterised at the size they appear
/// on screen, so text stays sharp on any canvas scale.
class Text : public Graphic {
  public:
    enum class HorizontalOverflow { Wrap, Overflow };
    /// Truncate drops the lines that do not fit the height; Overflow draws them past it.
    enum class VerticalOverflow { Truncate, Overflow };

    /// A glyph placed in the element's own space (for tests and the layout of others).
    struct PlacedGlyph {
        char32_t codepoint;
        Rect rect;  // local units
        Rect uv;
    };

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    /// Null: the game's default font.
    const std::shared_ptr<Font>& font() const { return font_; }
    void SetFont(std::shared_ptr<Font> font);
    /// In canvas units; at least 1.
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor anchor);
    HorizontalOverflow horizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalOverflow o);
    VerticalOverflow verticalOverflow() const { return verticalOverflow_; }
    void SetVerticalOverflow(VerticalOverflow o);
    /// With best fit on, a text too large for its rectangle (a line wider than it, a word that would break
    /// between letters, or lines taller than it) is drawn at the largest size down to `minSize` that fits.
    void SetBestFit(bool on, int minSize = 10) {
        bestFit_ = on;
        minFontSize_ = std::max(minSize, 1);
        dirty_ = true;
    }
    bool bestFit() const { return bestFit_; }
    /// The size the last layout drew at: fontSize(), or less under best fit.
    int laidFontSize() const { return laidSize_; }
    /// Multiplies the font's line height.
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing);

    /// A copy of the text drawn behind it in `color`, `offset` canvas units away; alpha 0 draws none.
    void SetShadow(Color color, Vec2 offset) {
        shadowColor_ = color;
        shadowOffset_ = offset;
    }
    Color shadowColor() const { return shadowColor_; }
    /// A rim of `width` canvas units around every letter in `color`, drawn over the shadow; alpha 0: none.
    void SetOutline(Color color, float width) {
        outlineColor_ = color;
        outlineWidth_ = width;
    }

    /// Width of the longest line and height of all lines, unwrapped, in canvas units.
    float preferredWidth();
    float preferredHeight();
    /// The glyphs as laid out for the current rectangle and canvas scale.
    const std::vector<PlacedGlyph>& Glyphs(float canvasScale);

    void Populate(UiBatch& batch, float canvasScale, const std::optional<Rect>& clip) override;

  private:
    struct Line {
        std::size_t begin, end;  // glyph range
        float width;
    };
    Font* UsedFont();
    void Layout(float canvasScale, bool retried = false);
    // Lays the glyphs out at `size`; false when they do not fit the rectangle.
    bool LayoutAt(int size, float canvasScale);
    static int PixelSize(int size, float canvasScale);

    std::string text_;
    std::shared_ptr<Font> font_;
    int fontSize_ = 40;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    HorizontalOverflow horizontalOverflow_ = HorizontalOverflow::Wrap;
    VerticalOverflow verticalOverflow_ = VerticalOverflow::Overflow;
    float lineSpacing_ = 1.0f;
    bool bestFit_ = false;
    int minFontSize_ = 10;
    int laidSize_ = 40;
    Color shadowColor_{0, 0, 0, 0};
    Vec2 shadowOffset_{0, 0};
    Color outlineColor_{0, 0, 0, 0};
    float outlineWidth_ = 0.0f;

    // Layout cache: rebuilt when any input changes.
    std::vector<PlacedGlyph> glyphs_;
    bool dirty_ = true;
    Rect laidRect_;
    int laidPixels_ = 0;  // of fontSize_, at the canvas scale of the layout
    std::uint32_t laidGeneration_ = 0;
    const Font* laidFont_ = nullptr;
};

/// Code points of UTF-8 text; malformed bytes read as U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace engine
