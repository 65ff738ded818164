/*
 * Checks what the gui widgets put on the screen: filled and sliced images, wrapped and best-fit
 * text, the drawing order of canvases and labels that follow world objects, plus the UTF-8
 * decoding of text. The drawing tests build their objects, call harness.Step() and then read the
 * quads in the shared UiBatch, so a changed widget shows there only after the next step. Layout
 * checks ask Text::Glyphs directly and need no step. Expected positions follow from the fixture's
 * 1080 x 1920 screen, where an element at its default position is centred on (540, 960).
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture2D.h"
#include "engine/gfx/UiBatch.h"
#include "engine/gui/Font.h"
#include "engine/gui/RawImage.h"
#include "engine/gui/Text.h"
#include "engine/gui/WorldText.h"

namespace engine {
namespace {

using Widgets = UiTest;

// Area of a quad on the screen (two triangles, 0-1-2 and 0-2-3).
float Area(const UiQuad& q) {
    // Half the cross product of two edges; the absolute value makes the winding order irrelevant.
    auto tri = [](Vec2 a, Vec2 b, Vec2 c) {
        return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    };
    return tri(q.corners[0], q.corners[1], q.corners[2]) + tri(q.corners[0], q.corners[2], q.corners[3]);
}

// Overlapping quads count twice, so this equals the covered area only while the quads lie side by
// side. It reads the batch as the latest step left it.
float TotalArea() {
    float a = 0.0f;
    for (const UiQuad& q : UiBatch::Get().quads()) a += Area(q);
    return a;
}

TEST_F(Widgets, FilledImagesShowTheirShare) {
    auto texture = Texture2D::Create(64, 32);
    Image& bar = ImageAt("Bar", {400, 100});
    bar.SetSprite(Sprite::Create(texture, {0, 0, 64, 32}));
    bar.SetType(Image::Type::Filled);
    struct Case {
        Image::FillMethod method;
        Image::Origin origin;
        float amount;
    };
    // The full bar is 40000, so the cases expect for example 10000 for 0.25, 24000 for 0.6 and
    // 15000 for 0.375. One image goes through them in turn, which also covers switching method and
    // origin on a live image.
    for (const Case& c : {Case{Image::FillMethod::Horizontal, Image::Origin::Left, 0.25f},
                          Case{Image::FillMethod::Horizontal, Image::Origin::Right, 0.6f},
                          Case{Image::FillMethod::Vertical, Image::Origin::Top, 0.5f},
                          Case{Image::FillMethod::Radial360, Image::Origin::Bottom, 0.375f},
                          Case{Image::FillMethod::Radial360, Image::Origin::Right, 0.5f},
                          Case{Image::FillMethod::Radial360, Image::Origin::Left, 0.875f},
                          Case{Image::FillMethod::Radial360, Image::Origin::Top, 0.0f}}) {
        SCOPED_TRACE(c.amount);
        bar.SetFillMethod(c.method);
        bar.SetFillOrigin(c.origin);
        bar.SetFillAmount(c.amount);
        harness.Step();
        // Radial sweeps are even in angle, so eighths (corner to corner) are eighths of the area too.
        EXPECT_NEAR(TotalArea(), 400 * 100 * c.amount, 1.0f);
    }
    bar.SetFillMethod(Image::FillMethod::Horizontal);
    bar.SetFillOrigin(Image::Origin::Right);
    bar.SetFillAmount(0.25f);
    harness.Step();
    // The bar spans x 340 to 740 and y 910 to 1010. A quarter is 100 wide, so the fill starts at
    // 740 - 100 = 640. The picture is cut, not squeezed, so u starts at 0.75.
    const UiQuad& q = UiBatch::Get().quads().at(0);
    EXPECT_EQ(q.corners[0], Vec2(640, 910));  // the right quarter
    EXPECT_EQ(q.uvs[0], Vec2(0.75f, 0));
    // Amounts above 1 are clamped.
    bar.SetFillAmount(7);
    EXPECT_EQ(bar.fillAmount(), 1.0f);
}

TEST_F(Widgets, SlicedImagesKeepTheirCornersAndShrinkThemWhenCramped) {
    auto sprite = Sprite::Create(Texture2D::Create(64, 32), {0, 0, 64, 32});
    // Borders of 16 at the sides and 8 at bottom and top are a quarter of the 64 x 32 picture on
    // both axes, which gives the texture coordinates 0.25 and 0.75 below.
    sprite->SetBorder({16, 8, 16, 8});
    Image& card = ImageAt("Card", {400, 100});
    card.SetSprite(sprite);
    card.SetType(Image::Type::Sliced);
    card.SetPreserveAspect(true);  // no meaning for a sliced picture
    harness.Step();
    // Held by reference and read again after the next step, so this relies on the batch refilling
    // the same container.
    const auto& quads = UiBatch::Get().quads();
    ASSERT_EQ(quads.size(), 9u);
    EXPECT_NEAR(TotalArea(), 400 * 100, 1.0f);
    EXPECT_EQ(quads[0].corners[0], Vec2(340, 910));  // lower left corner at one unit per pixel
    EXPECT_EQ(quads[0].corners[2], Vec2(356, 918));
    EXPECT_EQ(quads[0].uvs[2], Vec2(0.25f, 0.25f));
    // The upper right corner starts at 740 - 16 = 724 and 1010 - 8 = 1002.
    EXPECT_EQ(quads[8].corners[0], Vec2(724, 1002));
    EXPECT_EQ(quads[8].uvs[0], Vec2(0.75f, 0.75f));

    // Too small for the borders: the corners shrink alike and meet, leaving no middle.
    RectTransform::Of(card.gameObject())->SetSizeDelta({20, 10});
    // The borders need 32 x 16 but have 20 x 10, so both axes scale by 0.625. The corners become
    // 10 x 5 and meet at the centre, (540, 960).
    harness.Step();
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_NEAR(TotalArea(), 20 * 10, 0.01f);
    EXPECT_EQ(quads[0].corners[2], Vec2(540, 960));

    // 40 + 40 exceeds the width of 64, so each side gets 40 * 64 / 80 = 32; a negative border
    // becomes 0.
    sprite->SetBorder({40, -3, 40, 0});  // opposite borders wider than the picture share it
    EXPECT_EQ(sprite->border(), Vec4(32, 0, 32, 0));
}

TEST_F(Widgets, TextWrapsAlignsAndTruncatesInItsRect) {
    ASSERT_TRUE(Font::Default()) << "the packed font, or DejaVu Sans from fonts-dejavu-core";
    RectTransform& box = Element("Box", {300, 400});
    Text& text = box.gameObject().AddComponent<Text>();
    text.SetFontSize(40);
    text.SetText("Transaction successful, you got 100 Coins");
    // Counts lines by the top edges of the glyphs: a top more than 30 away from the one that
    // opened the line starts a new line. At size 40 this tolerates low glyphs such as the comma.
    // Each call lays out the text with its current settings.
    auto lines = [&] {
        std::vector<float> baselines;
        for (const auto& g : text.Glyphs(1.0f))
            if (baselines.empty() || std::abs(g.rect.yMax() - baselines.back()) > 30)
                baselines.push_back(g.rect.yMax());
        return baselines.size();
    };
    EXPECT_GE(lines(), 2u);
    for (const auto& g : text.Glyphs(1.0f)) {
        EXPECT_GE(g.rect.x, box.rect().x - 1);
        EXPECT_LE(g.rect.xMax(), box.rect().xMax() + 1);
    }
    // Without wrapping the same text runs past the rectangle as a single line.
    text.SetHorizontalOverflow(Text::HorizontalOverflow::Overflow);
    EXPECT_EQ(lines(), 1u);

    text.SetText("Level 05");
    text.SetAlignment(TextAnchor::MiddleCenter);
    const auto& glyphs = text.Glyphs(1.0f);
    ASSERT_EQ(glyphs.size(), 7u) << "the space has no glyph";
    // Taken as values, so the comparison with the half-scale layout below does not depend on the
    // earlier glyph list still being intact.
    const float left = glyphs.front().rect.x, right = glyphs.back().rect.xMax();
    EXPECT_NEAR((left + right) * 0.5f, 0.0f, 4.0f) << "centred on the pivot";
    EXPECT_GT(text.preferredWidth(), right - left - 1);
    // Rasterised for a half-size screen, the letters keep their size in canvas units.
    const float fullWidth = right - left;
    // The 5 percent leaves room for glyph measures that round differently at the smaller raster
    // size.
    const auto& half = text.Glyphs(0.5f);
    EXPECT_NEAR(half.back().rect.xMax() - half.front().rect.x, fullWidth, fullWidth * 0.05f);

    text.SetText("one\ntwo\nthree\nfour");
    text.SetVerticalOverflow(Text::VerticalOverflow::Truncate);
    box.SetSizeDelta({300, 100});  // room for two lines of 40
    EXPECT_EQ(lines(), 2u);

    harness.Step();
    for (const UiQuad& q : UiBatch::Get().quads()) EXPECT_EQ(q.texture, Font::Default()->atlas());
    // Counted after truncation, so it covers just the two lines that are still drawn.
    const std::size_t plain = UiBatch::Get().quads().size();

    // A shadow is the same glyphs drawn first, moved and in its own colour, at the text's opacity.
    text.SetColor({1, 1, 1, 0.5f});
    text.SetShadow({0, 0, 0, 1}, {3, -4});
    harness.Step();
    // Shadow quads fill the first half of the batch and letters the second, so quads[0] and
    // quads[plain] are the same glyph. The shadow's alpha is its own 1 times the text's 0.5.
    const auto& quads = UiBatch::Get().quads();
    ASSERT_EQ(quads.size(), 2 * plain);
    EXPECT_EQ(quads[0].corners[0] - quads[plain].corners[0], Vec2(3, -4));
    EXPECT_EQ(quads[0].color, Color(0, 0, 0, 0.5f));
}

// Best fit: a text too large for its rectangle comes down in size until it fits, one line or wrapped, and
// never below its smallest size; a text that fits keeps its size.
TEST_F(Widgets, BestFitShrinksATextUntilItFitsItsRect) {
    ASSERT_TRUE(Font::Default());
    RectTransform& box = Element("Box", {400, 100});
    Text& text = box.gameObject().AddComponent<Text>();
    text.SetFontSize(80);
    text.SetAlignment(TextAnchor::MiddleCenter);
    // One unit of slack on each side. The call to Glyphs also brings the layout up to date, so
    // laidFontSize can be read after it.
    auto inside = [&] {
        for (const auto& g : text.Glyphs(1.0f))
            if (g.rect.x < box.rect().x - 1 || g.rect.xMax() > box.rect().xMax() + 1 ||
                g.rect.y < box.rect().y - 1 || g.rect.yMax() > box.rect().yMax() + 1)
                return false;
        return true;
    };
    struct Case {
        const char* text;
        Text::HorizontalOverflow overflow;
        bool shrinks;
    } cases[] = {
        {"Thanks for watching!", Text::HorizontalOverflow::Overflow, true},
        {"Barometer Reduction", Text::HorizontalOverflow::Wrap, true},  // no word breaks between letters
        {"Shop", Text::HorizontalOverflow::Overflow, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        text.SetText(c.text);
        text.SetHorizontalOverflow(c.overflow);
        text.SetBestFit(false);
        // The glyphs are not needed here; the call makes the layout run with best fit off before
        // its size is read.
        text.Glyphs(1.0f);
        EXPECT_EQ(text.laidFontSize(), 80);
        EXPECT_EQ(inside(), !c.shrinks) << "too large without best fit";
        text.SetBestFit(true, 20);
        EXPECT_TRUE(inside());
        if (c.shrinks)
            EXPECT_LT(text.laidFontSize(), 80);
        else
            EXPECT_EQ(text.laidFontSize(), 80);
    }
    // Best fit is still on with the minimum of 20 from the last case. Even at 20 the line is wider
    // than 400, so the minimum wins over fitting.
    text.SetText("A text far too long for so small a box, even at the smallest size");
    text.SetHorizontalOverflow(Text::HorizontalOverflow::Overflow);
    text.Glyphs(1.0f);
    EXPECT_EQ(text.laidFontSize(), 20) << "stops at its smallest size";
}

TEST_F(Widgets, Utf8DecodingReplacesBrokenBytes) {
    // C3 BC decodes to U+00FC, and E2 82 AC to U+20AC.
    EXPECT_EQ(DecodeUtf8("G\xC3\xBCn \xE2\x82\xAC!"), U"Gün €!");
    EXPECT_EQ(DecodeUtf8("a\xC3"), U"a\uFFFD");
    EXPECT_EQ(DecodeUtf8("\x80z"), U"\uFFFDz");
    // 28 is no continuation byte, so E2 alone is replaced and 28 is decoded afresh as a bracket.
    // The stray A1 then gets its own replacement.
    EXPECT_EQ(DecodeUtf8("\xE2\x28\xA1"), U"\uFFFD(\uFFFD");
}

TEST_F(Widgets, CanvasesDrawInSortingOrderAndHierarchyOrder) {
    ImageAt("Back", {100, 100}).SetColor(Color::red());
    ImageAt("Front", {100, 100}).SetColor(Color::green());
    GameObject& popup = RectTransform::CreateObject("Popup");
    popup.AddComponent<Canvas>().SetSortingOrder(2);
    ImageAt("Popup image", {10, 10}, {0, 0}, RectTransform::Of(popup)).SetColor(Color::blue());
    // Above the popup's 2, so the popup is drawn first although it was created later.
    canvas->SetSortingOrder(3);
    RawImage& raw = Element("Raw", {50, 50}).gameObject().AddComponent<RawImage>();
    raw.SetTexture(Texture2D::Create(8, 8));
    harness.Step();
    ASSERT_EQ(UiBatch::Get().quads().size(), 4u);
    popup.transform().SetParent(&Root(), false);  // now a part of the other canvas, drawn once, in its place
    harness.Step();
    const auto& quads = UiBatch::Get().quads();
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_EQ(quads[3].color, Color::blue()) << "its last child now";
    // On its own again, the popup goes back to sorting by its order: 2 comes before 3, so blue
    // moves from last to first.
    popup.transform().SetParent(nullptr, false);
    harness.Step();
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_EQ(quads[0].color, Color::blue());
    EXPECT_EQ(quads[1].color, Color::red());
    EXPECT_EQ(quads[2].color, Color::green());
    EXPECT_EQ(quads[3].texture, raw.texture());
}

TEST_F(Widgets, WorldLabelsHangAtTheirObjectOnScreen) {
    GameObject& eye = GameObject::Create("Main Camera");
    eye.SetTag("MainCamera");
    eye.AddComponent<Camera>();
    // Same x and y as the food, which lies 5 units ahead, so the label should land in the middle
    // of the screen.
    eye.transform().SetPosition({0, 1, -5});
    GameObject& food = GameObject::Create("Food");
    food.transform().SetPosition({0, 1, 0});
    auto& label = food.AddComponent<WorldText>();
    label.SetText("Throw It!");
    harness.Step();
    const auto& quads = UiBatch::Get().quads();
    // Nine characters, of which the space draws nothing.
    ASSERT_EQ(quads.size(), 8u);
    // Starts inverted, so the first corner sets both bounds.
    Vec2 lo{1e9f}, hi{-1e9f};
    for (const UiQuad& q : quads)
        for (Vec2 c : q.corners) lo = glm::min(lo, c), hi = glm::max(hi, c);
    const Vec2 centre = (lo + hi) * 0.5f;
    EXPECT_NEAR(centre.x, Screen::width() * 0.5f, 15.0f);  // ink, not advances, is measured
    EXPECT_NEAR(centre.y, Screen::height() * 0.5f, 6.0f);
    // Five units behind the camera the label must vanish, not appear mirrored.
    food.transform().SetPosition({0, 1, -10});  // behind the camera
    harness.Step();
    EXPECT_TRUE(UiBatch::Get().quads().empty());
}

}  // namespace
}  // namespace engine
