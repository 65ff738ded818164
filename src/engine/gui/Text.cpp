/*
 * Turns a UTF-8 string into positioned glyph rectangles and emits them as textured quads, with
 * optional shadow and outline copies. Setters only mark the layout stale; Populate asks Glyphs,
 * which lays out again when an input it remembers has changed. Layout chooses a font size and
 * calls LayoutAt, which decodes, breaks, measures and places the lines in raster pixels and stores
 * them in local units. The font's atlas can be replaced while glyphs are fetched, so its
 * generation is tracked with the layout, and quads may take the atlas only after Glyphs has
 * returned.
 */
#include "engine/gui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/Texture2D.h"
#include "engine/gui/Font.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/UiGeometry.h"

namespace engine {

// Reads the length from the lead byte, then folds in six bits per continuation byte: E2 82 AC
// starts as 2, becomes 0x82, then 0x20AC. A malformed or cut-off sequence yields U+FFFD and skips
// just one byte, so decoding picks up again at the next one.
std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const auto b = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        char32_t cp = b;
        if (b >= 0x80) {
            if ((b >> 5) == 0x6)
                extra = 1, cp = b & 0x1F;
            else if ((b >> 4) == 0xE)
                extra = 2, cp = b & 0x0F;
            else if ((b >> 3) == 0x1E)
                extra = 3, cp = b & 0x07;
            else
                extra = n;  // a stray continuation byte
        }
        // With `extra` set to n this is false for every i, so a byte that cannot start a sequence
        // takes the replacement path below.
        bool ok = i + extra < n;
        for (std::size_t k = 1; ok && k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            ok = (c >> 6) == 0x2;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

void Text::SetText(std::string text) {
    // Setting the same string again keeps the current layout, so callers may do it every frame.
    if (text == text_) return;
    text_ = std::move(text);
    dirty_ = true;
}

void Text::SetFont(std::shared_ptr<Font> font) {
    font_ = std::move(font);
    dirty_ = true;
}

void Text::SetFontSize(int size) {
    // Keeps the size positive, because LayoutAt divides by a unit derived from it.
    fontSize_ = std::max(size, 1);
    dirty_ = true;
}

void Text::SetAlignment(TextAnchor anchor) {
    alignment_ = anchor;
    dirty_ = true;
}

void Text::SetHorizontalOverflow(HorizontalOverflow o) {
    horizontalOverflow_ = o;
    dirty_ = true;
}

void Text::SetVerticalOverflow(VerticalOverflow o) {
    verticalOverflow_ = o;
    dirty_ = true;
}

void Text::SetLineSpacing(float spacing) {
    lineSpacing_ = spacing;
    dirty_ = true;
}

Font* Text::UsedFont() {
    return font_ ? font_.get() : Font::Default().get();
}

int Text::PixelSize(int size, float canvasScale) {
    return std::clamp(static_cast<int>(std::lround(static_cast<float>(size) * canvasScale)), 1, 512);
}

namespace {
struct Measure {
    Font& font;
    int px;
    // Sums advances plus kerning between neighbours inside the range only, so nothing is added for
    // a pair split across lines. LayoutAt moves its pen the same way; the two must agree or
    // centred and right-aligned lines shift.
    float Width(const std::u32string& s, std::size_t begin, std::size_t end) const {
        float w = 0.0f;
        for (std::size_t i = begin; i < end; ++i) {
            w += font.GetGlyph(s[i], px).advance;
            if (i + 1 < end) w += font.Kerning(s[i], s[i + 1], px);
        }
        return w;
    }
};

// Lines of one paragraph as [begin, end) ranges of `s`, broken greedily between words within `maxWidth`.
void BreakParagraph(const Measure& m, const std::u32string& s, std::size_t begin, std::size_t end,
                    float maxWidth, std::vector<std::pair<std::size_t, std::size_t>>& lines,
                    bool& brokeWord) {
    std::size_t lineBegin = begin;
    while (lineBegin < end) {
        if (m.Width(s, lineBegin, end) <= maxWidth) {
            lines.emplace_back(lineBegin, end);
            return;
        }
        // The last space after which the line still fits.
        std::size_t cut = lineBegin;
        // A space at lineBegin itself does not count, since cut == lineBegin means that no break
        // was found.
        for (std::size_t i = lineBegin; i < end; ++i)
            if (s[i] == U' ' && i > lineBegin && m.Width(s, lineBegin, i) <= maxWidth) cut = i;
        std::size_t next = cut;
        if (cut == lineBegin) {
            // One word wider than the line: break between letters, at least one per line.
            brokeWord = true;
            // Taking one letter even if it is too wide guarantees progress; otherwise a very
            // narrow rectangle would loop forever.
            cut = lineBegin + 1;
            while (cut < end && m.Width(s, lineBegin, cut + 1) <= maxWidth) ++cut;
            next = cut;
        }
        // The spaces at the break belong to neither line. If "aa bb cc" has room for "aa bb", the
        // first line is [0, 5) and the next starts at 6.
        lines.emplace_back(lineBegin, cut);
        while (next < end && s[next] == U' ') ++next;
        lineBegin = next;
    }
}
}  // namespace

void Text::Layout(float canvasScale, bool retried) {
    glyphs_.clear();
    Font* font = UsedFont();
    const RectTransform* rt = rectTransform();
    // These laid values are what Glyphs compares against. They and `dirty_` are set before the
    // early return, so they also describe an empty layout.
    laidRect_ = rt ? rt->rect() : Rect{};
    laidPixels_ = PixelSize(fontSize_, canvasScale);
    laidFont_ = font;
    laidSize_ = fontSize_;
    dirty_ = false;
    if (!font || text_.empty()) return;
    // Taken before any glyph is fetched, so that a new atlas started during the layout shows up as
    // a difference afterwards.
    laidGeneration_ = font->atlasGeneration();
    // Each try a tenth smaller: a few layouts at most for the texts that need it.
    for (int size = fontSize_;;) {
        laidSize_ = size;
        if (LayoutAt(size, canvasScale) || !bestFit_ || size <= minFontSize_) break;
        // From 24 the tries run 21, 18, 16 and so on, never below the minimum, whose result is
        // kept even if it does not fit.
        size = std::max(minFontSize_, std::min(size - 1, static_cast<int>(static_cast<float>(size) * 0.9f)));
    }
    // The atlas filled up on the way: earlier glyphs point into the old one, so lay out once more.
    if (font->atlasGeneration() != laidGeneration_ && !retried) Layout(canvasScale, true);
}

// Lays the text out at one size and returns whether it fits. The glyphs are placed either way, so
// the last try is the one that gets drawn.
bool Text::LayoutAt(int size, float canvasScale) {
    glyphs_.clear();
    Font* font = UsedFont();
    const int px = PixelSize(size, canvasScale);
    // At size 20 and scale 1.5 the raster size is 30 and a unit is 2/3. Rectangle edges are
    // divided by it on the way in, glyph rectangles multiplied by it on the way out.
    const float unit = static_cast<float>(size) / static_cast<float>(px);  // local units per raster pixel
    const Measure m{*font, px};
    std::u32string s = DecodeUtf8(text_);
    std::replace(s.begin(), s.end(), U'\t', U' ');
    std::erase(s, U'\r');

    const bool wrap = horizontalOverflow_ == HorizontalOverflow::Wrap;
    const float maxWidth = wrap ? laidRect_.width / unit : INFINITY;
    std::vector<std::pair<std::size_t, std::size_t>> lines;
    bool brokeWord = false;
    for (std::size_t begin = 0;;) {
        const std::size_t nl = s.find(U'\n', begin);
        const std::size_t end = nl == std::u32string::npos ? s.size() : nl;
        // An empty paragraph still gets a line, so blank lines and a trailing newline take up
        // height.
        if (begin == end)
            lines.emplace_back(begin, end);
        else
            BreakParagraph(m, s, begin, end, maxWidth, lines, brokeWord);
        if (nl == std::u32string::npos) break;
        begin = nl + 1;
    }

    const Font::Metrics metrics = font->GetMetrics(px);
    const float lineHeight = metrics.lineHeight * lineSpacing_;
    const float glyphHeight = metrics.ascent - metrics.descent;
    const float available = laidRect_.height / unit;
    // The last line needs only its glyph height, not a full line step: three lines with step 20,
    // ascent 15 and descent -4 need 2 * 20 + 19 = 59.
    const float allLines =
        lines.empty() ? 0.0f : (static_cast<float>(lines.size()) - 1) * lineHeight + glyphHeight;
    // One line that overflows its rectangle sideways only has to fit its width.
    bool fits = !brokeWord && ((!wrap && lines.size() == 1) || allLines <= available + 1e-3f);
    std::size_t count = lines.size();
    // Drops whole lines from the bottom, possibly all of them. `fits` was judged on the full set,
    // so truncating does not stop best fit from trying a smaller size.
    if (verticalOverflow_ == VerticalOverflow::Truncate) {
        while (count > 0 && (static_cast<float>(count) - 1) * lineHeight + glyphHeight > available + 1e-3f)
            --count;
    }
    const float blockHeight = count ? (static_cast<float>(count) - 1) * lineHeight + glyphHeight : 0.0f;

    // Relies on TextAnchor's values running left, centre, right within each row, from the top row
    // down: 5 is column 2, row 1, the middle right.
    const int column = static_cast<int>(alignment_) % 3;
    const int row = static_cast<int>(alignment_) / 3;
    const float top = laidRect_.yMax() / unit;
    const float bottom = laidRect_.y / unit;
    // y grows upwards, so this is the block's upper edge. Centred between 0 and 100, a block 40
    // high starts at 70 and ends at 30.
    const float blockTop = row == 0   ? top
                           : row == 1 ? (top + bottom + blockHeight) * 0.5f
                                      : bottom + blockHeight;
    for (std::size_t li = 0; li < count; ++li) {
        const auto [begin, end] = lines[li];
        const float width = m.Width(s, begin, end);
        if (width > laidRect_.width / unit + 1e-3f) fits = false;
        const float left = laidRect_.x / unit;
        const float right = laidRect_.xMax() / unit;
        float pen = column == 0 ? left : column == 1 ? (left + right - width) * 0.5f : right - width;
        const float baseline = blockTop - metrics.ascent - static_cast<float>(li) * lineHeight;
        for (std::size_t i = begin; i < end; ++i) {
            const Font::Glyph g = font->GetGlyph(s[i], px);  // a copy: the atlas may start over
            // Blanks have no bitmap and add no quad, but they still advance the pen.
            if (g.size.x > 0.0f) {
                const Rect r{(pen + g.offset.x) * unit, (baseline + g.offset.y) * unit, g.size.x * unit,
                             g.size.y * unit};
                glyphs_.push_back({s[i], r, g.uv});
            }
            pen += g.advance;
            if (i + 1 < end) pen += font->Kerning(s[i], s[i + 1], px);
        }
    }
    return fits;
}

// The returned list belongs to this text and is rewritten by the next layout.
const std::vector<Text::PlacedGlyph>& Text::Glyphs(float canvasScale) {
    Font* font = UsedFont();
    const RectTransform* rt = rectTransform();
    const Rect r = rt ? rt->rect() : Rect{};
    if (dirty_ || font != laidFont_ || r != laidRect_ || PixelSize(fontSize_, canvasScale) != laidPixels_ ||
        (font && font->atlasGeneration() != laidGeneration_))
        Layout(canvasScale);
    return glyphs_;
}

float Text::preferredWidth() {
    Font* font = UsedFont();
    if (!font || text_.empty()) return 0.0f;
    // Measuring at the font size itself, as at canvas scale 1, lets raster pixels count as local
    // units. Only explicit newlines split the text here; the rectangle's width plays no part.
    const int px = fontSize_;
    const Measure m{*font, px};
    std::u32string s = DecodeUtf8(text_);
    float widest = 0.0f;
    for (std::size_t begin = 0;;) {
        const std::size_t nl = s.find(U'\n', begin);
        const std::size_t end = nl == std::u32string::npos ? s.size() : nl;
        widest = std::max(widest, m.Width(s, begin, end));
        if (nl == std::u32string::npos) break;
        begin = nl + 1;
    }
    return widest;
}

float Text::preferredHeight() {
    Font* font = UsedFont();
    if (!font || text_.empty()) return 0.0f;
    const Font::Metrics metrics = font->GetMetrics(fontSize_);
    const auto lines = static_cast<float>(std::count(text_.begin(), text_.end(), '\n') + 1);
    // Same sum as the block height in LayoutAt, with the lines counted from newlines alone.
    // Descent is negative, so subtracting it adds height.
    return (lines - 1) * metrics.lineHeight * lineSpacing_ + metrics.ascent - metrics.descent;
}

void Text::Populate(UiBatch& batch, float canvasScale, const std::optional<Rect>& clip) {
    const RectTransform* rt = rectTransform();
    const Color drawColor = DrawColor();
    if (!rt || drawColor.a <= 0.0f) return;
    // Must come before font->atlas() is read, because laying out can replace the atlas that the
    // glyphs' uv refer to.
    const auto& glyphs = Glyphs(canvasScale);
    Font* font = UsedFont();
    if (glyphs.empty() || !font) return;
    auto copies = [&](Color color, Vec2 offset) {
        // Shadow and outline fade along with the text: an alpha of 0.5 under a draw alpha of 0.5
        // comes out as 0.25.
        color.a *= drawColor.a;
        UiGeometry behind(batch, rt->localToWorldMatrix(), color, font->atlas(), material(), clip);
        for (const PlacedGlyph& glyph : glyphs) {
            Rect r = glyph.rect;
            r.x += offset.x;
            r.y += offset.y;
            behind.AddRect(r, glyph.uv);
        }
    };
    if (shadowColor_.a > 0.0f) copies(shadowColor_, shadowOffset_);
    if (outlineColor_.a > 0.0f && outlineWidth_ > 0.0f) {
        // Eight copies around the letter make a rim that is round enough at the sizes titles use.
        for (int k = 0; k < 8; ++k) {
            // Steps of 45 degrees; with width 2, k = 1 shifts the copy by about (1.41, 1.41).
            const float a = static_cast<float>(k) * 0.785398f;
            copies(outlineColor_, Vec2{std::cos(a), std::sin(a)} * outlineWidth_);
        }
    }
    // The letters are added last, after the shadow and outline copies that belong behind them.
    UiGeometry g(batch, rt->localToWorldMatrix(), drawColor, font->atlas(), material(), clip);
    for (const PlacedGlyph& glyph : glyphs) g.AddRect(glyph.rect, glyph.uv);
    // The layout above may have rasterised new glyphs, which have to reach the GPU before these
    // quads are drawn.
    font->Flush();
}

}  // namespace engine
