/*
 * Keeps the screen's size, full-screen wish and safe area as shared static state; the safe area is
 * stored as edge insets and turned back into a rectangle for the size at hand.
 */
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

Rect Screen::safeArea() {
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    if (!safeInsets_) return {0, 0, w, h};
    const Insets& in = *safeInsets_;
    return {in.left, in.bottom, std::max(w - in.left - in.right, 0.0f),
            std::max(h - in.bottom - in.top, 0.0f)};
}

void Screen::SetSafeArea(std::optional<Rect> area) {
    if (!area) {
        safeInsets_.reset();
        return;
    }
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    // On a 540x960 screen the area {0, 40, 540, 880} gives insets of 0, 40, 0 and 40.
    safeInsets_ = Insets{area->x, area->y, w - area->xMax(), h - area->yMax()};
}

void Screen::SetSize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

}  // namespace engine
