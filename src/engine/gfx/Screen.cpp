#include "engine/gfx/Screen.h"

#include <algorithm>

#include "engine/gfx/Window.h"

namespace engine {

void Screen::SetFullScreen(bool on) {
    if (Window::isOpen())
        Window::SetFullScreen(on);
    else
        fullScreen_ = on;
}

void Screen::SetSize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

}  // namespace engine
