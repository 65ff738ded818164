/*
 * Covers the geometry sidecars of sprites from two sides: the messages their reader gives for bad
 * input, and the use real screens make of the packed ones. The first test points the asset root at
 * a folder of its own and rewrites one sidecar per case; the second reads the packed files and
 * compares them with the live menu and HUD. The asset root is shared static state, so the first
 * test has to put it back before any other reads assets.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "content/SpriteGeometry.h"
#include "content/UiKit.h"
#include "engine/gfx/Sprite.h"
#include "engine/gui/Image.h"
#include "engine/scene/Resources.h"
#include "support/PlayFixture.h"
#include "ui/MainMenuUIPanel.h"
#include "ui/ShopUIPanel.h"

namespace {

using content::ReadSpriteGeometry;
using engine::Vec2;

// The message of the error that reading (and then asking for) a sidecar gives, or "no error".
template <class Ask>
std::string ErrorOf(Ask ask) {
    // Only DocumentError becomes a message; an exception of another type leaves this function and
    // fails the test.
    try {
        ask();
    } catch (const game::DocumentError& error) {
        return error.what();
    }
    return "no error";
}

TEST(SpriteGeometry, AMissingOrMalformedSidecarNamesItsFile) {
    testing_support::Harness harness;
    const std::filesystem::path packed = engine::Resources::assetRoot();
    const std::filesystem::path root = harness.root() / "assets";
    std::filesystem::create_directories(root / "Resources" / "Sprites");
    engine::Resources::SetAssetRoot(root);
    const struct {
        std::optional<std::string> sidecar;  // none: no file
        std::string message;
    } cases[] = {
        {std::nullopt, "Sprites/Test.json: missing from the game's assets"},
        {R"({"Border": )", "Sprites/Test.json: not valid JSON at line 1, column 12"},
        {R"([72, 72, 72, 72])", "Sprites/Test.json: the document must be one JSON object"},
        {R"({"Border": [72, 72, 72, 72]})",
         "Sprites/Test.json: member 'Border' must be an object, found a list"},
        {R"({"Border": {"Left": "wide"}})",
         "Sprites/Test.json: member 'Border.Left' must be a number, found a string"},
        {R"({"Size": {"X": 256, "Y": 160}})", "Sprites/Test.json: member 'Border' is missing"},
        {R"({"Border": {"Left": 1, "Bottom": 2, "Right": 3, "Top": 4}})", "no error"},
    };
    // The row with unfinished JSON shows how columns count: its text has eleven characters, so the
    // error sits at column 12, the first one past the end.
    for (const auto& c : cases) {
        const auto file = root / "Resources" / "Sprites" / "Test.json";
        // Without this the file of the previous case would still be there for a case that wants
        // none. Removing a file that does not exist is no error.
        std::filesystem::remove(file);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the sidecar is read.
        if (c.sidecar) std::ofstream(file) << *c.sidecar;
        EXPECT_EQ(ErrorOf([] { ReadSpriteGeometry("Sprites/Test").border(); }), c.message)
            << c.sidecar.value_or("(no file)");
    }
    // Reads the file that the last case left behind, so the valid case must stay last in the
    // table.
    EXPECT_EQ(ReadSpriteGeometry("Sprites/Test").border(), engine::Vec4(1, 2, 3, 4))
        << "left, bottom, right, top";
    engine::Resources::SetAssetRoot(packed);
}

using SpriteGeometryScreens = testing_support::PlayFixture;

// The menus, the shop and the play HUD build from the packed sidecars and take their numbers from them.
TEST_F(SpriteGeometryScreens, ScreensTakeSlicesAndTheDialsHubFromTheSidecars) {
    engine::PlayerPrefs::SetInt("AvatarSelected", 1);
    harness.LoadScene(content::kStartupScene);
    ASSERT_TRUE(harness.StepUntil([] { return static_cast<bool>(game::MainMenuUIPanel::instance); }, 200));
    const auto* play = engine::GameObject::Find("Play")->GetComponent<engine::Image>();
    ASSERT_TRUE(play && play->sprite());
    EXPECT_EQ(play->sprite()->border(), ReadSpriteGeometry("Sprites/Menu/ButtonGreen").border());
    // Keeps the comparison above from passing merely because both borders are zero.
    EXPECT_NE(play->sprite()->border(), engine::Vec4(0));
    ASSERT_TRUE(harness.PressButton("Shop"));
    harness.Step();
    ASSERT_TRUE(game::ShopUIPanel::instance);

    Play(1);
    const auto dial = ReadSpriteGeometry("Sprites/HUD/MeterDial");
    const auto needle = ReadSpriteGeometry("Sprites/HUD/MeterNeedle");
    EXPECT_FALSE(harness.Logged("failed to build")) << "every screen found the geometry it reads";
    const auto* needleObject = engine::GameObject::Find("GrumpelMeterNeedle");
    const auto* dialObject = engine::GameObject::Find("GrumpelMeterDial");
    ASSERT_TRUE(needleObject && dialObject);
    const auto& needleRect = *engine::RectTransform::Of(*needleObject);
    // Dividing the hub by the sprite's size turns pixels into the fraction an anchor or pivot
    // takes: a hub at 128 of 256 would give 0.5. Anchor and pivot then meet at the same hub.
    EXPECT_EQ(needleRect.anchorMin(), dial.hub() / dial.size());
    EXPECT_EQ(needleRect.pivot(), needle.hub() / needle.size());
    // Units on screen per pixel of the dial's sprite. A 400 pixel dial shown 200 wide gives 0.5,
    // and a 100 pixel needle with a dialScale of 0.8 then has to be 40 wide.
    const float dialScale = engine::RectTransform::Of(*dialObject)->sizeDelta().x / dial.size().x;
    EXPECT_FLOAT_EQ(needleRect.sizeDelta().x, needle.size().x * needle.dialScale() * dialScale);
}

}  // namespace
