#include "avatar/CaptureFixture.h"
#include "avatar/GalleryPickerView.h"
#include "avatar/ScreenShotCapture.h"
#include "engine/gfx/Camera.h"
#include "platform/ShareSheet.h"
#include "support/OffscreenGl.h"

namespace {

using namespace capture_tests;

class ScreenshotShare : public AvatarCapture {
  protected:
    std::shared_ptr<platform::RecordingShare> sheet = std::make_shared<platform::RecordingShare>();
    void SetUp() override { platform::ShareSheet::Use(sheet); }
    void TearDown() override {
        AvatarCapture::TearDown();
        platform::ShareSheet::Use(nullptr);
    }
};

// After the third face the last panel shows the stage with the character wearing it; Share renders the
// stage at UpScale times the camera's size on a transparent background into "shared img.png" and hands that
// to the share sheet; the camera is left as it was; Play hides the stage again.
TEST_F(ScreenshotShare, TheLastPanelShowsTheStageAndShareHandsOverItsPicture) {
    Cameras({kPhoto});
    OpenCaptureScreen();
    for (int r = 0; r < 3; ++r) {
        Capture();
        ASSERT_TRUE(harness->PressButton("Next"));
        harness->Step();
    }
    auto* stage = manager().screenShotCapture.Get();
    ASSERT_TRUE(stage);
    ASSERT_TRUE(stage->gameObject().activeInHierarchy());
    ASSERT_TRUE(screen()->ScreenShotUIPanel->activeInHierarchy());
    // The character wears the neutral face just taken.
    auto neutral = ReadFace(Face("Neutral"));
    ASSERT_TRUE(neutral);
    const auto& worn = stage->characterMovement->faceMaterialRender->material()->mainTexture;
    ASSERT_TRUE(worn);
    EXPECT_EQ(worn->width(), neutral->picture->width());

    EXPECT_EQ(stage->UpScale, 4);
    stage->UpScale = 2;  // a quarter of the pixels to encode and check, the same rule
    auto& camera = *stage->gameObject().GetComponent<engine::Camera>();
    const auto background = camera.backgroundColor;
    ASSERT_TRUE(harness->PressButton("Share"));
    ASSERT_EQ(sheet->requests().size(), 1u);
    EXPECT_EQ(sheet->requests()[0].files,
              std::vector<std::string>{(harness->cacheDir() / "shared img.png").string()});
    auto shared = ReadFace(sheet->requests()[0].files[0]);  // an 8-bit RGBA PNG
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->picture->width(), stage->UpScale * camera.pixelWidth());
    EXPECT_EQ(shared->picture->height(), stage->UpScale * camera.pixelHeight());
    EXPECT_EQ(shared->picture->GetPixel32(0, 0).a, 0) << "nothing drawn there: transparent";
    EXPECT_EQ(camera.backgroundColor, background);
    EXPECT_EQ(camera.clearFlags, engine::CameraClearFlags::SolidColor);
    EXPECT_FALSE(camera.targetTexture);
    EXPECT_TRUE(screen()->txtShared->gameObject().activeInHierarchy());

    ASSERT_TRUE(harness->PressButton("Share"));
    EXPECT_EQ(sheet->requests().size(), 2u) << "the panel stays: the player can share again";
    ASSERT_TRUE(harness->PressButton("Skip"));
    harness->Step(2);
    EXPECT_FALSE(stage->gameObject().activeInHierarchy());
}

// What the stage shows is what the shared picture holds: where the face picture is see-through (outside its
// mask, white with alpha 0), the drawn face covers the background as on screen, so the picture has no holes
// there. Drawn for real, on an offscreen GL context.
TEST(SharedPicture, HasNoHolesWhereTheFacePictureIsSeeThrough) {
    testing_support::OffscreenGl gl(engine::GraphicsApi::Auto, 90, 160);
    if (!gl.ok) GTEST_SKIP() << "no GL context here (" << gl.error << ")";
    testing_support::Harness harness;
    auto sheet = std::make_shared<platform::RecordingShare>();
    platform::ShareSheet::Use(sheet);
    // A face of skin with a see-through hole in its middle, as a mask's crescents leave.
    auto face = engine::Texture2D::Create(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            face->SetPixel(x, y,
                           std::abs(x - 32) < 14 && std::abs(y - 32) < 14 ? Color32{255, 255, 255, 0}
                                                                          : Color32{230, 170, 140, 255});
    const auto png = face->EncodeToPNG();
    for (const char* stem : {"Neutral", "Open_Mouth", "Angry"})
        ASSERT_TRUE(engine::WriteFileAtomic((harness.dataDir() / (std::string(stem) + ".png")).string(),
                                            std::string(png.begin(), png.end())));
    engine::PlayerPrefs::SetInt("AvatarSelected", 1);
    harness.LoadScene(content::kStartupScene);
    ASSERT_TRUE(harness.AdvanceGameSeconds(1.05));
    auto* stage = game::GameManager::instance->screenShotCapture.Get();
    ASSERT_TRUE(stage);
    stage->UpScale = 2;
    stage->gameObject().SetActive(true);
    harness.Step(5);
    stage->SaveScreenshot();
    platform::ShareSheet::Use(nullptr);
    ASSERT_EQ(sheet->requests().size(), 1u);
    auto shared = ReadFace(sheet->requests()[0].files[0]);
    ASSERT_TRUE(shared);
    int holes = 0, covered = 0;
    for (const Color32 p : shared->picture->GetPixels32()) {
        if (p.a == 255) ++covered;
        if (p.a == 0 && (p.r > 0 || p.g > 0 || p.b > 0)) ++holes;  // a colour drawn, then see-through
    }
    EXPECT_GT(covered, 1000) << "the character is in the picture";
    EXPECT_EQ(holes, 0);
}

// The desktop's share copies into the pictures folder under a dated name and never over a file there; the
// file manager is asked to show the copy by an argument that no character of the name can break out of.
TEST(DesktopShare, EachShareIsANewDatedCopyAndTheFirstIsKept) {
    testing_support::Harness harness;
    const auto folder = harness.root() / "My Pictures";
    std::vector<std::filesystem::path> shown;
    platform::DesktopShare share(folder, [&](const std::filesystem::path& copy) { shown.push_back(copy); });
    const auto picture = harness.root() / "shared img.png";
    ASSERT_TRUE(engine::WriteFileAtomic(picture.string(), "first"));
    const std::string said = share.Share({{picture.string()}});
    ASSERT_TRUE(engine::WriteFileAtomic(picture.string(), "second"));
    share.Share({{picture.string()}});
    share.Share({{picture.string()}});
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(said, "Saved to " + shown[0].string());
    EXPECT_EQ(shown[0].parent_path(), folder);
    EXPECT_EQ(shown[0].filename().string().rfind("Grumpel Mate 20", 0), 0u) << shown[0];
    EXPECT_EQ(shown[0].extension(), ".png");
    EXPECT_NE(shown[0], shown[1]);
    EXPECT_NE(shown[1], shown[2]);
    EXPECT_EQ(*engine::ReadFile(shown[0].string()), "first");
    EXPECT_EQ(*engine::ReadFile(shown[1].string()), "second");

    EXPECT_EQ(platform::DesktopShare::FileUri("/tmp/My Pictures/a'b\",c$(x)%.png"),
              "file:///tmp/My%20Pictures/a%27b%22%2Cc%24%28x%29%25.png");
}

}  // namespace

namespace {

// The stand-alone gallery look: a picked picture shows on a quad 2.5 units in front of the main camera,
// facing the way it looks, at its own shape and at most the size asked for, for five seconds.
TEST(GalleryPickerLook, APickedPictureShowsInFrontOfTheCameraForFiveSeconds) {
    testing_support::Harness harness({.scene = testing_support::kEngineTestScene});
    auto gallery = std::make_shared<platform::ScriptedGallery>();
    platform::GalleryPicker::Use(gallery);
    auto& eye = engine::GameObject::Create("Eye");
    eye.SetTag("MainCamera");
    eye.AddComponent<engine::Camera>();
    eye.transform().SetPosition({1, 2, 3});
    eye.transform().SetEulerAngles({0, 90, 0});
    auto& picker = eye.AddComponent<game::galleryPicker>();
    auto picture = engine::Texture2D::Create(200, 100);
    const auto png = picture->EncodeToPNG();
    const auto path = harness.root() / "wide.png";
    ASSERT_TRUE(engine::WriteFileAtomic(path.string(), std::string(png.begin(), png.end())));
    gallery->Queue(path.string());
    picker.PickImage(64);
    harness.Step(2);
    auto* quad = engine::GameObject::Find("GalleryPicture");
    ASSERT_TRUE(quad);
    const engine::Vec3 expected = engine::Vec3{1, 2, 3} + eye.transform().forward() * 2.5f;
    EXPECT_NEAR(glm::distance(quad->transform().position(), expected), 0, 1e-4f);
    EXPECT_NEAR(glm::dot(quad->transform().forward(), eye.transform().forward()), 1, 1e-4f);
    EXPECT_FLOAT_EQ(quad->transform().localScale().y, 0.5f);
    const auto& shown = quad->GetComponent<engine::MeshRenderer>()->material()->mainTexture;
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->width(), 64);
    harness.AdvanceGameSeconds(5.1);
    EXPECT_FALSE(engine::GameObject::Find("GalleryPicture"));
    platform::GalleryPicker::Use(nullptr);
}

}  // namespace
