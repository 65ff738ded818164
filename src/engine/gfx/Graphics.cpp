/*
 * Numbers GL contexts so that handles made in a lost one can be told apart, and copies a texture
 * into a render target. Generation 0 stands for no context, and Blit uses that to choose between
 * resampling CPU pixels and a framebuffer blit on the GPU.
 */
#include "engine/gfx/Graphics.h"

#include "engine/gfx/Gl.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/RenderTexture.h"
#include "engine/gfx/Texture.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

// Bilinear sample at pixel centres, so a copy to the same size is exact.
void ScaleInto(const std::vector<Color32>& src, int sw, int sh, std::vector<Color32>& dst, int dw, int dh) {
    if (sw == dw && sh == dh) {
        dst = src;
        return;
    }
    auto at = [&](int x, int y) { return Color(src[static_cast<std::size_t>(y) * sw + x]); };
    for (int y = 0; y < dh; ++y) {
        // Maps the centre of a target row to source rows. Shrinking 4 rows to 2, row 0 gives 0.5
        // and blends source rows 0 and 1 equally. Enlarging 2 to 4, row 0 gives -0.25, which the
        // clamp holds at the edge.
        const float fy = std::clamp((y + 0.5f) * sh / dh - 0.5f, 0.0f, sh - 1.0f);
        const int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, sh - 1);
        for (int x = 0; x < dw; ++x) {
            const float fx = std::clamp((x + 0.5f) * sw / dw - 0.5f, 0.0f, sw - 1.0f);
            const int x0 = static_cast<int>(fx), x1 = std::min(x0 + 1, sw - 1);
            const Color bottom = Color::LerpUnclamped(at(x0, y0), at(x1, y0), fx - x0);
            const Color top = Color::LerpUnclamped(at(x0, y1), at(x1, y1), fx - x0);
            // Writes by index without growing dst, so it must already hold dw * dh pixels.
            dst[static_cast<std::size_t>(y) * dw + x] =
                Color::LerpUnclamped(bottom, top, fy - y0).ToColor32();
        }
    }
}

}  // namespace

void Graphics::ContextCreated() {
    // The last number outlives ContextDestroyed, so a second context gets 2 rather than 1 again
    // and old handles stay dead.
    generation_ = ++lastGeneration_;
}

void Graphics::ContextDestroyed() {
    generation_ = 0;
}

void Graphics::Blit(Texture& source, RenderTexture& dest) {
    if (!hasContext()) {
        const auto* src = source.cpuPixels();
        if (!src) {
            Log::Error("Blit: the source texture has no pixels to copy");
            return;
        }
        ScaleInto(*src, source.width(), source.height(), dest.cpu(), dest.width(), dest.height());
        return;
    }
    const unsigned srcTexture = source.GlTexture();
    if (!srcTexture || !dest.BindForDrawing()) return;
    GLuint readFbo = 0;
    glGenFramebuffers(1, &readFbo);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFbo);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, srcTexture, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, dest.framebuffer_.id);
    // The scissor test also clips blits and would leave part of the target unwritten.
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, source.width(), source.height(), 0, 0, dest.width(), dest.height(),
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &readFbo);
}

}  // namespace engine
