/*
 * Play creates the bits as child images and lists them in `flying_`; Update then moves, turns and
 * fades each one until its age reaches `seconds`, when the object is destroyed and its entry
 * dropped. Bursts may overlap, since all bits share the list and each keeps its own age.
 */
#include "ui/ConfettiBurst.h"

#include <random>

#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/random/Distributions.h"
#include "engine/time/Time.h"

namespace game {

namespace {
constexpr float kGravity = -2600;  // canvas units per second squared
}

void ConfettiBurst::Play() {
    auto* area = engine::RectTransform::Of(gameObject());
    if (!area) return;
    // A new seed for each call makes successive bursts differ, while a new component repeats the
    // same series.
    std::mt19937_64 draw(seed_++);
    auto uniform = [&](float low, float high) { return engine::UniformFloat(draw, low, high); };
    const engine::Rect bounds = area->rect();
    const engine::Vec2 size{bounds.width, bounds.height};
    for (int i = 0; i < pieces; ++i) {
        auto& bit = engine::RectTransform::CreateObject("Confetti", &transform());
        auto* rect = engine::RectTransform::Of(bit);
        // Anchored to the middle of the top edge: on an area 1000 wide, bits start up to 450 to
        // either side.
        rect->SetAnchorMin({0.5f, 1});
        rect->SetAnchorMax({0.5f, 1});
        rect->SetSizeDelta({uniform(18, 30), uniform(30, 46)});
        rect->SetAnchoredPosition({uniform(-0.45f, 0.45f) * size.x, uniform(-60, 40)});
        auto& image = bit.AddComponent<engine::Image>();
        image.SetColor(colors.empty() ? engine::Color{1, 0.8f, 0.2f, 1} : colors[i % colors.size()]);
        image.SetRaycastTarget(false);
        flying_.push_back({&bit, {uniform(-500, 500), uniform(300, 1300)}, uniform(-540, 540), 0});
    }
}

int ConfettiBurst::flying() const {
    return static_cast<int>(flying_.size());
}

void ConfettiBurst::Update() {
    const float dt = engine::Time::unscaledDeltaTime();
    for (Piece& piece : flying_) {
        // Ages even when the object is already gone, so that the entry still leaves the list.
        piece.age += dt;
        if (!piece.object) continue;
        auto* rect = engine::RectTransform::Of(*piece.object);
        piece.velocity.y += kGravity * 0.35f * dt;
        piece.velocity.x *= 1 - 0.8f * dt;  // paper drifts to a flutter
        rect->SetAnchoredPosition(rect->anchoredPosition() + piece.velocity * dt);
        rect->SetLocalEulerAngles({0, 0, rect->localEulerAngles().z + piece.spin * dt});
        if (auto* image = piece.object->GetComponent<engine::Image>()) {
            engine::Color color = image->color();
            // Opaque for the first two thirds of its life, then linear to clear: with 2.2 seconds
            // the fade starts at about 1.47.
            color.a = std::min(1.0f, 3 * (1 - piece.age / seconds));
            image->SetColor(color);
        }
        if (piece.age >= seconds) Destroy(piece.object.Get());
    }
    // Erased after the loop, because removing entries inside it would upset the iteration.
    std::erase_if(flying_, [this](const Piece& p) { return p.age >= seconds; });
}

}  // namespace game
