/*
 * Works out which part of the screen a canvas covers and how many pixels one canvas unit takes,
 * then writes both into the object's RectTransform. FitToScreen takes the area from stage() and
 * the scale from scaleFactor(), so a changed setting or screen size shows only at the next fit.
 * Enabling registers the canvas with the UI system, and disabling withdraws it.
 */
#include "engine/gui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/Screen.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/UISystem.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"

namespace engine {

void Canvas::SetReferenceResolution(Vec2 size) {
    if (size.x > 0.0f && size.y > 0.0f) referenceResolution_ = size;
}

void Canvas::SetMatchWidthOrHeight(float match) {
    match_ = std::clamp(match, 0.0f, 1.0f);
}

Rect Canvas::stage() const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // The widest stage allowed at full height. With a 1080x1920 reference on a 1920x1080 screen
    // this is 607.5, so the stage starts at x = 656.25.
    const float shaped = h * referenceResolution_.x / referenceResolution_.y;
    if (!keepAspect_ || w <= shaped) return {0, 0, w, h};
    return {(w - shaped) * 0.5f, 0, shaped, h};
}

float Canvas::scaleFactor() const {
    const Rect area = stage();
    // Blending logarithms treats doubling and halving as opposites: ratios of 2 and 0.5 at match
    // 0.5 give 1, where a plain average would give 1.25.
    const float byWidth = std::log2(area.width / referenceResolution_.x);
    const float byHeight = std::log2(area.height / referenceResolution_.y);
    return std::exp2(byWidth + (byHeight - byWidth) * match_);
}

RectTransform* Canvas::rectTransform() const {
    return RectTransform::Of(gameObject());
}

void Canvas::FitToScreen() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const float scale = scaleFactor();
    const Rect area = stage();
    const Vec2 screen{area.width, area.height};
    rt->SetAnchorMin({0.0f, 0.0f});
    rt->SetAnchorMax({0.0f, 0.0f});
    rt->SetPivot({0.5f, 0.5f});
    if (rt->sizeDelta() != screen / scale) rt->SetSizeDelta(screen / scale);
    const Vec3 centre{area.x + screen.x * 0.5f, area.y + screen.y * 0.5f, 0.0f};
    if (!rt->parent()) {
        if (rt->localScale() != Vec3(scale)) rt->SetLocalScale(Vec3(scale));
        if (rt->localPosition() != centre) rt->SetLocalPosition(centre);
        if (rt->localRotation() != Quat(1, 0, 0, 0)) rt->SetLocalRotation(Quat(1, 0, 0, 0));
        return;
    }
    // Under some other object the screen still rules: undo the parent's pose.
    const Vec3 parentScale = rt->parent()->lossyScale();
    Vec3 local(scale);
    for (int i = 0; i < 3; ++i)
        if (parentScale[i] != 0.0f) local[i] /= parentScale[i];
    rt->SetRotation(Quat(1, 0, 0, 0));
    rt->SetLocalScale(local);
    rt->SetPosition(centre);
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::OnEnable() {
    // Returning here leaves the canvas unregistered, yet OnDisable still asks for its removal.
    if (!rectTransform()) {
        Log::Error("Canvas on '{}' needs a RectTransform; it draws nothing", gameObject().name());
        return;
    }
    UISystem::Get().AddCanvas(*this);
    if (isRootCanvas()) FitToScreen();
}

void Canvas::OnDisable() {
    UISystem::Get().RemoveCanvas(*this);
}

}  // namespace engine
