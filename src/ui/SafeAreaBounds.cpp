#include "ui/SafeAreaBounds.h"

#include "engine/Runtime.h"
#include "engine/gfx/Screen.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/Image.h"
#include "engine/object/GameObject.h"

namespace game {

using engine::Screen;
using engine::Vec2;

namespace {
void ForgetSafeArea() {
    SafeAreaBounds::safeArea = {};
}

Vec2 ScreenSize() {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}
}  // namespace

void SafeAreaBounds::OnEnable() {
    SafeAreaApplied = false;
    rectTrans = engine::RectTransform::Of(gameObject());
    if (!rectTrans) return;
    Screen::SetFullScreenMode(Screen::FullScreenMode::ExclusiveFullScreen);
    rectTransTop = MakeBar("Top", {0.5f, 1}, {0.5f, 0});
    rectTransBottom = MakeBar("Bottom", {0.5f, 0}, {0.5f, 1});
    // Fitted at once, so that not even the first frame of a panel is drawn under a notch.
    FollowScreen();
}

engine::Ref<engine::RectTransform> SafeAreaBounds::MakeBar(const char* name, Vec2 anchor, Vec2 pivot) {
    auto& bar = engine::RectTransform::CreateObject(name, rectTrans.Get());
    bar.AddComponent<engine::Image>().SetColor({0, 0, 0, 1});
    auto* rect = engine::RectTransform::Of(bar);
    rect->SetLocalScale(engine::Vec3(1));
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    rect->SetPivot(pivot);
    rect->SetAnchoredPosition({0, 0});
    bar.SetActive(false);
    return rect;
}

void SafeAreaBounds::Start() {
    if (safeArea != engine::Rect{}) return;
    safeArea = Screen::safeArea();
    engine::Runtime::AddShutdownHook(&ForgetSafeArea);
}

void SafeAreaBounds::LateUpdate() {
    if (!SafeAreaApplied || Screen::safeArea() != lastSafeArea || ScreenSize() != appliedScreen_)
        FollowScreen();
}

void SafeAreaBounds::FollowScreen() {
    const engine::Rect area = Screen::safeArea();
    if (safeArea != engine::Rect{}) safeArea = area;  // once recorded, the record follows the device
    ApplySafeArea(area);
}

const engine::Canvas* SafeAreaBounds::RootCanvas() const {
    // The outermost canvas lays out the screen; one inside it draws as a plain element.
    const engine::Canvas* canvas = nullptr;
    for (const engine::Transform* t = &transform(); t; t = t->parent())
        if (auto* found = t->gameObject().GetComponent<engine::Canvas>()) canvas = found;
    return canvas;
}

void SafeAreaBounds::ApplySafeArea(engine::Rect area) {
    if (!rectTrans) return;
    const Vec2 screen = ScreenSize();
    // In a window wider than the layout the canvas covers a centred stage of it (the whole screen otherwise);
    // the rect's anchors are fractions of that stage, and the free part is the area's share of it.
    const engine::Canvas* canvas = RootCanvas();
    const engine::Rect stage = canvas ? canvas->stage() : engine::Rect{0, 0, screen.x, screen.y};
    const engine::Rect free = engine::IntersectRects(area, stage);
    rectTrans->SetAnchorMin({(free.x - stage.x) / stage.width, (free.y - stage.y) / stage.height});
    rectTrans->SetAnchorMax({(free.xMax() - stage.x) / stage.width, (free.yMax() - stage.y) / stage.height});
    // Each bar covers the strip on its side of the area, from the rect's edge outwards and across the whole
    // screen (wider than the rect beside a stage or a cut corner).
    const float unit = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
    const float shift = (screen.x * 0.5f - (free.x + free.width * 0.5f)) / unit;
    auto size = [&](const engine::Ref<engine::RectTransform>& bar, float strip) {
        if (!bar) return;
        bar->SetSizeDelta(Vec2{screen.x, strip} / unit);
        bar->SetAnchoredPosition({shift, 0});
        bar->gameObject().SetActive(strip > 0);
    };
    size(rectTransTop, stage.yMax() - free.yMax());
    size(rectTransBottom, free.y - stage.y);
    lastSafeArea = area;
    appliedScreen_ = screen;
    SafeAreaApplied = true;
}

}  // namespace game
