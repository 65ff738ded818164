/*
 * Keeps a picture either as GL objects or, without a GL context, as a CPU pixel buffer, and
 * chooses between the two on each access. The GL objects are made lazily by EnsureGpu, which
 * drawing, clearing, sampling and reading back all go through. Each handle carries the context
 * generation it was made in, and Graphics::Live is asked before the framebuffer is reused or a
 * handle is deleted. ReadTarget also reads the window when it is given no target.
 */
#include "engine/gfx/RenderTexture.h"

#include "engine/gfx/Gl.h"

#include <algorithm>

#include "engine/gfx/Graphics.h"
#include "engine/gfx/Screen.h"
#include "engine/gfx/Texture2D.h"
#include "engine/gfx/Window.h"
#include "engine/log/Log.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height, int depthBits) : depthBits_(std::max(depthBits, 0)) {
    width_ = std::clamp(width, 1, Texture2D::kMaxSize);
    height_ = std::clamp(height, 1, Texture2D::kMaxSize);
}

RenderTexture::~RenderTexture() {
    // GL names mean something only in the context that made them; in a later one the same number
    // may belong to another object, so each handle is checked before deletion.
    if (Graphics::Live(framebuffer_)) glDeleteFramebuffers(1, &framebuffer_.id);
    if (Graphics::Live(depthBuffer_)) glDeleteRenderbuffers(1, &depthBuffer_.id);
    if (Graphics::Live(color_)) glDeleteTextures(1, &color_.id);
}

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, int depthBits) {
    return std::make_shared<RenderTexture>(width, height, depthBits);
}

std::vector<Color32>& RenderTexture::cpu() const {
    // The cast comes first so that the product is computed in size_t, not int.
    if (cpu_.empty()) cpu_.assign(static_cast<std::size_t>(width_) * height_, Color32{});
    return cpu_;
}

const std::vector<Color32>* RenderTexture::cpuPixels() const {
    // With a context the picture lives on the GPU and cpu_ is not kept in step with it, so no CPU
    // pixels are offered.
    if (Graphics::hasContext()) return nullptr;
    return &cpu();
}

bool RenderTexture::EnsureGpu() {
    if (!Graphics::hasContext()) return false;
    // The framebuffer stands for the whole set: colour and depth are made in the same call, under
    // the same generation.
    if (Graphics::Live(framebuffer_)) return true;
    const unsigned gen = Graphics::contextGeneration();
    glGenTextures(1, &color_.id);
    color_.generation = gen;
    glBindTexture(GL_TEXTURE_2D, color_.id);
    // The null pointer reserves storage only; the contents are undefined until a clear or a draw.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has one level, and GL's default minifying filter expects mipmaps, so it would
    // count as incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &framebuffer_.id);
    framebuffer_.generation = gen;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.id);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_.id, 0);
    if (depthBits_ > 0) {
        glGenRenderbuffers(1, &depthBuffer_.id);
        depthBuffer_.generation = gen;
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_.id);
        // 1 to 24 bits give a 24-bit buffer, more gives 32-bit float: 16 becomes 24, 32 becomes
        // 32F.
        glRenderbufferStorage(GL_RENDERBUFFER, depthBits_ > 24 ? GL_DEPTH_COMPONENT32F : GL_DEPTH_COMPONENT24,
                              width_, height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_.id);
    }
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("Render target {}x{} incomplete (GL status 0x{:x})", width_, height_, status);
        return false;
    }
    return true;
}

bool RenderTexture::BindForDrawing() {
    if (!EnsureGpu()) return false;
    // Bound after EnsureGpu, which leaves the window's framebuffer bound when it has just made the
    // objects.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.id);
    glViewport(0, 0, width_, height_);
    return true;
}

unsigned RenderTexture::GlTexture() {
    return EnsureGpu() ? color_.id : 0;
}

void RenderTexture::Clear(Color color) {
    if (BindForDrawing()) {
        // The scissor test and the depth mask both limit glClear, so state left by an earlier pass
        // would leave parts uncleared.
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClearColor(color.r, color.g, color.b, color.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    std::fill(cpu().begin(), cpu().end(), color.ToColor32());
}

std::shared_ptr<Texture2D> RenderTexture::ReadBack() {
    auto texture = Texture2D::Create(width_, height_);
    auto pixels = ReadTarget(this, {0, 0, width_, height_});
    if (!pixels.empty()) texture->SetPixels32(pixels);
    texture->Apply();
    return texture;
}

std::vector<Color32> RenderTexture::ReadTarget(RenderTexture* target, RectInt area) {
    std::vector<Color32> out(static_cast<std::size_t>(std::max(area.width, 0)) * std::max(area.height, 0));
    if (out.empty()) return out;
    if (Graphics::hasContext()) {
        if (target && !target->EnsureGpu()) return {};
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target ? target->framebuffer_.id : 0);
        // The window is read from its back buffer, so the read has to come before the buffers are
        // swapped.
        if (!target) glReadBuffer(GL_BACK);
        // Keeps rows tightly packed as `out` expects: 3 pixels are 12 bytes, which an alignment of
        // 8 would pad to 16.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // GL reads from the bottom row up, which is our own order.
        glReadPixels(area.x, area.y, area.width, area.height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        return out;
    }
    if (!target) return out;  // headless nothing draws into the screen: it reads as transparent
    const auto& src = target->cpu();
    // Copies row by row, for an area that lies inside the target. With a target 4 wide and area
    // {1, 2, 2, 1}, the row starts at source index 2 * 4 + 1 = 9 and fills out[0] and out[1].
    for (int row = 0; row < area.height; ++row)
        std::copy_n(&src[static_cast<std::size_t>(area.y + row) * target->width_ + area.x], area.width,
                    &out[static_cast<std::size_t>(row) * area.width]);
    return out;
}

int RenderTexture::BackbufferWidth() {
    return Window::isOpen() ? Window::drawableWidth() : Screen::width();
}

int RenderTexture::BackbufferHeight() {
    return Window::isOpen() ? Window::drawableHeight() : Screen::height();
}

}  // namespace engine
