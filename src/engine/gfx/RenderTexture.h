#pragma once
#include <memory>
#include <vector>

#include "engine/gfx/Color.h"
#include "engine/gfx/GlHandle.h"
#include "engine/gfx/Texture.h"

namespace engine {

class Texture2D;

/// A picture that cameras draw into, with a depth buffer, read back through Texture2D::ReadPixels or
/// ReadBack(). Headless it is a CPU buffer that clears and blits fill, and nothing else draws into.
class RenderTexture : public Texture {
  public:
    /// `depthBits` 0 gives no depth buffer; sizes are clamped to 1..Texture2D::kMaxSize.
    RenderTexture(int width, int height, int depthBits = 24);
    ~RenderTexture() override;
    static std::shared_ptr<RenderTexture> Create(int width, int height, int depthBits = 24);

    int depth() const { return depthBits_; }

    /// The target that ReadPixels reads and Graphics::Blit leaves current; null is the window.
    static inline std::shared_ptr<RenderTexture> active;

    /// Fills the colour (and clears the depth) of this target.
    void Clear(Color color);
    /// The whole picture as a new texture (already applied).
    std::shared_ptr<Texture2D> ReadBack();

    unsigned GlTexture() override;
    const std::vector<Color32>* cpuPixels() const override;
    /// Makes this target the one GL draws into, with a viewport of its size. False headless.
    bool BindForDrawing();

    /// Pixels of `area` of `target` (null: the window), bottom row first; empty when unreadable.
    static std::vector<Color32> ReadTarget(RenderTexture* target, RectInt area);
    /// Size of the window's drawable (headless: the screen size).
    static int BackbufferWidth();
    static int BackbufferHeight();

  private:
    friend class Graphics;
    bool EnsureGpu();
    std::vector<Color32>& cpu() const;

    int depthBits_ = 24;
    mutable std::vector<Color32> cpu_;  // headless only, made on first use
    GlHandle color_, depthBuffer_, framebuffer_;
};

}  // namespace engine
