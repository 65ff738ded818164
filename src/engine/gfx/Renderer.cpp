#include "engine/gfx/Renderer.h"

#include <fstream>

#include "engine/gfx/Graphics.h"
#include "engine/gfx/RenderTexture.h"
#include "engine/gfx/Texture2D.h"
#include "engine/gfx/UiBatch.h"
#include "engine/gfx/Window.h"
#include "engine/log/Log.h"
#include "engine/prefs/FileIO.h"

namespace engine {

Renderer& Renderer::Get() {
    static Renderer renderer;
    return renderer;
}

void Renderer::PollInput() {
    Window::PumpEvents();
}

void Renderer::Render() {
    UiBatch::Get().Collect();
    if (!Window::isOpen()) return;
    Window::SwapBuffers();
}

void Renderer::Shutdown() {
    RenderTexture::active = nullptr;
    Texture2D::ClearCache();
    UiBatch::Get().Clear();
}

}  // namespace engine
