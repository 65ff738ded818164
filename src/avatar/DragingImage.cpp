/*
 * Turns drags, wheel notches, keys and two-finger gestures into an offset and a zoom for the
 * gallery picture. DragBy moves the rectangle itself and sums the moves in `value`, while zoom
 * input goes through ZoomStep to PhotoCapture, which does the resizing. PhotoCapture resets both
 * for a new picture and reads `value` when it cuts out the face.
 */
#include "avatar/DragingImage.h"

#include <algorithm>
#include <cmath>

#include "avatar/PhotoCapture.h"
#include "engine/gui/Canvas.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"

namespace game {

namespace {
// Screen pixels per canvas unit where the picture is shown.
float PixelsPerUnit(const engine::GameObject& object) {
    const auto* canvas = object.GetComponentInParent<engine::Canvas>();
    const float unit = canvas ? canvas->scaleFactor() : 1.0f;
    // A factor of zero or less counts as 1, as OnDrag divides by it; at 1.5, a 30-pixel drag moves
    // 20 units.
    return unit > 0 ? unit : 1.0f;
}
}  // namespace

void DragingImage::Start() {
    rectTransform = engine::RectTransform::Of(gameObject());
}

void DragingImage::OnDrag(engine::PointerEventData& eventData) {
    // The finger's movement in the picture's own units, so that the picture stays under the finger in any
    // window size.
    DragBy(eventData.delta / PixelsPerUnit(gameObject()));
}

void DragingImage::DragBy(engine::Vec2 delta) {
    if (!rectTransform) rectTransform = engine::RectTransform::Of(gameObject());
    if (!rectTransform) return;
    // The sum is advanced before the test: in a rect from -200 to 200, 190 plus 15 gives 205, so
    // it goes back to 190 and nothing moves.
    value += delta;
    const auto r = rectTransform->rect();
    if (r.x < value.x && value.x < r.xMax() && r.y < value.y && value.y < r.yMax())
        rectTransform->SetAnchoredPosition(rectTransform->anchoredPosition() + delta);
    else
        value -= delta;  // the step onto or past the edge is dropped whole
}

void DragingImage::OnScroll(engine::PointerEventData& eventData) {
    const float notches = eventData.scrollDelta.y;
    // A notch of 0.3 still counts as one step, and 2.6 as three.
    const int steps = std::max(1, static_cast<int>(std::lround(std::abs(notches))));
    if (notches == 0) return;
    for (int i = 0; i < steps; ++i) ZoomStep(notches > 0);
}

void DragingImage::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Plus)) ZoomStep(true);
    if (engine::Input::GetKeyDown(engine::KeyCode::Minus)) ZoomStep(false);
    if (engine::Input::touchCount() != 2) return;
    const auto t0 = engine::Input::GetTouch(0), t1 = engine::Input::GetTouch(1);
    if (t0.phase != engine::TouchPhase::Moved || t1.phase != engine::TouchPhase::Moved) return;
    curDist = t0.position - t1.position;
    // Last frame's distance, found by taking each finger's movement off its position. Only the
    // sign of the change counts, so 2 or 20 pixels both give one step.
    prevDist = (t0.position - t0.deltaPosition) - (t1.position - t1.deltaPosition);
    const float d = glm::length(curDist) - glm::length(prevDist);
    if (d > 0)
        ZoomStep(true);
    else if (d < 0)
        ZoomStep(false);
}

void DragingImage::ZoomStep(bool spread) {
    const float x = LocalScaleVector.x, y = LocalScaleVector.y;
    if (spread) {
        // The last step is cut short at the limit: 1.98 goes to 2.0, not 2.05.
        if (x < kMaxScale && y < kMaxScale)
            scaleFromPosition({std::min(x + kStep, kMaxScale), std::min(y + kStep, kMaxScale), 1});
    } else if (kMinScale < x && kMinScale < y) {
        scaleFromPosition({std::max(x - kStep, kMinScale), std::max(y - kStep, kMinScale), 1});
    }
}

void DragingImage::scaleFromPosition(engine::Vec3 scale) {
    LocalScaleVector = scale;
    if (photoCapture) photoCapture->UpdateImageZoomFector({scale.x, scale.y});
}

}  // namespace game
