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

// A camera that cannot be opened says so, and the screen offers what works without one.
TEST_F(BoothStart, ACameraThatFailsSaysSoAndOffersTheDefaultFace) {
    Cameras({harness->root() / "missing.jpg"});
    OpenFromPlay();
    ASSERT_TRUE(harness->StepUntil([&] { return Pressable("DefaultFace"); }, 60));
    EXPECT_NE(CameraLine().find("The camera does not work"), std::string::npos) << CameraLine();
    EXPECT_FALSE(Pressable("Capture"));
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
