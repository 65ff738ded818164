/*
 * Draws a chosen part of a texture as one rectangle, and can size the element to that part's
 * pixels.
 */
#include "engine/gui/RawImage.h"

#include "engine/gfx/Texture.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/UiGeometry.h"

namespace engine {

void RawImage::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!texture_ || !rt) return;
    // Half the width of a 256 pixel texture gives 128. The result is the full size when the
    // anchors coincide; otherwise it is added to their span.
    rt->SetSizeDelta({static_cast<float>(texture_->width()) * uvRect_.width,
                      static_cast<float>(texture_->height()) * uvRect_.height});
}

void RawImage::Populate(UiBatch& batch, float, const std::optional<Rect>& clip) {
    const RectTransform* rt = rectTransform();
    const Color drawColor = DrawColor();
    // A fully transparent graphic adds no geometry.
    if (!rt || drawColor.a <= 0.0f) return;
    UiGeometry g(batch, rt->localToWorldMatrix(), drawColor, texture_, material(), clip);
    g.AddRect(rt->rect(), uvRect_);
}

}  // namespace engine
