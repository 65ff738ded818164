#pragma once
// The capture screen booted from the main menu with virtual cameras, for the capture tests.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "audio/SoundManager.h"
#include "avatar/AvatarCaptureScreen.h"
#include "avatar/PhotoCapture.h"
#include "content/Content.h"
#include "core/GameManager.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture2D.h"
#include "engine/gui/Button.h"
#include "engine/gui/Text.h"
#include "engine/prefs/FileIO.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/sound/AudioSource.h"
#include "gameplay/CharacterMovement.h"
#include "platform/CameraDevices.h"
#include "platform/GalleryPicker.h"
#include "platform/Permissions.h"
#include "support/Harness.h"
#include "ui/MainMenuUIPanel.h"
#include "ui/UIManager.h"

namespace capture_tests {

using engine::Color32;
using game::AvatarCaptureScreen;
using game::GameState;
using testing_support::Harness;

inline const std::filesystem::path kPhoto = std::filesystem::path(GRUMPEL_TEST_FIXTURES) / "face-photo.jpg";

// A 120 x 90 picture: red on the left half, green on the right.
inline std::vector<std::uint8_t> HalvesPng() {
    auto picture = engine::Texture2D::Create(120, 90);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 120; ++x)
            picture->SetPixel(x, y, x < 60 ? Color32{230, 20, 20, 255} : Color32{20, 230, 20, 255});
    return picture->EncodeToPNG();
}

struct Png {
    std::string bytes;
    std::shared_ptr<engine::Texture2D> picture;
};

// A face file as written, and decoded; fails the test when it is not an 8-bit RGBA PNG.
inline std::optional<Png> ReadFace(const std::filesystem::path& file) {
    auto bytes = engine::ReadFile(file);
    if (!bytes) {
        ADD_FAILURE() << file << " was not written";
        return std::nullopt;
    }
    // IHDR: bit depth at byte 24, colour type at 25 (6 is RGBA).
    if (bytes->size() < 26 || bytes->compare(1, 3, "PNG") != 0 || (*bytes)[24] != 8 || (*bytes)[25] != 6) {
        ADD_FAILURE() << file << " is not an 8-bit RGBA PNG";
        return std::nullopt;
    }
    auto picture = engine::Texture2D::Create(1, 1);
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
    if (!picture->LoadImage(std::span(data, bytes->size()))) return std::nullopt;
    return Png{*bytes, picture};
}

class AvatarCapture : public ::testing::Test {
  protected:
    std::optional<Harness> harness{std::in_place};

    void TearDown() override {
        platform::CameraService::Use(nullptr);
        platform::Permissions::Use(nullptr);
        platform::GalleryPicker::Use(nullptr);
    }

    void Cameras(std::vector<std::filesystem::path> sources, int rotation = 0) {
        platform::CameraService::Use(
            std::make_shared<platform::VirtualCameras>(std::move(sources), rotation));
    }
    std::filesystem::path Face(const char* stem) const {
        return harness->dataDir() / (std::string(stem) + ".png");
    }
    AvatarCaptureScreen* screen() const { return engine::FindObjectOfType<AvatarCaptureScreen>(); }
    game::GameManager& manager() const { return *game::GameManager::instance; }

    static bool Pressable(const char* name) {
        auto* object = engine::GameObject::Find(name);
        auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
        return button && button->IsInteractable();
    }
    bool WaitFor(const char* button, int frames = 600) {
        return harness->StepUntil([&] { return Pressable(button); }, frames);
    }

    // Boots to the main menu; `avatarSelected` 0 plays a first visit.
    bool BootToMenu(int avatarSelected) {
        engine::PlayerPrefs::SetInt("AvatarSelected", avatarSelected);
        harness->LoadScene(content::kStartupScene);
        if (!harness->StepUntil([] { return static_cast<bool>(game::MainMenuUIPanel::instance); }, 200))
            return false;
        harness->Step();
        return true;
    }

    // Boots to the main menu and opens the capture screen with its Play (first visit) or Photo button, up to
    // the moment the camera picture has faded in.
    void OpenCaptureScreen(int avatarSelected = 0) {
        ASSERT_TRUE(BootToMenu(avatarSelected));
        ASSERT_TRUE(harness->PressButton(avatarSelected ? "Avatar" : "Play"));
        ASSERT_TRUE(harness->StepUntil([&] { return screen() != nullptr; }, 60));
        EXPECT_EQ(manager().gameState, GameState::CAPTURE);
        ASSERT_TRUE(WaitFor("Capture")) << "the camera picture fades in and the capture button wakes";
    }

    // Presses capture and waits for the preview of the picture written; from the moment the busy veil is up,
    // every frame shows the veil or the preview, never the live screen between them.
    void Capture() {
        ASSERT_TRUE(WaitFor("Capture"));
        ASSERT_TRUE(harness->PressButton("Capture"));
        int uncovered = 0;
        bool veiled = false;
        ASSERT_TRUE(harness->StepUntil(
            [&] {
                const bool veil = screen()->loader->activeInHierarchy();
                const bool preview = screen()->PreviewOverlay->activeInHierarchy();
                veiled = veiled || veil;
                if (veiled && !veil && !preview) ++uncovered;
                return preview;
            },
            200))
            << "no preview; the screen says: " << screen()->txtMessage->text();
        EXPECT_EQ(uncovered, 0) << "frames of the live screen between the veil and the preview";
    }
    std::string Label() const { return screen()->txtReactions->text(); }
};

}  // namespace capture_tests
