/*
 * Decides whether a screen point hits a graphic, which must accept touches, be active and enabled,
 * and have a RectTransform containing the point.
 */
#include "engine/gui/Graphic.h"

#include "engine/gui/RectTransform.h"
#include "engine/object/GameObject.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return RectTransform::Of(gameObject());
}

bool Graphic::Raycast(Vec2 screenPoint) const {
    if (!raycastTarget_ || !isActiveAndEnabled()) return false;
    const RectTransform* rt = rectTransform();
    return rt && rt->ContainsScreenPoint(screenPoint);
}

}  // namespace engine
