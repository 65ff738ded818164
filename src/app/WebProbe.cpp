// What the browser tests read of a running page: the game's state and where a named button is, so that
// they can touch it as a player would. It only reads.
#include <emscripten.h>

#include <nlohmann/json.hpp>

#include <string>

#include "app/AutoPlayer.h"
#include "core/GameManager.h"
#include "engine/gfx/Screen.h"
#include "engine/gui/Button.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/UISystem.h"
#include "engine/object/GameObject.h"
#include "engine/time/Time.h"
#include "gameplay/ThrowMechanism.h"
#include "ui/GameOverUIPanel.h"
#include "ui/LevelCompleteUIPanel.h"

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
