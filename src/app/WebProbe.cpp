// What the browser tests read of a running page: the game's state and where a named button is, so that
// they can touch it as a player would. It only reads.
#include <emscripten.h>

#include <nlohmann/json.hpp>

#include <string>

#include "app/AutoPlayer.h"
#include "avatar/AvatarCaptureScreen.h"
#include "avatar/DragingImage.h"
#include "avatar/PhotoCapture.h"
#include "core/GameManager.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/Screen.h"
#include "engine/gui/Button.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "engine/gui/UISystem.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectTemplates.h"
#include "engine/time/Time.h"
#include "gameplay/CharacterMovement.h"
#include "gameplay/ThrowMechanism.h"
#include "ui/GameOverUIPanel.h"
#include "ui/LevelCompleteUIPanel.h"

namespace {

// FNV-1a over RGBA bytes, bottom row first: what the tests compare a face file with.
std::uint32_t PixelHash(const std::vector<engine::Color32>& pixels) {
    std::uint32_t hash = 2166136261u;
    for (const auto& p : pixels)
        for (std::uint8_t byte : {p.r, p.g, p.b, p.a}) hash = (hash ^ byte) * 16777619u;
    return hash;
}

std::string Shown(const engine::Ref<engine::Text>& text) {
    return text && text->gameObject().activeInHierarchy() ? text->text() : std::string();
}

bool Up(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeInHierarchy();
}

// The booth as the player sees it: the camera's state, the face to make, its messages and cards, and the
// framing of a gallery picture.
nlohmann::json Booth(const game::AvatarCaptureScreen& screen) {
    using State = game::PhotoCapture::CameraState;
    nlohmann::json booth;
    const auto* capture = screen.photoCapture.Get();
    const State state = capture ? capture->cameraState() : State::None;
    const char* names[] = {"none", "starting", "showing", "failed", "refused"};
    booth["camera"] = names[static_cast<int>(state)];
    booth["reaction"] = screen.txtReactions ? screen.txtReactions->text() : std::string();
    booth["message"] = Shown(screen.txtMessage);
    booth["cameraLine"] = Shown(screen.txtCamera);
    booth["shared"] = Shown(screen.txtShared);
    booth["preview"] = Up(screen.PreviewOverlay);
    booth["busy"] = Up(screen.loader);
    booth["lastCard"] = Up(screen.ScreenShotUIPanel);
    if (capture) {
        booth["gallery"] = capture->GalleryPhoto;
        if (capture->webCamTexture)
            booth["frame"] = {capture->webCamTexture->width(), capture->webCamTexture->height(),
                              capture->webCamTexture->videoRotationAngle(),
                              capture->webCamTexture->framesShown()};
        if (capture->dragingImage) {
            booth["offset"] = {capture->dragingImage->value.x, capture->dragingImage->value.y};
            booth["zoom"] = capture->dragingImage->LocalScaleVector.x;
        }
        if (capture->ImageTexture)
            booth["picture"] = {capture->ImageTexture->width(), capture->ImageTexture->height()};
    }
    return booth;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* grumpel_probe(const char* buttonName) {
    static std::string answer;
    nlohmann::json state;
    state["screen"] = {engine::Screen::width(), engine::Screen::height()};
    state["time"] = engine::Time::time();
    const engine::Rect safe = engine::Screen::safeArea();
    state["safeArea"] = {safe.x, safe.y, safe.width, safe.height};
    if (auto* manager = game::GameManager::instance.Get()) {
        state["state"] = static_cast<int>(manager->gameState);
        state["level"] = manager->LevelKey;
        state["throws"] = manager->throwTally.throws;
        state["eaten"] = manager->throwTally.eaten;
        state["missed"] = manager->throwTally.missed;
        const auto& thrower = manager->throwMechanism;
        // A flick now would throw: the level runs and the food waits, settled, for it.
        state["ready"] = manager->gameState == game::GameState::STATE_GAMEPLAY && thrower &&
                         !thrower->DelayThrow && thrower->CurrentFoodItem;
        state["aim"] = app::AutoPlayer::AimedIndex();
        if (thrower)
            state["lastSwipe"] = {thrower->startPoint.x, thrower->startPoint.y, thrower->endPoint.x,
                                  thrower->endPoint.y};
        state["won"] = manager->gameState == game::GameState::LEVEL_COMPLETE ||
                       static_cast<bool>(game::LevelCompleteUIPanel::instance);
        state["lost"] = manager->gameState == game::GameState::STATE_OVER &&
                        static_cast<bool>(game::GameOverUIPanel::instance);
    }
    if (auto* screen = engine::FindObjectOfType<game::AvatarCaptureScreen>()) state["booth"] = Booth(*screen);
    // The face the character of the level wears: its size and a hash of its pixels.
    auto* manager = game::GameManager::instance.Get();
    auto* character = manager ? manager->character.Get() : nullptr;
    if (character && character->faceMaterialRender && character->faceMaterialRender->material()) {
        const auto& worn = character->faceMaterialRender->material()->mainTexture;
        if (worn && worn->cpuPixels())
            state["face"] = {worn->width(), worn->height(), PixelHash(*worn->cpuPixels())};
    }
    state["targetIndex"] = game::ThrowMechanism::targetIndex;
    // The portrait stage that swipes are measured on (pixels from the bottom left).
    const engine::Rect stage = game::ThrowMechanism::Stage();
    state["stage"] = {stage.x, stage.y, stage.width, stage.height};
    if (buttonName && *buttonName) {
        // The centre of the button, in pixels from the top left, when it is there to be touched.
        engine::GameObject* go = engine::GameObject::Find(buttonName);
        auto* button = go ? go->GetComponent<engine::Button>() : nullptr;
        auto* rect = go ? engine::RectTransform::Of(*go) : nullptr;
        if (button && rect && button->IsInteractable()) {
            engine::UISystem::Get().UpdateLayout();
            const auto c = rect->GetWorldCorners();
            const float x = (c[0].x + c[2].x) * 0.5f, y = (c[0].y + c[2].y) * 0.5f;
            engine::GameObject* top = engine::UISystem::Get().Raycast(engine::Vec2(x, y));
            if (top && top->transform().IsChildOf(go->transform()))
                state["button"] = {x, static_cast<float>(engine::Screen::height()) - y};
        }
    }
    answer = state.dump();
    return answer.c_str();
}

// The throw index the level's mechanism gives a swipe from (x0, y0) to (x1, y1), pixels from the top left,
// read as its own input reading reads a touch; -1 when such a swipe would not throw.
extern "C" EMSCRIPTEN_KEEPALIVE int grumpel_classify_swipe(float x0, float y0, float x1, float y1) {
    auto* manager = game::GameManager::instance.Get();
    auto* mechanism = manager ? manager->throwMechanism.Get() : nullptr;
    if (!mechanism) return -1;
    const float h = static_cast<float>(engine::Screen::height());
    const engine::Vec3 from = game::ThrowMechanism::StagePoint(engine::Vec2(x0, h - y0));
    const engine::Vec3 to = game::ThrowMechanism::StagePoint(engine::Vec2(x1, h - y1));
    const engine::Vec3 swipe = to - from;
    if (!game::ThrowMechanism::InLaunchZone(from) || swipe.y < game::ThrowMechanism::kMinRise) return -1;
    return mechanism->TargetIndexFor(swipe);
}
