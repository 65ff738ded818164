#include <gtest/gtest.h>

#include "engine/gfx/Gl.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/gfx/Camera.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/Light.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/MeshBuilder.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/RenderTexture.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/Texture2D.h"
#include "engine/gfx/UiBatch.h"
#include "engine/gfx/Window.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/Resources.h"
#include "support/Harness.h"
#include "support/OffscreenGl.h"

using namespace engine;

namespace {

using testing_support::OffscreenGl;

bool Near(Color32 a, Color32 b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

}  // namespace

TEST(Render, CameraDrawsIntoARenderTargetThatReadsBackKnownColours) {
    OffscreenGl gl;
    if (!gl.ok) GTEST_SKIP() << "no GL 3.3 context can be made here (" << gl.error << ")";
    testing_support::Harness harness{{.scene = testing_support::kEngineTestScene}};
    ASSERT_TRUE(Graphics::hasContext());

    auto target = RenderTexture::Create(64, 48, 32);
    auto& camObject = GameObject::Create("Camera");
    camObject.transform().SetPosition({0, 0, -5});
    auto& camera = camObject.AddComponent<Camera>();
    camera.targetTexture = target;
    camera.backgroundColor = {0, 0, 1, 0};

    // An unlit quad over the middle, and a lit sphere in front of its left half.
    auto red = Material::Create("Unlit/Texture");
    red->SetColor("_Color", {1, 0, 0, 1});
    GameObject::Create("Quad").AddComponent<MeshRenderer>(MeshBuilder::Quad({2, 2}), red);
    auto& ball = GameObject::Create("Ball");
    ball.transform().SetPosition({-1.5f, 0, -1});
    auto lit = Material::Create("Toon/Lit");
    ball.AddComponent<MeshRenderer>(MeshBuilder::Sphere(0.5f), lit);
    auto& sun = GameObject::Create("Sun");
    sun.transform().SetEulerAngles({0, 0, 0});  // shining along +Z, straight at the ball's near side
    sun.AddComponent<Light>();

    harness.Step();
    auto picture = target->ReadBack();
    EXPECT_TRUE(Near(picture->GetPixel32(32, 24), {255, 0, 0, 255}));  // the quad
    EXPECT_TRUE(Near(picture->GetPixel32(1, 1), {0, 0, 255, 0}));      // the background, alpha kept
    EXPECT_TRUE(Near(picture->GetPixel32(62, 46), {0, 0, 255, 0}));
    // The ball's lit middle is bright white-ish: more than ambient, green not from the quad.
    const Color32 ballMiddle =
        picture->GetPixel32(static_cast<int>(camera.WorldToScreenPoint({-1.5f, 0, -1.5f}).x), 24);
    EXPECT_GT(ballMiddle.g, 200) << int(ballMiddle.r) << "," << int(ballMiddle.g) << "," << int(ballMiddle.b);

    // The same target read through ReadPixels, and a GL blit of a CPU texture into it.
    auto pattern = Texture2D::Create(64, 48);
    pattern->SetPixel(3, 40, {0, 1, 0, 1});
    pattern->Apply();
    Graphics::Blit(*pattern, *target);
    RenderTexture::active = target;
    auto read = Texture2D::Create(64, 48);
    ASSERT_TRUE(read->ReadPixels({0, 0, 64, 48}, 0, 0));
    RenderTexture::active = nullptr;
    EXPECT_EQ(read->GetPixel32(3, 40), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(read->GetPixel32(4, 40), (Color32{0, 0, 0, 0}));
}

// A packed picture in a window is decoded from its file for the upload (our copy of its pixels is not kept
// beside the driver's), draws as it was written, and still reads on the CPU from the file.
TEST(Render, APackedPictureDrawsFromItsFileAndStillReadsOnTheCpu) {
    OffscreenGl gl;
    if (!gl.ok) GTEST_SKIP() << "no GL 3.3 context can be made here (" << gl.error << ")";
    testing_support::Harness harness{{.scene = testing_support::kEngineTestScene}};
    auto pattern = Texture2D::Create(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            pattern->SetPixel(x, y, {0.2f * static_cast<float>(x), 0.4f * static_cast<float>(y), 1, 1});
    const auto root = harness.root() / "assets";
    std::filesystem::create_directories(root / "Resources/Sprites");
    const auto png = pattern->EncodeToPNG();
    std::ofstream(root / "Resources/Sprites/Packed.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    const auto previous = Resources::assetRoot();
    Resources::SetAssetRoot(root);
    Texture2D::ClearCache();

    const auto packed = Texture2D::Load("Sprites/Packed");
    ASSERT_TRUE(packed);
    auto target = RenderTexture::Create(5, 3, 0);
    Graphics::Blit(*packed, *target);  // the upload
    EXPECT_EQ(target->ReadBack()->GetPixels32(), pattern->GetPixels32());
    EXPECT_EQ(packed->GetPixels32(), pattern->GetPixels32());
    // Read on the CPU, the pixels are the texture's own from then on: a change reaches the GPU at Apply.
    packed->SetPixel(0, 0, {1, 0, 0, 1});
    packed->Apply();
    Graphics::Blit(*packed, *target);
    EXPECT_EQ(target->ReadBack()->GetPixel32(0, 0), (Color32{255, 0, 0, 255}));

    Texture2D::ClearCache();
    Resources::SetAssetRoot(previous);
}

// A change to some rows (a font's new glyphs) is sent as those rows alone: they arrive where they belong,
// and the GPU keeps the other rows as they were; Apply sends the whole picture again.
TEST(Render, ChangedRowsAloneReachTheGpu) {
    OffscreenGl gl;
    if (!gl.ok) GTEST_SKIP() << "no GL 3.3 context can be made here (" << gl.error << ")";
    testing_support::Harness harness{{.scene = testing_support::kEngineTestScene}};
    auto texture = Texture2D::Create(4, 5);
    std::vector<Color32> grey(20, Color32{90, 90, 90, 255});
    texture->SetPixels32(grey);
    texture->Apply();
    auto target = RenderTexture::Create(4, 5, 0);
    const Color32 red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
    texture->SetPixel(0, 0, red);    // a row that is not said to have changed
    texture->SetPixel(1, 2, green);  // rows 2 and 3
    texture->SetPixel(3, 3, blue);
    texture->ApplyRows(2, 4);
    Graphics::Blit(*texture, *target);
    auto shown = target->ReadBack();
    EXPECT_EQ(shown->GetPixel32(1, 2), green);
    EXPECT_EQ(shown->GetPixel32(3, 3), blue);
    EXPECT_EQ(shown->GetPixel32(0, 2), grey[0]);
    EXPECT_EQ(shown->GetPixel32(0, 0), grey[0]) << "row 0 was not sent";
    EXPECT_EQ(shown->GetPixel32(2, 4), grey[0]);
    texture->Apply();
    Graphics::Blit(*texture, *target);
    EXPECT_EQ(target->ReadBack()->GetPixels32(), texture->GetPixels32());
}

TEST(Render, TheScreenShowsThisFramesPicturesUnderTheUi) {
    OffscreenGl gl;
    if (!gl.ok) GTEST_SKIP() << "no GL 3.3 context can be made here (" << gl.error << ")";
    testing_support::Harness harness{{.scene = testing_support::kEngineTestScene}};

    auto& screenCamera = GameObject::Create("Screen camera").AddComponent<Camera>();
    screenCamera.backgroundColor = {0, 0, 0, 1};
    screenCamera.depth = 100;
    auto picture = RenderTexture::Create(16, 16);
    auto& pictureCamera = GameObject::Create("Picture camera").AddComponent<Camera>();
    pictureCamera.targetTexture = picture;
    pictureCamera.backgroundColor = {0, 1, 0, 1};
    pictureCamera.depth = 200;  // higher than the screen's camera, yet drawn before the screen shows it

    // The picture on a board over the left half of the screen camera's view, and a half-transparent red
    // square of UI over the lower left corner.
    auto& board = GameObject::Create("Board");
    board.transform().SetPosition({-0.5f, 0, 1});
    auto boardMaterial = Material::Create("Unlit/Texture");
    boardMaterial->mainTexture = picture;
    screenCamera.orthographic = true;
    screenCamera.orthographicSize = 1;  // the view is 1 wide and 2 high
    board.AddComponent<MeshRenderer>(MeshBuilder::Quad({1, 2}), boardMaterial);
    const int ui = UiBatch::Get().AddSubmitter([&](UiBatch& b) { b.AddRect({0, 0, 8, 8}, {1, 0, 0, 0.5f}); });
    const auto file = harness.root() / "frame.png";
    Renderer::Get().CaptureNextFrame(file);
    harness.Step();
    UiBatch::Get().RemoveSubmitter(ui);
    ASSERT_TRUE(Renderer::Get().lastCaptureOk());

    auto frame = Texture2D::LoadFile(file.string());
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->width(), 64);
    EXPECT_TRUE(Near(frame->GetPixel32(16, 40), {0, 255, 0, 255}));     // this frame's picture
    EXPECT_TRUE(Near(frame->GetPixel32(48, 40), {0, 0, 0, 255}));       // the screen camera's background
    EXPECT_TRUE(Near(frame->GetPixel32(2, 2), {128, 128, 0, 255}, 3));  // blended over the picture
}

// The cartoon rim brightens a surface as it turns away from the eye. A ground of two triangles, seen down
// the middle under a light from straight above, must shade both halves of the view alike: shading that
// blends the rim between far-apart corners draws the triangles' diagonal across the lawn.
TEST(Render, AGroundOfTwoTrianglesIsShadedAlikeOnBothSidesOfTheView) {
    OffscreenGl gl;
    if (!gl.ok) GTEST_SKIP() << "no GL 3.3 context can be made here (" << gl.error << ")";
    testing_support::Harness harness{{.scene = testing_support::kEngineTestScene}};

    constexpr int kWidth = 64, kHeight = 48;
    auto target = RenderTexture::Create(kWidth, kHeight, 32);
    auto& eye = GameObject::Create("Camera");
    eye.transform().SetPosition({0, 1.5f, -6});
    eye.transform().SetEulerAngles({12, 0, 0});
    auto& camera = eye.AddComponent<Camera>();
    camera.targetTexture = target;
    camera.backgroundColor = {0, 0, 0, 1};
    auto ground = Material::Create("Toon/Lit");
    ground->SetColor("_Color", {0.4f, 0.6f, 0.3f, 1});
    GameObject::Create("Ground").AddComponent<MeshRenderer>(MeshBuilder::Plane({40, 40}), ground);
    auto& sun = GameObject::Create("Sun");
    sun.transform().SetEulerAngles({90, 0, 0});  // straight down
    sun.AddComponent<Light>();

    harness.Step();
    auto picture = target->ReadBack();
    int groundRows = 0;
    for (int y = 0; y < kHeight; ++y) {
        if (picture->GetPixel32(kWidth / 2, y).g < 20) continue;  // above the horizon
        ++groundRows;
        for (int x = 0; x < kWidth / 2; ++x) {
            const Color32 left = picture->GetPixel32(x, y), right = picture->GetPixel32(kWidth - 1 - x, y);
            ASSERT_TRUE(Near(left, right)) << "row " << y << ", " << x << " from the sides: " << int(left.g)
                                           << " against " << int(right.g);
        }
    }
    EXPECT_GT(groundRows, kHeight / 3);
    // The rim is there: the ground far off, seen edge-on, is brighter than at the camera's feet.
    EXPECT_GT(picture->GetPixel32(kWidth / 2, groundRows - 1).g, picture->GetPixel32(kWidth / 2, 0).g);
}

// Multisampling doubles a software renderer's frame, so it is on by default only where a GPU draws.
TEST(Render, WindowMultisamplesAsAskedOrAsTheRendererSuits) {
    for (int asked : {0, 4, WindowOptions::kAutoSamples}) {
        OffscreenGl gl(GraphicsApi::Auto, 64, 64, asked);
        if (!gl.ok) GTEST_SKIP() << "no GL 3.3 context can be made here (" << gl.error << ")";
        const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const int expected = asked != WindowOptions::kAutoSamples   ? asked
                             : Window::IsSoftwareRenderer(renderer) ? 0
                                                                    : 4;
        EXPECT_EQ(Window::samples(), expected) << renderer << ", asked " << asked;
        EXPECT_NE(Window::Describe().find(expected ? "4x multisampling" : "no multisampling"),
                  std::string::npos)
            << Window::Describe();
    }
    for (const char* software : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer",
                                 "SwiftShader Device (Subzero)"})
        EXPECT_TRUE(Window::IsSoftwareRenderer(software)) << software;
    for (const char* gpu :
         {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "AMD Radeon RX 6600 (radeonsi, navi23)",
          "NVIDIA GeForce RTX 3060/PCIe/SSE2", "Mali-G78", "Adreno (TM) 650"})
        EXPECT_FALSE(Window::IsSoftwareRenderer(gpu)) << gpu;
}
