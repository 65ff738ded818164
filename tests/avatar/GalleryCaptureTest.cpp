#include <SDL2/SDL_events.h>
#include <zlib.h>

#include "avatar/CaptureFixture.h"
#include "avatar/DragingImage.h"
#include "avatar/PhotoPixels.h"
#include "engine/gfx/Screen.h"
#include "engine/gfx/Window.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/RawImage.h"
#include "engine/gui/RectTransform.h"
#include "platform/FaceFinder.h"
#include "platform/PictureFile.h"

namespace {

using namespace capture_tests;
using engine::Vec2;

// A 320 x 214 view of a rocket on its launch pad, trees and sky: no face (from python3-skimage's rocket.jpg,
// NASA, public domain).
const std::filesystem::path kLandscape =
    std::filesystem::path(GRUMPEL_TEST_FIXTURES) / "rocket-landscape.jpg";

// A picture whose pixels name their own place: red is x, green is y (from the bottom), blue 128.
std::shared_ptr<engine::Texture2D> CodedPicture(int w = 256, int h = 256) {
    auto picture = engine::Texture2D::Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            picture->SetPixel(x, y,
                              Color32{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 128, 255});
    return picture;
}

class GalleryCapture : public AvatarCapture {
  protected:
    std::shared_ptr<platform::ScriptedGallery> gallery = std::make_shared<platform::ScriptedGallery>();

    void SetUp() override { platform::GalleryPicker::Use(gallery); }

    std::filesystem::path Write(const std::string& name, const std::string& bytes) {
        const auto path = harness->root() / name;
        EXPECT_TRUE(engine::WriteFileAtomic(path.string(), bytes));
        return path;
    }
    std::filesystem::path WritePicture(const std::string& name, const engine::Texture2D& picture) {
        const auto png = picture.EncodeToPNG();
        return Write(name, std::string(png.begin(), png.end()));
    }
    // Presses the gallery button with `path` as the player's pick and lets the answer arrive.
    void Pick(const std::filesystem::path& path) {
        gallery->Queue(path.string());
        ASSERT_TRUE(harness->PressButton("Gallery"));
        harness->Step(3);
    }
    game::PhotoCapture& capture() const { return *screen()->photoCapture; }
    game::DragingImage& framing() const { return *capture().dragingImage; }
    engine::RectTransform& pictureRect() const { return *capture().mRawImg2->rectTransform(); }
    // Screen pixels per canvas unit.
    float unit() const {
        return capture().gameObject().GetComponentInParent<engine::Canvas>()->scaleFactor();
    }
    Vec2 centre() const { return {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f}; }

    void Drag(Vec2 pixels) {
        harness->TouchDown(centre());
        harness->Step();
        harness->TouchMove(centre() + pixels);
        harness->Step();
        harness->TouchUp(centre() + pixels);
        harness->Step();
    }
    // Two fingers `gap` pixels apart; each frame finger 0 moves by `move0` and finger 1 by `move1`.
    void TwoFingers(int frames, Vec2 move0, Vec2 move1, float gap = 200) {
        Vec2 a = centre() - Vec2{gap / 2, 0}, b = centre() + Vec2{gap / 2, 0};
        harness->TouchDown(a, 0);
        harness->TouchDown(b, 1);
        harness->Step();
        for (int i = 0; i < frames; ++i) {
            a += move0;
            b += move1;
            if (move0 != Vec2{0, 0}) harness->TouchMove(a, 0);
            if (move1 != Vec2{0, 0}) harness->TouchMove(b, 1);
            harness->Step();
        }
        harness->TouchUp(a, 0);
        harness->TouchUp(b, 1);
        harness->Step();
    }
    float zoom() const { return framing().LocalScaleVector.x; }
    void SdlEvent(SDL_Event event) {
        engine::Window::Dispatch(event);
        harness->Step();
    }
};

// One finger drags the picture, held strictly inside its own rectangle: a step onto the edge is dropped
// whole. A new pick starts again at zoom 1 and no offset.
TEST_F(GalleryCapture, DragsStayInsideThePictureAndANewPickStartsAfresh) {
    Cameras({kPhoto});
    OpenCaptureScreen();
    Pick(WritePicture("coded.png", *CodedPicture()));
    ASSERT_TRUE(capture().GalleryPhoto);
    EXPECT_EQ(gallery->requests().at(0).title, "Select a PNG image");
    EXPECT_EQ(gallery->requests().at(0).mimeFilter, "image/*");
    const float half = pictureRect().sizeDelta().x / 2;  // canvas units
    ASSERT_GT(half, 20);

    struct Row {
        Vec2 drag;   // canvas units
        Vec2 value;  // afterwards
    } const rows[] = {
        {{half, 0}, {0, 0}},                            // onto the edge: dropped
        {{half - 10, 5}, {half - 10, 5}},               // inside: moves
        {{20, 0}, {half - 10, 5}},                      // past the edge: dropped whole, not clamped
        {{-(half - 10), -(half + 5)}, {half - 10, 5}},  // onto the bottom edge: dropped
        {{-(half - 10), -5}, {0, 0}},                   // back
    };
    for (const auto& row : rows) {
        const Vec2 before = pictureRect().anchoredPosition();
        const Vec2 valueBefore = framing().value;
        Drag(row.drag * unit());
        EXPECT_NEAR(framing().value.x, row.value.x, 0.01f) << row.drag.x << "," << row.drag.y;
        EXPECT_NEAR(framing().value.y, row.value.y, 0.01f) << row.drag.x << "," << row.drag.y;
        const Vec2 moved = pictureRect().anchoredPosition() - before;
        EXPECT_NEAR(moved.x, framing().value.x - valueBefore.x, 0.01f)
            << "the picture moves as the value does";
        EXPECT_NEAR(moved.y, framing().value.y - valueBefore.y, 0.01f);
    }

    Drag(Vec2{30, -20} * unit());
    harness->PressKey(engine::KeyCode::Plus);
    ASSERT_NE(zoom(), 1.0f);
    Pick(WritePicture("second.png", *CodedPicture(128, 64)));
    EXPECT_EQ(framing().LocalScaleVector, engine::Vec3(1, 1, 1));
    EXPECT_EQ(framing().value, Vec2(0, 0));
    EXPECT_EQ(pictureRect().anchoredPosition(), Vec2(0, 0));
    EXPECT_EQ(pictureRect().sizeDelta(), Vec2(128, 64) * capture().ScaleFactorForImage);
}

// Two fingers that both move zoom one step of 0.07 a frame, between 0.5 and 2; one resting finger does not;
// the mouse wheel over the picture and the + and - keys step the same.
TEST_F(GalleryCapture, TwoMovingFingersZoomInStepsBetweenTheLimits) {
    Cameras({kPhoto});
    OpenCaptureScreen();
    Pick(WritePicture("coded.png", *CodedPicture()));
    const float base = capture().ZoomLimit;
    auto shownWidth = [&] { return pictureRect().sizeDelta().x; };

    TwoFingers(5, {0, 0}, {6, 0});  // one finger rests
    EXPECT_FLOAT_EQ(zoom(), 1.0f);
    TwoFingers(3, {-3, 0}, {3, 0});  // apart: three steps
    EXPECT_NEAR(zoom(), 1.21f, 1e-5f);
    EXPECT_NEAR(shownWidth(), 1.21f * base * 256, 1e-2f);
    EXPECT_NEAR(capture().ScaleFactorForImage, 1.21f * base, 1e-5f);
    TwoFingers(12, {-3, 0}, {3, 0});  // fifteen in all from 1: exactly the limit
    EXPECT_FLOAT_EQ(zoom(), 2.0f);
    TwoFingers(4, {-3, 0}, {3, 0});
    EXPECT_FLOAT_EQ(zoom(), 2.0f) << "at 2 spreading does nothing";
    TwoFingers(22, {3, 0}, {-3, 0}, 400);  // together
    EXPECT_FLOAT_EQ(zoom(), 0.5f);
    TwoFingers(3, {3, 0}, {-3, 0}, 400);
    EXPECT_FLOAT_EQ(zoom(), 0.5f) << "at 0.5 pinching does nothing";

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = engine::Screen::width() / 2;
    motion.motion.y = engine::Screen::height() / 2;
    SdlEvent(motion);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    SdlEvent(wheel);
    EXPECT_NEAR(zoom(), 0.57f, 1e-5f) << "a wheel notch up is one step";
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_EQUALS;
    SdlEvent(key);
    key.type = SDL_KEYUP;
    SdlEvent(key);
    EXPECT_NEAR(zoom(), 0.64f, 1e-5f) << "the + key (unshifted =) is one step";
    harness->PressKey(engine::KeyCode::Minus);
    EXPECT_NEAR(zoom(), 0.57f, 1e-5f);
}

// The gallery capture cuts the mask out of the picture where the player framed it: every pixel of the face
// comes from the place the drag and the zoom put under the mask.
TEST_F(GalleryCapture, TheFaceIsCutWhereTheFramedPictureLiesUnderTheMask) {
    Cameras({kPhoto});
    OpenCaptureScreen();
    Pick(WritePicture("coded.png", *CodedPicture()));
    Drag(Vec2{40, -30} * unit());
    for (int i = 0; i < 3; ++i) harness->PressKey(engine::KeyCode::Plus);
    const float scale = capture().ScaleFactorForImage;
    const Vec2 value = framing().value;
    ASSERT_NEAR(value.x, 40, 0.01f);
    Capture();

    // Where the mask's opaque area begins on the picture, as the capture must find it.
    const auto& maskTexture = *screen()->SelectionMask->sprite()->texture();
    auto mask = game::photo_pixels::Resized(maskTexture, static_cast<int>(maskTexture.width() / scale),
                                            static_cast<int>(maskTexture.height() / scale));
    const auto area =
        game::photo_pixels::OpaqueArea(*game::photo_pixels::CutOut(*CodedPicture(), *mask, 0, 0));
    ASSERT_TRUE(area);
    const int x0 = (256 - mask->width()) / 2 - static_cast<int>(value.x / scale) + area->x;
    const int y0 = (256 - mask->height()) / 2 - static_cast<int>(value.y / scale) + area->y;

    auto face = ReadFace(Face("Neutral"));
    ASSERT_TRUE(face);
    const auto& p = *face->picture;
    EXPECT_EQ(p.width(), area->width);
    EXPECT_EQ(p.height(), area->height);
    int opaque = 0, wrong = 0;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            const Color32 c = p.GetPixel32(x, y);
            if (c.a == 0) continue;
            ++opaque;
            if (c != Color32{static_cast<std::uint8_t>(x0 + x), static_cast<std::uint8_t>(y0 + y), 128, 255})
                ++wrong;
        }
    EXPECT_GT(opaque, p.width() * p.height() / 2);
    EXPECT_EQ(wrong, 0) << "face pixels that are not the picture's at (" << x0 << ", " << y0 << ") + (x, y)";
}

// The picture is framed in canvas units, as the mask is: the same zoom and size on screen at any window size.
TEST_F(GalleryCapture, APictureIsFramedTheSameAtEveryWindowSize) {
    std::optional<float> zoom;
    std::optional<Vec2> size;
    for (const auto [w, h] : {std::pair{540, 960}, std::pair{720, 1280}, std::pair{1080, 1920}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        harness.reset();
        harness.emplace();
        engine::Screen::SetSize(w, h);
        Cameras({kPhoto});
        OpenCaptureScreen();
        Pick(WritePicture("coded.png", *CodedPicture(640, 640)));
        ASSERT_TRUE(capture().GalleryPhoto);
        if (!zoom) zoom = capture().ScaleFactorForImage, size = pictureRect().sizeDelta();
        EXPECT_EQ(capture().ScaleFactorForImage, *zoom);
        EXPECT_EQ(pictureRect().sizeDelta(), *size);
    }
    engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
}

// Picking a gender after a gallery pick drops the picture from view and captures from the camera again.
TEST_F(GalleryCapture, ChangingGenderAfterAPickReturnsToTheCamera) {
    Cameras({kPhoto});
    OpenCaptureScreen();
    Pick(WritePicture("coded.png", *CodedPicture()));
    auto* galleryView = capture().mRawImg2->transform().parent();
    ASSERT_TRUE(galleryView->gameObject().activeSelf());
    EXPECT_FALSE(capture().mRawImg->isActiveAndEnabled())
        << "the live picture does not show around the gallery picture: what is seen is what is cut";
    ASSERT_TRUE(harness->PressButton("Female"));
    harness->Step();
    EXPECT_FALSE(capture().GalleryPhoto);
    EXPECT_FALSE(galleryView->gameObject().activeSelf());
    EXPECT_TRUE(capture().mRawImg->isActiveAndEnabled());
    Capture();
    auto face = ReadFace(Face("Neutral"));
    ASSERT_TRUE(face);
    const Color32 middle = face->picture->GetPixel32(face->picture->width() / 2, face->picture->height() / 2);
    EXPECT_NE(middle.b, 128) << "the face is the camera's, not the coded picture's";
}

// Find face: on a photograph with the face off-centre the largest face's centre comes under the mask's
// centre, in the framing's own zoom steps; on a landscape it says there is no face and changes nothing.
TEST_F(GalleryCapture, FindFaceCentresTheFaceUnderTheMaskAndLeavesALandscapeAlone) {
    if (!platform::FaceFinder::Available()) GTEST_SKIP() << "built without face detection";
    Cameras({kPhoto});
    OpenCaptureScreen();
    std::string error;
    const auto photo = platform::LoadPicture(kPhoto.string(), 0, error);
    ASSERT_TRUE(photo) << error;
    auto offCentre = engine::Texture2D::Create(640, 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const int px = x - 300, py = y - 30;  // the photo's place: right and low
            offCentre->SetPixel(x, y,
                                px >= 0 && py >= 0 && px < photo->width() && py < photo->height()
                                    ? photo->GetPixel32(px, py)
                                    : Color32{120, 120, 120, 255});
        }
    Pick(WritePicture("off-centre.png", *offCentre));
    ASSERT_TRUE(harness->PressButton("AutoFrame"));
    EXPECT_FALSE(screen()->txtMessage->gameObject().activeInHierarchy()) << screen()->txtMessage->text();
    const auto face = platform::FaceFinder::LargestFace(*capture().ImageTexture, error);
    ASSERT_TRUE(face);
    const float scale = capture().ScaleFactorForImage;
    const Vec2 underMask = Vec2{320, 240} - framing().value / scale;
    EXPECT_NEAR(underMask.x, face->x + face->width / 2, 3);
    EXPECT_NEAR(underMask.y, face->y + face->height / 2, 3);
    const float steps = (zoom() - 1) / game::DragingImage::kStep;
    if (zoom() != game::DragingImage::kMaxScale) {
        EXPECT_NEAR(steps, std::round(steps), 1e-3f) << "zoomed in whole steps";
    }
    EXPECT_NE(zoom(), 1.0f);

    Pick(kLandscape);
    ASSERT_TRUE(harness->PressButton("AutoFrame"));
    EXPECT_NE(screen()->txtMessage->text().find("No face was found"), std::string::npos);
    EXPECT_EQ(framing().LocalScaleVector, engine::Vec3(1, 1, 1));
    EXPECT_EQ(framing().value, Vec2(0, 0));
}

// Big-endian 32 bits, for hand-made PNG chunks.
std::string Be32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}
// A PNG of a header and an end only, claiming w x h.
std::string PngHeaderOnly(std::uint32_t w, std::uint32_t h, const std::string& data = {}) {
    std::string png = "\x89PNG\r\n\x1a\n";
    png += Be32(13) + "IHDR" + Be32(w) + Be32(h) + std::string("\x01\x00\x00\x00\x00", 5) + Be32(0);
    if (!data.empty()) png += Be32(static_cast<std::uint32_t>(data.size())) + "IDAT" + data + Be32(0);
    return png + Be32(0) + "IEND" + Be32(0);
}

// A file that is no usable picture is named in a message on the capture screen and changes nothing: the
// picture framed before stays, and nothing is written.
TEST_F(GalleryCapture, AnUnusablePictureSaysWhyAndChangesNothing) {
    Cameras({kPhoto});
    OpenCaptureScreen();
    const auto good = engine::ReadFile(WritePicture("good.png", *CodedPicture()).string());
    const auto jpeg = engine::ReadFile(kPhoto.string());
    ASSERT_TRUE(good && jpeg);
    // 8000 x 8000 one-bit rows of zeros: a few kilobytes that unpack to a quarter of a gigabyte.
    const std::string zeros(8000 * 1001, '\0');
    std::string packed(compressBound(zeros.size()), '\0');
    uLongf packedSize = packed.size();
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                        reinterpret_cast<const Bytef*>(zeros.data()), zeros.size(), 9),
              Z_OK);
    packed.resize(packedSize);

    struct Row {
        const char* name;
        std::string bytes;
        const char* says;
    } const rows[] = {
        {"empty.png", "", "The file \"empty.png\" is empty."},
        {"notes.png", "These are my notes, not a picture.\n", "\"notes.png\" is not a picture"},
        {"cut.png", good->substr(0, good->size() / 2), "\"cut.png\" is damaged or cut short"},
        {"cut.jpg", jpeg->substr(0, jpeg->size() * 2 / 3), "\"cut.jpg\" is damaged or cut short"},
        {"huge.png", PngHeaderOnly(20000, 20000), "is 20000 x 20000 pixels; pictures up to 8192"},
        {"bomb.png", PngHeaderOnly(8000, 8000, packed),
         "\"bomb.png\" unpacks to far more than its file holds"},
    };
    Pick(WritePicture("framed.png", *CodedPicture(64, 64)));
    ASSERT_TRUE(capture().GalleryPhoto);
    const auto framed = capture().ImageTexture;
    for (const auto& row : rows) {
        Pick(Write(row.name, row.bytes));
        ASSERT_TRUE(screen()->txtMessage->gameObject().activeInHierarchy()) << row.name;
        EXPECT_NE(screen()->txtMessage->text().find(row.says), std::string::npos)
            << row.name << " said: " << screen()->txtMessage->text();
        EXPECT_EQ(capture().ImageTexture, framed) << row.name;
        EXPECT_EQ(capture().mRawImg2->texture(), framed) << row.name;
    }
    EXPECT_FALSE(std::filesystem::exists(Face("Neutral")));

    // The same through a file dropped onto the window; a good one is then framed.
    const std::string dropped = Write("dropped.txt", "plain text").string();
    SDL_Event drop{};
    drop.type = SDL_DROPFILE;
    drop.drop.file = const_cast<char*>(dropped.c_str());
    SdlEvent(drop);
    EXPECT_NE(screen()->txtMessage->text().find("\"dropped.txt\" is not a picture"), std::string::npos);
    EXPECT_EQ(capture().ImageTexture, framed);
    const std::string picture = WritePicture("dropped.png", *CodedPicture(100, 50)).string();
    drop.drop.file = const_cast<char*>(picture.c_str());
    SdlEvent(drop);
    EXPECT_FALSE(screen()->txtMessage->gameObject().activeInHierarchy());
    ASSERT_NE(capture().ImageTexture, framed);
    EXPECT_EQ(capture().ImageTexture->width(), 100);
}

}  // namespace

namespace {

// A picture too small for a face says so, naming the file it came from, not that the mask has no face area;
// a camera whose frames are 2 pixels high says so too. Nothing is written.
TEST_F(GalleryCapture, APictureTooSmallForAFaceSaysSoAndNamesTheFile) {
    Cameras({kPhoto});
    OpenCaptureScreen();
    const struct {
        const char* name;
        int w, h;
    } pictures[] = {{"dot.png", 1, 1}, {"four.png", 2, 2}, {"strip.png", 8192, 4}};
    auto captureSays = [&]() {
        capture().captureProblem.clear();
        EXPECT_TRUE(harness->PressButton("Capture"));
        EXPECT_TRUE(harness->StepUntil(
            [&] { return !capture().captureProblem.empty() && !screen()->loader->activeInHierarchy(); },
            300));
        harness->Step();
        return screen()->txtMessage->text();
    };
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.name);
        Pick(WritePicture(p.name, *CodedPicture(p.w, p.h)));
        if (!capture().GalleryPhoto) {
            // Refused at the pick already: then for its size, and by name.
            EXPECT_NE(screen()->txtMessage->text().find(p.name), std::string::npos);
            continue;
        }
        ASSERT_TRUE(WaitFor("Capture"));
        const std::string said = captureSays();
        EXPECT_NE(said.find(std::string("The picture \"") + p.name + "\" is too small for a face"),
                  std::string::npos)
            << said;
        EXPECT_EQ(said.find("no face area"), std::string::npos) << said;
    }
    EXPECT_FALSE(std::filesystem::exists(Face("Neutral")));
}

TEST_F(AvatarCapture, ACameraFrameTooSmallForAFaceSaysSo) {
    auto strip = engine::Texture2D::Create(640, 2);
    const auto png = strip->EncodeToPNG();
    const auto file = harness->root() / "strip.png";
    ASSERT_TRUE(engine::WriteFileAtomic(file, std::string(png.begin(), png.end())));
    Cameras({file});
    OpenCaptureScreen();
    ASSERT_TRUE(harness->PressButton("Capture"));
    ASSERT_TRUE(harness->StepUntil(
        [&] {
            return !screen()->photoCapture->captureProblem.empty() && !screen()->loader->activeInHierarchy();
        },
        300));
    harness->Step();
    EXPECT_NE(
        screen()->txtMessage->text().find("The camera picture is too small for a face (640 x 2 pixels)"),
        std::string::npos)
        << screen()->txtMessage->text();
    EXPECT_FALSE(std::filesystem::exists(Face("Neutral")));
}

}  // namespace
