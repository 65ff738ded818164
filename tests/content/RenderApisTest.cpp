#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "content/Content.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/Texture2D.h"
#include "engine/gfx/Window.h"
#include "engine/prefs/PlayerPrefs.h"
#include "support/Harness.h"
#include "support/OffscreenGl.h"
#include "ui/UIManager.h"

namespace {

using engine::GraphicsApi;

// Level 1's play screen, half a second in, as the window shows it through `api`; null (with a skip
// reason in `why`) where no such context can be made.
std::shared_ptr<engine::Texture2D> PlayFrame(GraphicsApi api, std::string& why) {
    testing_support::OffscreenGl gl(api, 180, 320);
    if (!gl.ok) {
        why = gl.error;
        return nullptr;
    }
    EXPECT_EQ(engine::Window::isGles(), api == GraphicsApi::Gles) << engine::Window::Describe();
    testing_support::Harness harness;
    engine::PlayerPrefs::SetInt("AvatarSelected", 1);
    harness.LoadScene(content::kStartupScene);
    EXPECT_TRUE(harness.AdvanceGameSeconds(1.05));
    game::UIManager::instance->OnLevelSelected(1);
    harness.Step(30);
    const auto file = harness.root() / "frame.png";
    engine::Renderer::Get().CaptureNextFrame(file);
    harness.Step();
    EXPECT_FALSE(harness.Logged("does not compile")) << "a shader failed";
    return engine::Texture2D::LoadFile(file.string());
}

// The phones' API draws what the desktop's does: one set of shaders, nothing that ES 3.0 lacks.
TEST(RenderApis, GlAndEsDrawTheSamePlayFrame) {
    std::string why;
    const auto gl = PlayFrame(GraphicsApi::Gl, why);
    if (!gl) GTEST_SKIP() << "no GL 3.3 core context here (" << why << ")";
    setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 0);  // Mesa would give 3.2; hold it to what phones promise
    const auto es = PlayFrame(GraphicsApi::Gles, why);
    if (!es) GTEST_SKIP() << "no OpenGL ES 3.0 context here (" << why << ")";
    ASSERT_EQ(gl->width(), es->width());
    ASSERT_EQ(gl->height(), es->height());

    // Rasterisers may round an edge differently; anything more is a different picture.
    int differing = 0, total = 0;
    std::set<std::uint32_t> colours;
    for (int y = 0; y < gl->height(); ++y)
        for (int x = 0; x < gl->width(); ++x, ++total) {
            const auto a = gl->GetPixel32(x, y), b = es->GetPixel32(x, y);
            const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            if (d > 8) ++differing;
            colours.insert(a.r << 16 | a.g << 8 | a.b);
        }
    EXPECT_LT(differing, total / 200) << differing << " of " << total << " pixels differ";
    EXPECT_GT(colours.size(), 200u) << "the frame shows hardly anything: the test would prove nothing";
}

}  // namespace
