#include "avatar/PhotoPixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::Color32;
using engine::Texture2D;
namespace px = game::photo_pixels;

// A frame whose pixel (x, y) carries its own index y * width + x in red, so that every pixel is told apart.
std::shared_ptr<Texture2D> Numbered(int w, int h) {
    auto frame = Texture2D::Create(w, h);
    std::vector<Color32> pixels;
    for (int i = 0; i < w * h; ++i) pixels.push_back({static_cast<std::uint8_t>(i + 1), 0, 0, 255});
    frame->SetPixels32(pixels);
    return frame;
}

// Rows from the top, as a picture is read: each entry the source index, '.' for an uncovered pixel.
std::string Indices(const Texture2D& t) {
    std::string text;
    for (int y = t.height() - 1; y >= 0; --y) {
        for (int x = 0; x < t.width(); ++x) {
            const Color32 p = t.GetPixel32(x, y);
            text.append(" ").append(p.a == 0 ? std::string(".") : std::to_string(p.r - 1));
        }
        text += y ? "\n" : "";
    }
    return text;
}

// A clockwise turn of a 5 x 3 frame about (2, 1). The turn is computed in double precision and truncated
// toward zero, so where sine or cosine is a hair off 0 a source coordinate lands one short: those pixels
// repeat a neighbour. Turning a quarter keeps the 5 x 3 size, so the corners lose their picture.
TEST(PhotoPixels, RotationTurnsClockwiseAboutTheCentreAtTheFramesSize) {
    struct Case {
        int angle;
        const char* rows;
    } cases[] = {
        {90, " . 1 1 5 .\n . 2 7 11 .\n 3 3 8 13 ."},
        {180, " 4 3 2 1 0\n 9 8 7 1 0\n 14 13 11 10 5"},
        {270, " . 13 8 3 .\n . 12 7 2 .\n . 11 1 1 ."},
    };
    const auto frame = Numbered(5, 3);
    for (const Case& c : cases) {
        const auto turned = px::Rotate(*frame, c.angle);
        ASSERT_EQ(turned->width(), 5);
        ASSERT_EQ(turned->height(), 3);
        EXPECT_EQ(Indices(*turned), c.rows) << "angle " << c.angle;
    }
    // Even sides turn about (w div 2, h div 2), half a pixel off the middle: a half turn of 4 x 2 keeps (2,
    // 1) in place and leaves the row and the column it pushed out uncovered.
    EXPECT_EQ(Indices(*px::Rotate(*Numbered(4, 2), 180)), " . 7 6 1\n . . . .");
}

// Every pixel of a turn at any angle, on frames of odd and even sides, is the source pixel that the per-pixel
// formula gives, or uncovered where it falls outside: the turn's shortcuts change nothing.
TEST(PhotoPixels, RotationGivesThePerPixelSampleEverywhere) {
    const struct { int w, h; } sizes[] = {{37, 23}, {24, 40}, {1, 9}, {9, 1}, {1, 1}};
    const int angles[] = {0, 1, 17, 45, 90, 135, 180, 200, 270, 300, 359, -30, 450};
    for (const auto& size : sizes) {
        const int w = size.w, h = size.h, cx = w / 2, cy = h / 2;
        auto frame = Texture2D::Create(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                frame->SetPixel(x, y,
                                Color32{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7, 255});
        for (const int angle : angles) {
            const auto turned = px::Rotate(*frame, angle);
            const double theta = (360 - angle) * 0.017453292519943295;
            const double s = std::sin(theta), c = std::cos(theta);
            int wrong = 0;
            for (int i = 0; i < h; ++i)
                for (int j = 0; j < w; ++j) {
                    const auto sx = static_cast<long long>(c * (j - cx) + s * (i - cy) + cx);
                    const auto sy = static_cast<long long>(c * (i - cy) - s * (j - cx) + cy);
                    const bool inside = sx >= 0 && sx < w && sy >= 0 && sy < h;
                    const Color32 expected =
                        inside ? frame->GetPixel32(static_cast<int>(sx), static_cast<int>(sy))
                               : Color32{0, 0, 0, 0};
                    if (turned->GetPixel32(j, i) != expected) ++wrong;
                }
            EXPECT_EQ(wrong, 0) << w << "x" << h << " at " << angle;
        }
    }
}

TEST(PhotoPixels, MirrorSwapsLeftAndRightOnlyWhenAsked) {
    const auto frame = Numbered(3, 2);
    EXPECT_EQ(Indices(*px::Mirror(*frame, true)), " 5 4 3\n 2 1 0");
    EXPECT_EQ(Indices(*px::Mirror(*frame, false)), " 3 4 5\n 0 1 2");
}

// One row of mask pixels over a numbered frame, placed at `x0`.
std::vector<Color32> CutRow(std::vector<std::uint8_t> maskAlpha, int x0) {
    auto mask = Texture2D::Create(static_cast<int>(maskAlpha.size()), 1);
    for (int x = 0; x < mask->width(); ++x) mask->SetPixel(x, 0, Color32{9, 9, 9, maskAlpha[x]});
    return px::CutOut(*Numbered(4, 1), *mask, x0, 0)->GetPixels32();
}

TEST(PhotoPixels, CutOutKeepsThePhotoAboveATenthOfMaskAlphaAndWhiteTransparentElsewhere) {
    const Color32 outside{255, 255, 255, 0}, noPicture{0, 0, 0, 0};
    struct Case {
        const char* what;
        std::vector<std::uint8_t> alpha;
        int x0;
        std::vector<Color32> expected;
    } cases[] = {
        {"25/255 is outside, 26/255 inside",
         {25, 26, 255, 0},
         0,
         {outside, {2, 0, 0, 255}, {3, 0, 0, 255}, outside}},
        {"placed one pixel in", {255, 255}, 1, {{2, 0, 0, 255}, {3, 0, 0, 255}}},
        {"reaching past the frame's edges",
         {255, 0, 255, 255, 255, 255},
         -1,
         {noPicture, outside, {2, 0, 0, 255}, {3, 0, 0, 255}, {4, 0, 0, 255}, noPicture}},
    };
    for (const Case& c : cases) EXPECT_EQ(CutRow(c.alpha, c.x0), c.expected) << c.what;
}

TEST(PhotoPixels, TrimKeepsTheSmallestRectangleWithAnyAlpha) {
    auto picture = Texture2D::Create(6, 5);  // all transparent
    EXPECT_FALSE(px::OpaqueArea(*picture));
    picture->SetPixel(1, 3, Color32{10, 20, 30, 1});
    picture->SetPixel(4, 1, Color32{40, 50, 60, 200});
    const auto area = px::OpaqueArea(*picture);
    ASSERT_TRUE(area);
    EXPECT_EQ(*area, (engine::RectInt{1, 1, 4, 3}));
    const auto trimmed = px::Crop(*picture, *area);
    ASSERT_EQ(trimmed->width(), 4);
    ASSERT_EQ(trimmed->height(), 3);
    EXPECT_EQ(trimmed->GetPixel32(0, 2), (Color32{10, 20, 30, 1}));
    EXPECT_EQ(trimmed->GetPixel32(3, 0), (Color32{40, 50, 60, 200}));
}

// Red of each pixel of one row after a resize.
std::vector<int> ResizedRow(std::vector<std::uint8_t> red, int width, int rows = 1) {
    auto source = Texture2D::Create(static_cast<int>(red.size()), rows);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < source->width(); ++x) source->SetPixel(x, y, Color32{red[x], 0, 0, 255});
    auto& out = px::Resize(*source, width, rows);
    EXPECT_EQ(&out, source.get()) << "resized in place";
    std::vector<int> values;
    for (int x = 0; x < out.width(); ++x) values.push_back(out.GetPixel32(x, 0).r);
    return values;
}

TEST(PhotoPixels, ResizeSamplesShortOfTheLastColumnAndRepeatsAOnePixelEdge) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> red;
        int width;
        std::vector<int> expected;
    } cases[] = {
        {"up 2 to 4: the last column samples 0.75", {0, 200}, 4, {0, 50, 100, 150}},
        {"the same size shifts", {0, 90, 180}, 3, {0, 60, 120}},
        {"down 4 to 2", {0, 100, 200, 40}, 2, {0, 150}},
        {"a one-pixel source repeats its edge", {77}, 3, {77, 77, 77}},
        {"a width below 1 counts as 1", {10, 250}, 0, {10}},
    };
    for (const Case& c : cases) EXPECT_EQ(ResizedRow(c.red, c.width), c.expected) << c.what;
    EXPECT_EQ(ResizedRow({0, 200}, 4, 2), (std::vector<int>{0, 50, 100, 150})) << "rows lerp too";
}

// Every pixel of a resize in both directions and at the same size is the bilinear sample that the per-pixel
// formula gives (ColorLerpUnclamped across, then between the rows, stored as 8-bit), on a picture of varied
// pixels and alpha: the resize's shortcuts change nothing.
TEST(PhotoPixels, ResizeGivesThePerPixelBilinearSampleEverywhere) {
    const int w = 37, h = 23;
    auto source = Texture2D::Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            source->SetPixel(
                x, y,
                Color32{static_cast<std::uint8_t>(x * 7 + y * 3), static_cast<std::uint8_t>(x * y),
                        static_cast<std::uint8_t>(255 - x * 5), static_cast<std::uint8_t>(y * 11)});
    const struct { int width, height; } sizes[] = {{37, 23}, {74, 46}, {18, 11}, {50, 9}, {5, 60}};
    for (const auto& size : sizes) {
        const auto out = px::Resized(*source, size.width, size.height);
        const float ratioX = 1.0f / (static_cast<float>(size.width) / static_cast<float>(w - 1));
        const float ratioY = 1.0f / (static_cast<float>(size.height) / static_cast<float>(h - 1));
        int wrong = 0;
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) {
                const float xx = ratioX * static_cast<float>(x), yy = ratioY * static_cast<float>(y);
                const int x0 = static_cast<int>(std::floor(xx)), y0 = static_cast<int>(std::floor(yy));
                const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
                const auto bottom = px::ColorLerpUnclamped(source->GetPixel(x0, y0), source->GetPixel(x1, y0),
                                                           xx - static_cast<float>(x0));
                const auto top = px::ColorLerpUnclamped(source->GetPixel(x0, y1), source->GetPixel(x1, y1),
                                                        xx - static_cast<float>(x0));
                const Color32 expected = px::ColorLerpUnclamped(bottom, top, yy - static_cast<float>(y0));
                if (out->GetPixel32(x, y) != expected) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << size.width << "x" << size.height;
    }
}

TEST(PhotoPixels, ColorLerpUnclampedGoesPastBothEnds) {
    const engine::Color a{0.2f, 0.4f, 0.6f, 1.0f}, b{0.4f, 0.4f, 0.2f, 0.0f};
    const auto past = px::ColorLerpUnclamped(a, b, 2.0f);
    EXPECT_FLOAT_EQ(past.r, 0.6f);
    EXPECT_FLOAT_EQ(past.b, -0.2f);
    EXPECT_FLOAT_EQ(past.a, -1.0f);
    EXPECT_FLOAT_EQ(px::ColorLerpUnclamped(a, b, -1.0f).r, 0.0f);
}

}  // namespace
