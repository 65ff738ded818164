/*
 * Tests pixel storage in textures and render targets: PNG and JPEG coding, resizing, bounds
 * checks, rounding, copying and loading by path. Most tests fill a texture with Pattern, whose
 * varied pixels reveal a shifted, flipped or swapped copy, and compare the result pixel by pixel.
 * Texture rows count from the bottom while picture files count from the top, so FilePixel decodes
 * a file independently to check the flip. The loading test changes the shared asset root and
 * texture cache, and puts the root back at the end.
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>

#include "engine/gfx/Graphics.h"
#include "engine/gfx/RenderTexture.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture2D.h"
#include "engine/scene/Resources.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// Every pixel different, alpha included, so a swap of rows, channels or a premultiply shows.
std::shared_ptr<Texture2D> Pattern(int w, int h) {
    auto t = Texture2D::Create(w, h);
    std::vector<Color32> px(static_cast<std::size_t>(w) * h);
    // Row y = 0 is the bottom one. As a sample, pixel (1, 0) becomes red 37, green 3, blue 11,
    // alpha 248.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[static_cast<std::size_t>(y) * w + x] = {
                static_cast<std::uint8_t>(x * 37 + y), static_cast<std::uint8_t>(y * 53 + x * 3),
                static_cast<std::uint8_t>((x ^ y) * 11),
                static_cast<std::uint8_t>(255 - (x * 7 + y * 13) % 256)};
    t->SetPixels32(px);
    return t;
}

// The colour of file pixel (x, yFromTop) as any PNG reader sees it.
Color32 FilePixel(const std::vector<std::uint8_t>& png, int x, int yFromTop) {
    // The final 1 makes the loader close the stream, so only the surface is left to free.
    SDL_Surface* s = IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1);
    EXPECT_NE(s, nullptr);
    // Fixes the byte order to red, green, blue, alpha, whatever layout the loader chose for the
    // file.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    // Rows are stepped by pitch, since a surface may pad them beyond width * 4 bytes.
    const auto* p = static_cast<const std::uint8_t*>(rgba->pixels) + yFromTop * rgba->pitch + x * 4;
    Color32 c{p[0], p[1], p[2], p[3]};
    SDL_FreeSurface(rgba);
    return c;
}

}  // namespace

TEST(Texture2D, PngRoundTripIsLosslessAndKeepsTheBottomRowAtTheBottom) {
    auto source = Pattern(13, 7);  // odd sizes catch row-padding mistakes
    const auto png = source->EncodeToPNG();
    // The PNG signature alone takes 8 bytes, and its second byte is the letter P.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');

    auto decoded = Texture2D::Create(800, 800);  // takes the picture's own size
    ASSERT_TRUE(decoded->LoadImage(png));
    EXPECT_EQ(decoded->width(), 13);
    EXPECT_EQ(decoded->height(), 7);
    // This alone would still pass if both encoding and decoding forgot to flip the rows, which is
    // why the file is also read through FilePixel below.
    EXPECT_EQ(decoded->GetPixels32(), source->GetPixels32());
    // The file's first row is the texture's top row.
    EXPECT_EQ(FilePixel(png, 0, 0), source->GetPixel32(0, 6));
    // With 7 rows, file row 6 is the last one and matches texture row 0.
    EXPECT_EQ(FilePixel(png, 12, 6), source->GetPixel32(12, 0));
}

TEST(Texture2D, ResizeKeepsEachPixelAtItsPlaceFromTheLowerLeft) {
    struct Case {
        // From 8x6 these grow both sides, crop both, stretch only the height, and go down to a
        // single pixel.
        int w, h;
    } cases[] = {{20, 9}, {5, 3}, {8, 12}, {1, 1}};
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        auto original = Pattern(8, 6);
        auto t = Pattern(8, 6);
        ASSERT_TRUE(t->Resize(c.w, c.h));
        ASSERT_EQ(t->GetPixels32().size(), static_cast<std::size_t>(c.w) * c.h);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                // Pixels keep their coordinates, not their index: growing to 20 wide moves (1, 1)
                // from index 9 to 21, so a flat copy would scramble the rows. Added area is
                // cleared.
                const Color32 expected = x < 8 && y < 6 ? original->GetPixel32(x, y) : Color32{};
                ASSERT_EQ(t->GetPixel32(x, y), expected) << x << "," << y;
            }
        // The array form follows the same convention after the resize: index = y * width + x.
        std::vector<Color> fill(static_cast<std::size_t>(c.w) * c.h, Color::clear());
        // The last element must land in the upper right corner: at 5x3 it is index 14 = 2 * 5 + 4.
        fill.back() = Color::red();
        ASSERT_TRUE(t->SetPixels(fill));
        EXPECT_EQ(t->GetPixel(c.w - 1, c.h - 1), Color::red());
    }
}

TEST(Texture2D, RefusesWhatDoesNotFitAndKeepsItsPixels) {
    auto t = Pattern(4, 4);
    const auto before = t->GetPixels32();
    // A 4x4 texture needs 16 colours.
    EXPECT_FALSE(t->SetPixels(std::vector<Color>(15)));
    // Nine colours do fit a 3x3 block, so only its place is wrong: 2 + 3 = 5 passes the edge at 4.
    EXPECT_FALSE(t->SetPixels(2, 2, 3, 3, std::vector<Color>(9)));  // block leaves the texture
    EXPECT_FALSE(t->Resize(0, 4));
    EXPECT_FALSE(t->Resize(4, Texture2D::kMaxSize + 1));
    const std::uint8_t garbage[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_FALSE(t->LoadImage(garbage));
    EXPECT_FALSE(t->LoadImage({}));
    // Writes outside are dropped, unlike reads, which clamp. A clamped write would turn a corner
    // red and show up in the comparison with before.
    t->SetPixel(-1, 0, Color::red());
    t->SetPixel(4, 4, Color::red());
    EXPECT_EQ(t->width(), 4);
    EXPECT_EQ(t->GetPixels32(), before);
    // Reads outside clamp to the edge.
    EXPECT_EQ(t->GetPixel(-5, 99), t->GetPixel(0, 3));
}

TEST(Texture2D, ColourChannelsRoundToTheNearestStepAndClamp) {
    auto t = Texture2D::Create(1, 1);
    t->SetPixel(0, 0, {0.5f, 1.5f, -0.2f, 0.002f});
    // 0.5 * 255 = 127.5 rounds up to 128 and 0.002 * 255 = 0.51 to 1, where cutting off would give
    // 127 and 0. The other two channels clamp to 255 and 0.
    EXPECT_EQ(t->GetPixel32(0, 0), (Color32{128, 255, 0, 1}));
}

TEST(RenderTexture, HeadlessBlitAndReadBackCopyPixelsExactly) {
    testing_support::Harness harness;
    // Guards the premise: with a context, the copies below would not exercise the headless path.
    ASSERT_FALSE(Graphics::hasContext());
    auto source = Pattern(6, 5);
    auto target = RenderTexture::Create(6, 5, 32);
    Graphics::Blit(*source, *target);
    // ReadPixels takes its source from this static, so it is set before reading and reset
    // afterwards to keep the target from leaking into later tests.
    RenderTexture::active = target;
    auto read = Texture2D::Create(6, 5);
    EXPECT_TRUE(read->ReadPixels({0, 0, 6, 5}, 0, 0));
    // Starting at x = 1, six columns would end at 7 in a target 6 wide.
    EXPECT_FALSE(read->ReadPixels({1, 0, 6, 5}, 0, 0));  // leaves the target
    RenderTexture::active = nullptr;
    EXPECT_EQ(read->GetPixels32(), source->GetPixels32());

    target->Clear({0, 0, 1, 0.5f});
    EXPECT_EQ(target->ReadBack()->GetPixel32(5, 4), (Color32{0, 0, 255, 128}));
}

TEST(Texture2D, LoadsPackedPicturesByPathAndSpritesFromThem) {
    testing_support::Harness harness;
    const auto root = harness.root() / "assets";
    std::filesystem::create_directories(root / "Resources/Sprites");
    const auto png = Pattern(4, 2)->EncodeToPNG();
    std::ofstream(root / "Resources/Sprites/Coins.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    const auto previous = Resources::assetRoot();
    Resources::SetAssetRoot(root);
    // Pictures cached under the former root must not answer for paths under the new one.
    Texture2D::ClearCache();

    auto sprite = Sprite::Load("Sprites/Coins");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->name, "Coins");
    EXPECT_EQ(sprite->rect(), (Rect{0, 0, 4, 2}));
    EXPECT_EQ(sprite->texture(), Texture2D::Load("Sprites/Coins"));  // one shared picture
    EXPECT_EQ(Texture2D::Load("Sprites/None"), nullptr);
    // Resolved on disk, this path would reach the existing Coins.png, so the null shows that the
    // path itself is refused.
    EXPECT_EQ(Texture2D::Load("../Resources/Sprites/Coins"), nullptr);
    // Headless the pixels are decoded when first read, and read as they were drawn.
    EXPECT_EQ(sprite->texture()->GetPixels32(), Pattern(4, 2)->GetPixels32());

    // A file whose pixels turn out broken keeps its declared size and reads as transparent.
    std::vector<std::uint8_t> broken(png.begin(), png.begin() + 33);
    // The 33 bytes kept are the 8-byte signature and the 25-byte header chunk that holds the size.
    // Everything after is overwritten with filler, so the size can be read but the pixels cannot.
    broken.resize(png.size(), 0x55);
    std::ofstream(root / "Resources/Sprites/Broken.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(broken.data()), static_cast<std::streamsize>(broken.size()));
    const auto bad = Texture2D::Load("Sprites/Broken");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->width(), 4);
    EXPECT_EQ(bad->GetPixels32(), std::vector<Color32>(8, Color32{}));
    // Checked after GetPixels32, because that first read is what triggers the decoding and its
    // message.
    EXPECT_TRUE(harness.Logged("Picture 'Broken' cannot be decoded"));

    Texture2D::ClearCache();
    Resources::SetAssetRoot(previous);
}

TEST(Color, EqualityForgivesFloatDriftButNotAStep) {
    Color tint = Color::black();
    int steps = 0;
    // The limit of 20 ends the loop if equality never forgives the drift from adding 0.1f
    // repeatedly.
    while (tint != Color::white() && steps < 20) {
        tint = {tint.r + 0.1f, tint.g + 0.1f, tint.b + 0.1f, 1};
        ++steps;
    }
    EXPECT_EQ(steps, 10);  // exact float comparison would miss white and run on
    // 0.004 is just over one 8-bit step (1 / 255 is about 0.0039), so these must differ.
    EXPECT_NE(Color(0.5f, 0.5f, 0.5f), Color(0.5f, 0.5f, 0.504f));
}

TEST(Texture2D, DecodesJpegPictures) {
    // A flat orange 16x8 picture written by the image library itself.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 240, 140, 20, 255));
    std::vector<std::uint8_t> buffer(64 * 1024);
    SDL_RWops* out = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    // The 0 leaves the stream open, as its position is needed next to learn how many bytes were
    // written.
    ASSERT_EQ(IMG_SaveJPG_RW(s, out, 0, 95), 0) << IMG_GetError();
    buffer.resize(static_cast<std::size_t>(SDL_RWtell(out)));
    SDL_RWclose(out);
    SDL_FreeSurface(s);

    auto t = Texture2D::Create(1, 1);
    ASSERT_TRUE(t->LoadImage(buffer));
    EXPECT_EQ(t->width(), 16);
    EXPECT_EQ(t->height(), 8);
    const Color32 c = t->GetPixel32(3, 5);
    // JPEG is lossy, so colours are compared with a margin of 6. It stores no alpha, so the
    // picture must come back fully opaque.
    EXPECT_NEAR(c.r, 240, 6);
    EXPECT_NEAR(c.g, 140, 6);
    EXPECT_NEAR(c.b, 20, 6);
    EXPECT_EQ(c.a, 255);
}
