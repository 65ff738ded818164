/*
 * Builds one canvas with two branches: a clipped, scrollable view over a grid of offers, and a bar
 * of icons that each carry a number. Every object below the canvas is made by one local helper,
 * which parents and sizes it, and the layout components then arrange the children. The benchmarks
 * call this inside a RuntimeScope and step the runtime once before timing. The returned pointers
 * own nothing: they refer to components of the scene's objects.
 */
#pragma once
#include <fmt/format.h>

#include <string>
#include <vector>

#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture2D.h"
#include "engine/gui/Button.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/Image.h"
#include "engine/gui/LayoutGroup.h"
#include "engine/gui/RectMask2D.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/ScrollRect.h"
#include "engine/gui/Text.h"
#include "engine/object/GameObject.h"

namespace bench_support {

/// 150 widgets as a busy screen has them: a scrolling shop grid of 50 buttons (image, button, label), 25
/// icons with radial fills and 25 counters in a row layout. Returns the counters, which the caller changes
/// per frame.
inline std::vector<engine::Text*> AddUiWidgets() {
    using namespace engine;
    // One sprite serves 75 images, the 50 offers and the 25 icons; the view's own background image
    // gets none.
    auto sprite = Sprite::Create(Texture2D::Create(64, 64), {0, 0, 64, 64});
    GameObject& root = RectTransform::CreateObject("Canvas");
    root.AddComponent<Canvas>();
    auto* canvas = RectTransform::Of(root);

    auto element = [](const std::string& name, RectTransform* parent, Vec2 size) -> RectTransform& {
        auto& rt = *RectTransform::Of(RectTransform::CreateObject(name, parent));
        rt.SetSizeDelta(size);
        return rt;
    };
    RectTransform& view = element("Shop", canvas, {900, 1200});
    view.gameObject().AddComponent<Image>().SetColor({0, 0, 0, 0.3f});
    view.gameObject().AddComponent<RectMask2D>();
    auto& scroll = view.gameObject().AddComponent<ScrollRect>();
    RectTransform& content = element("Content", &view, {900, 100});
    // Anchors and pivot share y = 1, so the content hangs from one edge and a change of height
    // leaves that edge in place.
    content.SetAnchorMin({0, 1});
    content.SetAnchorMax({1, 1});
    content.SetPivot({0.5f, 1});
    auto& grid = content.gameObject().AddComponent<GridLayoutGroup>();
    grid.cellSize = {280, 160};
    grid.spacing = {10, 10};
    // Takes the height from what the grid prefers, so the 100 given at creation is only a starting
    // value.
    content.gameObject().AddComponent<ContentSizeFitter>().verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    scroll.SetContent(&content);
    for (int i = 0; i < 50; ++i) {
        RectTransform& item = element("Offer" + std::to_string(i), &content, {280, 160});
        item.gameObject().AddComponent<Image>().SetSprite(sprite);
        item.gameObject().AddComponent<Button>().onClick.AddListener([] {});
        RectTransform& label = element("Label", &item, {260, 60});
        auto& text = label.gameObject().AddComponent<Text>();
        // Gives every label its own text, from "X100 Coins" to "X5000 Coins".
        text.SetText(fmt::format("X{} Coins", 100 * (i + 1)));
        text.SetFontSize(36);
        text.SetAlignment(TextAnchor::MiddleCenter);
    }
    RectTransform& bar = element("Hud", canvas, {1080, 200});
    bar.SetAnchorMin({0, 1});
    bar.SetAnchorMax({1, 1});
    bar.SetPivot({0.5f, 1});
    auto& row = bar.gameObject().AddComponent<HorizontalLayoutGroup>();
    row.spacing = 2;
    std::vector<Text*> counters;
    for (int i = 0; i < 25; ++i) {
        RectTransform& icon = element("Icon" + std::to_string(i), &bar, {40, 40});
        auto& image = icon.gameObject().AddComponent<Image>();
        image.SetSprite(sprite);
        image.SetType(Image::Type::Filled);
        // Runs from 0 for the first icon to 0.96 for the last, so no icon is completely filled.
        image.SetFillAmount(0.04f * static_cast<float>(i));
        // Parented to the icon, not the bar, so the row has 25 children to arrange instead of 50.
        RectTransform& count = element("Count" + std::to_string(i), &icon, {40, 30});
        auto& text = count.gameObject().AddComponent<Text>();
        text.SetText(std::to_string(i * 7));
        text.SetFontSize(24);
        // Index i is the number on icon i; callers rewrite indices 0 to 4 every frame.
        counters.push_back(&text);
    }
    return counters;
}

}  // namespace bench_support
