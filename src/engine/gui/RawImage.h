#pragma once
#include <memory>

#include "engine/gui/Graphic.h"

namespace engine {

class Texture;

/// A texture (a picture or a camera's render texture) over the rectangle, optionally through a material.
class RawImage : public Graphic {
  public:
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }
    /// The part of the texture shown, in texture coordinates (origin lower left).
    Rect uvRect() const { return uvRect_; }
    void SetUVRect(Rect uv) { uvRect_ = uv; }
    /// Sizes the rectangle to the texture's pixels.
    void SetNativeSize();

    void Populate(UiBatch& batch, float canvasScale, const std::optional<Rect>& clip) override;

  private:
    std::shared_ptr<Texture> texture_;
    Rect uvRect_{0, 0, 1, 1};
};

}  // namespace engine
