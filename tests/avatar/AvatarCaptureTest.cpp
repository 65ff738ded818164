#include "avatar/CaptureFixture.h"

namespace {

using namespace capture_tests;

// The whole first visit: three faces taken and checked, the last panel, level selection, and a level whose
// character wears them; a later start of the game reads them back.
TEST_F(AvatarCapture, AFirstVisitTakesThreeFacesThatTheCharacterWears) {
    Cameras({kPhoto});
    OpenCaptureScreen();
    EXPECT_EQ(Label(), "Neutral");
    const char* const labels[] = {"Neutral", "Open Mouth", "Angry"};
    for (int r = 0; r < 3; ++r) {
        Capture();
        EXPECT_EQ(Label(), labels[r]) << "the header names the face in the preview";
        ASSERT_TRUE(harness->PressButton("Next"));
        harness->Step();
        if (r < 2) EXPECT_EQ(Label(), labels[r + 1]) << "and the next one once the player moves on";
    }
    for (const char* stem : {"Neutral", "Open_Mouth", "Angry"}) {
        const auto face = ReadFace(Face(stem));
        ASSERT_TRUE(face);
        const auto& p = *face->picture;
        // The mask is 600 units, the camera picture 6 units a pixel: about 100 camera pixels across.
        EXPECT_NEAR(p.width(), 95, 8) << stem;
        EXPECT_NEAR(p.height(), 95, 8) << stem;
        for (auto corner : {Color32{p.GetPixel32(0, 0)}, p.GetPixel32(p.width() - 1, p.height() - 1)})
            EXPECT_EQ(corner, (Color32{255, 255, 255, 0})) << stem << ": corners lie outside the face";
        // Below the middle, between the eyes and the mouth: skin.
        const Color32 cheek = p.GetPixel32(p.width() / 2, p.height() * 2 / 5);
        EXPECT_EQ(cheek.a, 255);
        EXPECT_TRUE(cheek.r > 150 && cheek.r > cheek.g && cheek.g > cheek.b)
            << stem << " shows (" << int(cheek.r) << ", " << int(cheek.g) << ", " << int(cheek.b) << ")";
    }
    EXPECT_FALSE(std::filesystem::exists(Face("Finish")));

    ASSERT_TRUE(screen()->ScreenShotUIPanel->activeInHierarchy());
    ASSERT_TRUE(harness->PressButton("Skip"));
    harness->Step();
    EXPECT_EQ(screen(), nullptr);
    EXPECT_EQ(manager().gameState, GameState::LEVEL_SELECTION);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("AvatarSelected"), 1);

    auto wearsTheFiles = [&] {
        ASSERT_TRUE(harness->PressButton("Level01"));
        ASSERT_TRUE(harness->StepUntil([&] { return manager().gameState == GameState::STATE_GAMEPLAY; }, 10));
        harness->Step();
        auto& character = *manager().character;
        const auto neutral = ReadFace(Face("Neutral"));
        ASSERT_TRUE(neutral && character.faceMaterialRender);
        const auto& worn = character.faceMaterialRender->material()->mainTexture;
        ASSERT_TRUE(worn);
        EXPECT_EQ(worn->width(), neutral->picture->width());
        EXPECT_EQ(worn->cpuPixels() ? *worn->cpuPixels() : std::vector<Color32>{},
                  neutral->picture->GetPixels32());
    };
    wearsTheFiles();

    // Another start of the game, with the files the first one left.
    std::vector<std::pair<std::string, std::string>> kept;
    for (const char* stem : {"Neutral", "Open_Mouth", "Angry"})
        kept.emplace_back(stem, *engine::ReadFile(Face(stem)));
    harness.reset();
    harness.emplace();
    for (const auto& [stem, bytes] : kept) ASSERT_TRUE(engine::WriteFileAtomic(Face(stem.c_str()), bytes));
    ASSERT_TRUE(BootToMenu(1));
    ASSERT_TRUE(harness->PressButton("Play"));
    harness->Step();
    wearsTheFiles();
}

// A retake replaces the reaction being previewed and nothing else. The second camera shows two coloured
// halves: the front camera's picture is mirrored, as players expect of a selfie, the back camera's is not.
TEST_F(AvatarCapture, RetakeReplacesOnlyThePreviewedFaceAndTheFrontCameraIsMirrored) {
    const auto halves = harness->root() / "halves.png";
    const auto png = HalvesPng();
    ASSERT_TRUE(engine::WriteFileAtomic(halves, std::string(png.begin(), png.end())));
    Cameras({halves, halves});  // back, front
    OpenCaptureScreen(1);
    const auto& cameras = platform::CameraService::Current().devices();
    EXPECT_EQ(screen()->photoCapture->webCamTexture->deviceName, cameras[0].name)
        << "the preview ends on the back camera";

    auto leftOf = [&](const char* stem) {
        const auto face = ReadFace(Face(stem));
        return face ? face->picture->GetPixel32(face->picture->width() / 4, face->picture->height() / 2)
                    : Color32{};
    };
    Capture();
    EXPECT_EQ(leftOf("Neutral"), (Color32{230, 20, 20, 255})) << "back camera: red stays left";
    const auto neutral = engine::ReadFile(Face("Neutral"));
    ASSERT_TRUE(harness->PressButton("Next"));
    harness->Step();
    Capture();
    const auto firstOpenMouth = engine::ReadFile(Face("Open_Mouth"));

    ASSERT_TRUE(harness->PressButton("Retake"));
    harness->Step();
    EXPECT_EQ(Label(), "Open Mouth");
    ASSERT_TRUE(harness->PressButton("SwapCamera"));
    harness->Step();
    EXPECT_EQ(screen()->photoCapture->webCamTexture->deviceName, cameras[1].name);
    Capture();
    EXPECT_EQ(leftOf("Open_Mouth"), (Color32{20, 230, 20, 255})) << "front camera: mirrored";
    EXPECT_EQ(engine::ReadFile(Face("Neutral")), neutral) << "the neutral face is untouched";
    EXPECT_NE(engine::ReadFile(Face("Open_Mouth")), firstOpenMouth);
    EXPECT_FALSE(std::filesystem::exists(Face("Angry")));
    EXPECT_EQ(Label(), "Open Mouth");
    ASSERT_TRUE(harness->PressButton("Next"));
    harness->Step();
    EXPECT_EQ(Label(), "Angry");
}

// What the capture refuses to do, each time with a message on the screen, the files untouched and the
// capture button awake again.
TEST_F(AvatarCapture, ACaptureThatCannotSaveSaysSoAndWritesNothing) {
    struct Case {
        const char* what;
        std::function<void(Harness&)> spoil;
        const char* message;
    } cases[] = {
        {"a mask without a face area",
         [](Harness&) {
             auto empty = engine::Texture2D::Create(600, 600);
             game::PhotoCapture::instance->m_selection->SetSprite(
                 engine::Sprite::Create(empty, {0, 0, 600, 600}, {0.5f, 0.5f}, 1));
         },
         "no face area"},
        {"a file that cannot be written",
         [](Harness& h) { std::filesystem::create_directories(h.dataDir() / "Neutral.png" / "in the way"); },
         "could not be saved"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        harness.reset();
        harness.emplace();
        Cameras({kPhoto});
        OpenCaptureScreen(1);
        c.spoil(*harness);
        ASSERT_TRUE(harness->PressButton("Capture"));
        ASSERT_TRUE(
            harness->StepUntil([&] { return screen()->txtMessage->gameObject().activeInHierarchy(); }, 200));
        EXPECT_NE(screen()->txtMessage->text().find(c.message), std::string::npos)
            << screen()->txtMessage->text();
        EXPECT_FALSE(engine::FileExists(Face("Neutral")));
        EXPECT_FALSE(screen()->PreviewOverlay->activeInHierarchy());
        EXPECT_FALSE(screen()->loader->activeInHierarchy());
        EXPECT_TRUE(Pressable("Capture"));
        EXPECT_EQ(Label(), "Neutral");
    }
}

// Whatever turn the camera reports, the face comes out upright and unmirrored from the back camera.
TEST_F(AvatarCapture, TheBackCamerasFaceComesOutUprightAtEveryVideoRotation) {
    for (int rotation : {0, 90, 180, 270}) {
        SCOPED_TRACE("rotation " + std::to_string(rotation));
        harness.reset();
        harness.emplace();
        const auto halves = harness->root() / "halves.png";
        const auto png = HalvesPng();
        ASSERT_TRUE(engine::WriteFileAtomic(halves, std::string(png.begin(), png.end())));
        Cameras({halves}, rotation);
        OpenCaptureScreen(1);
        Capture();
        const auto face = ReadFace(Face("Neutral"));
        ASSERT_TRUE(face);
        const auto& p = *face->picture;
        EXPECT_EQ(p.GetPixel32(p.width() / 4, p.height() / 2), (Color32{230, 20, 20, 255}));
        EXPECT_EQ(p.GetPixel32(p.width() * 3 / 4, p.height() / 2), (Color32{20, 230, 20, 255}));
    }
}

// The camera picture's layout: the screen opens the camera the swap logic settles on (the first of a
// back-and-front pair) at once and silently, and each press of the swap button clicks and alternates; with
// one camera it reopens that one. The 320 x 240 photo turned for 90 degrees comes as 240 x 320 frames:
// 1440 div 320 = 4 canvas units a pixel.
TEST_F(AvatarCapture, TheCameraPictureIsLaidOutAndTheSwapButtonAlternates) {
    Cameras({kPhoto, kPhoto}, 90);
    ASSERT_TRUE(BootToMenu(1));
    ASSERT_TRUE(harness->PressButton("Avatar"));
    ASSERT_TRUE(harness->StepUntil([&] { return screen() != nullptr; }, 60));
    harness->Step();
    auto& capture = *screen()->photoCapture;
    ASSERT_TRUE(capture.webCamTexture);
    const auto devices = platform::CameraService::Current().devices();
    EXPECT_EQ(capture.webCamTexture->deviceName, devices[0].name) << "the back camera opens straight away";
    EXPECT_FALSE(Pressable("Capture"));
    auto clicks = [] { return game::SoundManager::instance->hitButtonSource->PlayCount("Click"); };
    const int before = clicks();

    ASSERT_TRUE(WaitFor("Capture"));
    EXPECT_EQ(clicks(), before) << "opening the camera is silent";
    EXPECT_EQ(capture.webCamTexture->deviceName, devices[0].name);
    EXPECT_FALSE(capture.isFrontCamera);
    EXPECT_EQ(capture.ScaleFactor, 4);
    const auto size = capture.mRawImg->rectTransform()->sizeDelta();
    EXPECT_EQ(size, (engine::Vec2{960, 1280}));
    EXPECT_NEAR(capture.mRawImg->transform().localEulerAngles().z, 270, 0.01)
        << "turned 90 degrees clockwise";
    EXPECT_EQ(capture.mRawImg->color(), engine::Color::white());

    ASSERT_TRUE(harness->PressButton("SwapCamera"));
    harness->Step();
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_EQ(capture.webCamTexture->deviceName, devices[1].name);
    EXPECT_FALSE(Pressable("SwapCamera")) << "no second switch while one runs";
    ASSERT_TRUE(WaitFor("SwapCamera"));
    EXPECT_TRUE(capture.isFrontCamera);
    EXPECT_NEAR(std::abs(capture.mRawImg->transform().localEulerAngles().y), 180, 0.01)
        << "the front camera shows mirrored";

    harness.reset();
    harness.emplace();
    Cameras({kPhoto});
    OpenCaptureScreen(1);
    ASSERT_TRUE(harness->PressButton("SwapCamera"));
    ASSERT_TRUE(WaitFor("SwapCamera"));
    EXPECT_EQ(screen()->photoCapture->webCamTexture->deviceName,
              platform::CameraService::Current().devices()[0].name);
    EXPECT_FALSE(screen()->photoCapture->isFrontCamera) << "one camera: the flag stays";
}

// The screen finds the camera refused (the permission was taken back after the game manager saw it granted):
// it logs so and finishes at once, as its skip does; no face is written.
TEST_F(AvatarCapture, WithoutCameraPermissionTheScreenFinishesAtOnce) {
    struct RefusedLater final : platform::Permissions {
        int asked = 0;
        bool HasUserAuthorizedPermission(std::string_view) override { return ++asked <= 2; }
        void RequestUserPermission(std::string_view) override {}
    };
    platform::Permissions::Use(std::make_shared<RefusedLater>());
    Cameras({kPhoto});
    ASSERT_TRUE(BootToMenu(0));
    ASSERT_TRUE(harness->PressButton("Play"));
    ASSERT_TRUE(harness->StepUntil([&] { return manager().gameState == GameState::LEVEL_SELECTION; }, 60));
    platform::Permissions::Use(nullptr);
    EXPECT_TRUE(harness->Logged("Camera Permission not present. Go to settings."));
    EXPECT_EQ(screen(), nullptr);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("AvatarSelected"), 1);
    EXPECT_FALSE(std::filesystem::exists(Face("Neutral")));
}

// A double tap on the first Play opens one screen; Escape on it is its Back: a player who came to play plays,
// with the packed faces (the Photo button captures later). Back from the Photo button's screen goes home.
TEST_F(AvatarCapture, ADoubleTapOpensOneScreenAndEscapeLeavesIt) {
    ASSERT_TRUE(BootToMenu(0));
    ASSERT_TRUE(harness->PressButton("Play"));
    harness->Step();
    ASSERT_TRUE(harness->PressButton("Play"));  // the menu is still up while the capture starts
    ASSERT_TRUE(harness->StepUntil([&] { return screen() != nullptr; }, 60));
    harness->Step(30);
    EXPECT_EQ(engine::FindObjectsOfType<AvatarCaptureScreen>().size(), 1u);

    harness->PressKey(engine::KeyCode::Escape);
    harness->Step();
    EXPECT_EQ(screen(), nullptr);
    EXPECT_EQ(manager().gameState, GameState::LEVEL_SELECTION);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("AvatarSelected"), 1);
    EXPECT_FALSE(std::filesystem::exists(Face("Neutral")));

    harness->PressKey(engine::KeyCode::Escape);
    ASSERT_TRUE(harness->StepUntil([&] { return manager().gameState == GameState::MAIN_MENU; }, 10));
    harness->Step();
    ASSERT_TRUE(harness->PressButton("Avatar"));
    ASSERT_TRUE(harness->StepUntil([&] { return screen() != nullptr; }, 60));
    harness->Step();
    ASSERT_TRUE(harness->PressButton("Back"));
    harness->Step();
    EXPECT_EQ(screen(), nullptr);
    EXPECT_EQ(manager().gameState, GameState::MAIN_MENU);
}

}  // namespace
