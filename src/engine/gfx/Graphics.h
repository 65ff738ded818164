#pragma once
#include "engine/gfx/GlHandle.h"

namespace engine {

class Texture;
class RenderTexture;

/// The GL device as the rest of the engine sees it: whether one exists, and copies between textures.
class Graphics {
  public:
    /// A GL context is current on this thread (windowed runs and render tests).
    static bool hasContext() { return generation_ != 0; }
    /// Names a context; GPU objects of an earlier one are dead.
    static unsigned contextGeneration() { return generation_; }
    /// The handle belongs to the current context.
    static bool Live(const GlHandle& h) {
        return h.id != 0 && h.generation == generation_ && generation_ != 0;
    }

    /// Copies `source` scaled to the whole of `dest` (bilinear). Headless it copies CPU pixels, so pixel
    /// pipelines that go through render targets give the same result in tests.
    static void Blit(Texture& source, RenderTexture& dest);

    /// Called by the window when its context appears or goes.
    static void ContextCreated();
    static void ContextDestroyed();

  private:
    static inline unsigned generation_ = 0;
    static inline unsigned lastGeneration_ = 0;
};

}  // namespace engine
