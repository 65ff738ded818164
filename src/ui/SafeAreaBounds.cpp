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

float SafeAreaBounds::PixelsPerUnit() const {
    // The outermost canvas sets the scale; one inside it draws as a plain element.
    const engine::Canvas* canvas = nullptr;
    for (const engine::Transform* t = &transform(); t; t = t->parent())
        if (auto* found = t->gameObject().GetComponent<engine::Canvas>()) canvas = found;
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    return scale > 0 ? scale : 1.0f;
}

void SafeAreaBounds::ApplySafeArea(engine::Rect area) {
    if (!rectTrans) return;
    const Vec2 screen = ScreenSize();
    rectTrans->SetAnchorMin({area.x / screen.x, area.y / screen.y});
    rectTrans->SetAnchorMax({area.xMax() / screen.x, area.yMax() / screen.y});
    // Each bar covers the strip on its side of the area, from the rect's edge outwards.
    const float unit = PixelsPerUnit();
    auto size = [&](const engine::Ref<engine::RectTransform>& bar, float strip) {
        if (!bar) return;
        bar->SetSizeDelta(Vec2{area.width, strip} / unit);
        bar->gameObject().SetActive(strip > 0);
    };
    size(rectTransTop, screen.y - area.yMax());
    size(rectTransBottom, area.y);
    lastSafeArea = area;
    appliedScreen_ = screen;
    SafeAreaApplied = true;
}

}  // namespace game
