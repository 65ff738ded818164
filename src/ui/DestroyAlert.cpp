/*
 * Runs the alert as a chain: Start swells the text, startFade waits, then launches the fade, the
 * shrinking and the flight side by side. FadeOutCR ends the chain by destroying the object.
 */
#include "ui/DestroyAlert.h"

#include "engine/gfx/Screen.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"

namespace game {

void DestroyAlert::Start() {
    text = gameObject().GetComponent<engine::Text>();
    engine::Tween::Scale(transform(), {1.5f, 1.5f, 1.5f}, 0.1f);
    StartCoroutine(startFade(0.3f));
}

engine::Routine DestroyAlert::startFade(float time) {
    co_await engine::WaitForSeconds{time};
    // Started, not awaited, so the tweens below begin along with the fade; fade and flight both
    // take 0.5 seconds.
    StartCoroutine(FadeOutCR());
    engine::Tween::Scale(transform(), {1, 1, 1}, 0.3f);
    const float x = static_cast<float>(engine::Screen::width() / 6);
    engine::Tween::Move(transform(), {x, static_cast<float>(engine::Screen::height()), 0.0f}, 0.5f);
}

engine::Routine DestroyAlert::FadeOutCR() {
    constexpr float duration = 0.5f;
    float t = 0;
    for (;;) {
        if (text) {
            engine::Color color = text->color();
            // Linear: at t = 0.25 the alpha is 0.6.
            color.a = 1 + (0.2f - 1) * t / duration;
            text->SetColor(color);
        }
        t += engine::Time::deltaTime();
        co_await engine::NextFrame{};
        if (t >= duration) break;
    }
    Destroy(&gameObject(), 0.1f);
}

}  // namespace game
