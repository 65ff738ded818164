#pragma once
#include <memory>
#include <optional>

#include "engine/gfx/Color.h"
#include "engine/gfx/Texture2D.h"

// The pixel steps that turn a camera frame into a face picture. Pixels count from the lower left, rows from
// the bottom; every step makes a new texture and leaves its input alone.
namespace game::photo_pixels {

/// Alpha above which a mask pixel belongs to the face (0.1 of full: 26 of 255 and up).
inline constexpr float kMaskThreshold = 0.1f;

/// The frame turned clockwise by `angle` degrees about (width div 2, height div 2), at the frame's own size:
/// each destination pixel takes the source pixel its rotated position falls on (computed in double
/// precision and truncated toward zero); where none does it is (0, 0, 0, 0).
std::shared_ptr<engine::Texture2D> Rotate(const engine::Texture2D& frame, int angle);

/// A copy of the frame, mirrored left to right when `mirror` is set.
std::shared_ptr<engine::Texture2D> Mirror(const engine::Texture2D& frame, bool mirror);

/// The face under `mask` placed with its lower left at (x0, y0) of `frame`: mask pixels of alpha above the
/// threshold take the frame's pixel (transparent black where the mask reaches outside the frame), all others
/// are white with alpha 0. The result has the mask's size.
std::shared_ptr<engine::Texture2D> CutOut(const engine::Texture2D& frame, const engine::Texture2D& mask,
                                          int x0, int y0);

/// The smallest rectangle holding every pixel of alpha above 0; none when the picture is all transparent.
std::optional<engine::RectInt> OpaqueArea(const engine::Texture2D& picture);

/// The pixels of `area` (which must lie inside `picture`) as a new texture.
std::shared_ptr<engine::Texture2D> Crop(const engine::Texture2D& picture, engine::RectInt area);

/// Whether any pixel of the mask is above the threshold.
bool HasFacePixels(const engine::Texture2D& mask);

/// color1 + (color2 - color1) * value on every channel, neither `value` nor the result clamped.
engine::Color ColorLerpUnclamped(engine::Color color1, engine::Color color2, float value);

/// Bilinear resampling of `source` to width x height in place (sizes below 1 count as 1). The last output
/// column samples (w - 1) * (width - 1) / width of the source, short of its last column; a source one pixel
/// wide or high repeats its edge.
engine::Texture2D& Resize(engine::Texture2D& source, int width, int height);
/// The same resampling into a new texture, `source` unchanged.
std::shared_ptr<engine::Texture2D> Resized(const engine::Texture2D& source, int width, int height);

}  // namespace game::photo_pixels
