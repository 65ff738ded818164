#include "avatar/CaptureFixture.h"
#include "platform/MainThread.h"

namespace {

using namespace capture_tests;

class BoothStart : public AvatarCapture {
  protected:
    std::shared_ptr<platform::ScriptedGallery> gallery = std::make_shared<platform::ScriptedGallery>();
    void SetUp() override { platform::GalleryPicker::Use(gallery); }

    // Boots to the menu and presses Play on a first visit; returns once the screen has had its first frame.
    void OpenFromPlay() {
        ASSERT_TRUE(BootToMenu(0));
        ASSERT_TRUE(harness->PressButton("Play"));
        ASSERT_TRUE(harness->StepUntil([&] { return screen() != nullptr; }, 60));
        harness->Step();
    }
    std::string CameraLine() const {
        const auto& line = screen()->txtCamera;
        return line && line->gameObject().activeInHierarchy() ? line->text() : std::string();
    }
    static bool Shown(const char* name) { return engine::GameObject::Find(name) != nullptr; }
};

// A machine without a camera: the screen says so as it opens, not after the shutter; the gallery and the
// default face are on offer and a picked picture can be captured.
TEST_F(BoothStart, WithoutACameraTheScreenSaysSoAndOffersTheGalleryAndTheDefaultFace) {
    OpenFromPlay();
    EXPECT_NE(CameraLine().find("There is no camera here"), std::string::npos) << CameraLine();
    EXPECT_FALSE(Pressable("Capture")) << "nothing to capture yet";
    EXPECT_FALSE(Shown("SwapCamera"));
    EXPECT_TRUE(Pressable("Gallery"));
    EXPECT_TRUE(Pressable("DefaultFace"));

    const auto picture = harness->root() / "face.jpg";
    std::filesystem::copy_file(kPhoto, picture);
    gallery->Queue(picture.string());
    ASSERT_TRUE(harness->PressButton("Gallery"));
    harness->Step(3);
    ASSERT_TRUE(screen()->photoCapture->GalleryPhoto);
    EXPECT_EQ(CameraLine(), "");
    EXPECT_FALSE(Shown("DefaultFace"));
    Capture();
    EXPECT_TRUE(std::filesystem::exists(Face("Neutral")));
}

// "Play with the default face" and Back both lead a player who came to play into the level selection with
// the packed faces; the capture counts as done.
TEST_F(BoothStart, WithoutACameraThePlayerGetsToTheLevelsEitherWay) {
    for (const char* button : {"DefaultFace", "Back"}) {
        SCOPED_TRACE(button);
        harness.reset();
        harness.emplace();
        OpenFromPlay();
        ASSERT_TRUE(harness->PressButton(button));
        harness->Step();
        EXPECT_EQ(screen(), nullptr);
        EXPECT_EQ(manager().gameState, GameState::LEVEL_SELECTION);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("AvatarSelected"), 1);
        EXPECT_FALSE(std::filesystem::exists(Face("Neutral")));
        harness->PressKey(engine::KeyCode::Escape);
        ASSERT_TRUE(harness->StepUntil([&] { return manager().gameState == GameState::MAIN_MENU; }, 10));
        harness->Step();
        ASSERT_TRUE(harness->PressButton("Play"));
        harness->Step(2);
        EXPECT_EQ(manager().gameState, GameState::LEVEL_SELECTION) << "Play now goes straight to the levels";
    }
}

// With a camera: "Starting the camera…" from the screen's first frame, and the picture as soon as the camera
// has one (a virtual camera answers at once): no fixed waits before it.
TEST_F(BoothStart, TheCameraPictureShowsWithTheCamerasFirstFrame) {
    Cameras({kPhoto});
    ASSERT_TRUE(BootToMenu(0));
    ASSERT_TRUE(harness->PressButton("Play"));
    ASSERT_TRUE(harness->StepUntil([&] { return screen() != nullptr; }, 60));
    EXPECT_EQ(CameraLine(), "Starting the camera\u2026") << "before the camera opens";
    EXPECT_FALSE(Shown("DefaultFace"));
    int frames = 0;
    ASSERT_TRUE(harness->StepUntil(
        [&] {
            ++frames;
            return Pressable("Capture");
        },
        600));
    EXPECT_LE(frames, 15) << "frames from the screen's first to a live picture";
    EXPECT_EQ(screen()->photoCapture->mRawImg->color(), engine::Color::white());
    EXPECT_EQ(CameraLine(), "");
}

// A camera the player did not allow: a browser's answer to its prompt, which only a browser gives (the page's
// own test takes it there, tests/web); here a stream that reports the refusal as the browser's does.
class RefusedCameras final : public platform::CameraService {
    struct Refused final : platform::CameraStream {
        bool TakeFrame(platform::CameraFrame&) override { return false; }
        std::optional<std::string> failure() const override { return "the camera was not allowed"; }
        bool refused() const override { return true; }
    };

  public:
    std::vector<platform::WebCamDevice> devices() override { return {{"Camera 1", true}}; }
    std::unique_ptr<platform::CameraStream> Open(const std::string&, int, int, std::string&) override {
        return std::make_unique<Refused>();
    }
};

// A camera that cannot be opened, or is not allowed, says so, and the screen offers what works without one.
TEST_F(BoothStart, ACameraThatFailsSaysSoAndOffersTheDefaultFace) {
    struct Case {
        const char* what;
        std::function<void()> cameras;
        const char* line;
    } cases[] = {
        {"a camera that cannot be opened", [this] { Cameras({harness->root() / "missing.jpg"}); },
         "The camera does not work"},
        {"a camera that is not allowed",
         [] { platform::CameraService::Use(std::make_shared<RefusedCameras>()); },
         "The camera is not allowed. Pick a picture, or play with the default face."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        harness.reset();
        harness.emplace();
        c.cameras();
        OpenFromPlay();
        ASSERT_TRUE(harness->StepUntil([&] { return Pressable("DefaultFace"); }, 60));
        EXPECT_NE(CameraLine().find(c.line), std::string::npos) << CameraLine();
        EXPECT_FALSE(Pressable("Capture"));
        EXPECT_TRUE(Pressable("Gallery"));
    }
}

// A camera whose frames change shape while it plays (a browser's, as the phone turns) is laid out again for
// each shape, at the scale the layout gives every camera.
TEST_F(BoothStart, TheCameraPictureFollowsFramesThatChangeShape) {
    const auto frames = harness->root() / "turning";
    std::filesystem::create_directories(frames);
    for (const auto& [name, w, h] : {std::tuple{"0.png", 320, 240}, std::tuple{"1.png", 240, 320}}) {
        const auto png = engine::Texture2D::Create(w, h)->EncodeToPNG();
        ASSERT_TRUE(engine::WriteFileAtomic(frames / name, std::string(png.begin(), png.end())));
    }
    Cameras({frames});
    OpenFromPlay();
    ASSERT_TRUE(harness->StepUntil([&] { return Pressable("Capture"); }, 600));
    auto& capture = *screen()->photoCapture;
    for (const auto& [w, h] : {std::pair{240, 320}, std::pair{320, 240}}) {
        ASSERT_TRUE(harness->StepUntil([&] { return capture.webCamTexture->width() == w; }, 60)) << w;
        const float scale = static_cast<float>(std::max(1, 1440 / h));
        EXPECT_EQ(capture.ScaleFactor, scale) << w;
        EXPECT_EQ(capture.mRawImg->rectTransform()->sizeDelta(), (engine::Vec2{scale * w, scale * h})) << w;
    }
}

}  // namespace

namespace {

// A picker with no dialog to show answers with no path and says why: the screen shows that, so that a press
// of the gallery button never does nothing.
TEST_F(BoothStart, APickWithNoDialogToShowSaysSoOnTheScreen) {
    struct NoDialog final : platform::GalleryPicker {
        Permission PickImage(const std::string&, const std::string&, Answer answer) override {
            platform::MainThread::Post([answer] { answer(""); });
            return Permission::Granted;
        }
        std::string pickProblem() const override { return "There is no file dialog here."; }
    };
    platform::GalleryPicker::Use(std::make_shared<NoDialog>());
    OpenFromPlay();
    ASSERT_TRUE(harness->PressButton("Gallery"));
    harness->Step(3);
    ASSERT_TRUE(screen()->txtMessage->gameObject().activeInHierarchy());
    EXPECT_EQ(screen()->txtMessage->text(), "There is no file dialog here.");
}

}  // namespace
