#pragma once
#include "engine/gui/EventHandlers.h"
#include "engine/gui/RectTransform.h"
#include "engine/object/Component.h"
#include "engine/object/Math.h"
#include "engine/object/Ref.h"

namespace game {

class PhotoCapture;

/// Framing of the gallery picture under the face mask: one finger drags it, two fingers that both move zoom
/// it one step a frame, between half and twice its size. On the desktop the mouse wheel over the picture and
/// the + and - keys zoom in the same steps.
class DragingImage : public engine::Component, public engine::IDragHandler, public engine::IScrollHandler {
  public:
    engine::Ref<PhotoCapture> photoCapture;  // scene-set: told of every zoom step
    /// The accumulated drag, in canvas units; the capture finds the part of the picture under the mask from
    /// it.
    engine::Vec2 value{0.0f};
    engine::Vec3 LocalScaleVector{1.0f};

    static constexpr float kStep = 0.07f;
    static constexpr float kMaxScale = 2.0f;
    static constexpr float kMinScale = 0.5f;

    void OnDrag(engine::PointerEventData& eventData) override;
    /// One drag step of `delta` canvas units, dropped whole when it would reach the picture's edge.
    void DragBy(engine::Vec2 delta);
    void OnScroll(engine::PointerEventData& eventData) override;
    /// One zoom step: spreading (true) or pinching; nothing at the limit.
    void ZoomStep(bool spread);

  protected:
    void Start() override;
    void Update() override;

  private:
    void scaleFromPosition(engine::Vec3 scale);

    engine::Ref<engine::RectTransform> rectTransform;
    engine::Vec2 prevDist{0.0f}, curDist{0.0f};
};

}  // namespace game
