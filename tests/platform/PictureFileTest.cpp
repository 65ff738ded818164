#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/prefs/FileIO.h"
#include "platform/PictureFile.h"
#include "support/Harness.h"

namespace {

using engine::Color32;

const std::filesystem::path kPhoto = std::filesystem::path(GRUMPEL_TEST_FIXTURES) / "face-photo.jpg";

std::vector<std::uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

// The JPEG with an EXIF block saying `orientation` put in after its start marker.
std::string WithOrientation(const std::string& jpeg, int orientation) {
    // "Exif\0\0", a little-endian TIFF header, one IFD entry: 0x0112 SHORT 1 = orientation.
    std::string exif("Exif\0\0II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0", 24);
    exif += static_cast<char>(orientation);
    exif += std::string("\0\0\0\0\0\0\0", 7);
    const std::size_t length = exif.size() + 2;
    const std::string segment =
        std::string("\xFF\xE1") + static_cast<char>(length >> 8) + static_cast<char>(length & 0xFF) + exif;
    return jpeg.substr(0, 2) + segment + jpeg.substr(2);
}

// A picture with EXIF orientation is loaded upright: each of the eight is the plain picture turned or
// mirrored as the tag says.
TEST(PictureFile, EveryExifOrientationIsTurnedUpright) {
    testing_support::Harness harness;
    const auto jpeg = engine::ReadFile(kPhoto.string());
    ASSERT_TRUE(jpeg);
    std::string error;
    const auto plain = platform::DecodePicture(Bytes(*jpeg), "plain", 0, error);
    ASSERT_TRUE(plain) << error;
    const int w = plain->width(), h = plain->height();
    // Where pixel (x, y) of the upright picture (from the top left) is found in the stored one.
    struct Row {
        int orientation;
        bool swaps;
        int (*sx)(int x, int y, int w, int h);
        int (*sy)(int x, int y, int w, int h);
    } const rows[] = {
        {1, false, [](int x, int, int, int) { return x; }, [](int, int y, int, int) { return y; }},
        {2, false, [](int x, int, int w, int) { return w - 1 - x; }, [](int, int y, int, int) { return y; }},
        {3, false, [](int x, int, int w, int) { return w - 1 - x; },
         [](int, int y, int, int h) { return h - 1 - y; }},
        {4, false, [](int x, int, int, int) { return x; }, [](int, int y, int, int h) { return h - 1 - y; }},
        {5, true, [](int, int y, int, int) { return y; }, [](int x, int, int, int) { return x; }},
        {6, true, [](int, int y, int, int) { return y; }, [](int x, int, int, int h) { return h - 1 - x; }},
        {7, true, [](int, int y, int w, int) { return w - 1 - y; },
         [](int x, int, int, int h) { return h - 1 - x; }},
        {8, true, [](int, int y, int w, int) { return w - 1 - y; }, [](int x, int, int, int) { return x; }},
    };
    for (const auto& row : rows) {
        const auto turned =
            platform::DecodePicture(Bytes(WithOrientation(*jpeg, row.orientation)), "t", 0, error);
        ASSERT_TRUE(turned) << row.orientation << ": " << error;
        const int tw = turned->width(), th = turned->height();
        ASSERT_EQ(tw, row.swaps ? h : w) << row.orientation;
        ASSERT_EQ(th, row.swaps ? w : h) << row.orientation;
        int wrong = 0;
        for (int y = 0; y < th; y += 7)
            for (int x = 0; x < tw; x += 7) {
                // Textures count rows from the bottom; the table from the top.
                const int sx = row.sx(x, y, w, h), sy = row.sy(x, y, w, h);
                if (turned->GetPixel32(x, th - 1 - y) != plain->GetPixel32(sx, h - 1 - sy)) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << "orientation " << row.orientation;
    }
}

// A picture longer than the limit is scaled down to it on its longer side, keeping its shape and colours.
TEST(PictureFile, ALargePictureIsScaledToTheLimitOnItsLongerSide) {
    testing_support::Harness harness;
    auto big = engine::Texture2D::Create(2048, 1000);
    for (int y = 0; y < 1000; ++y)
        for (int x = 0; x < 2048; ++x)
            big->SetPixel(x, y, x < 1024 ? Color32{200, 10, 10, 255} : Color32{10, 10, 200, 255});
    const auto png = big->EncodeToPNG();
    std::string error;
    const auto loaded = platform::DecodePicture(png, "big.png", 1024, error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->width(), 1024);
    EXPECT_EQ(loaded->height(), 500);
    EXPECT_EQ(loaded->GetPixel32(10, 10), (Color32{200, 10, 10, 255}));
    EXPECT_EQ(loaded->GetPixel32(1000, 490), (Color32{10, 10, 200, 255}));
    const auto small = platform::DecodePicture(png, "big.png", 4096, error);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->width(), 2048) << "a picture inside the limit keeps its size";
}

}  // namespace
