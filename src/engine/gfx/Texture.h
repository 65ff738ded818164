#pragma once
#include <string>
#include <vector>

#include "engine/gfx/Color.h"

namespace engine {

/// How a texture is sampled between its pixels.
enum class FilterMode { Point, Bilinear };
/// What sampling outside [0, 1] reads.
enum class WrapMode { Clamp, Repeat };

/// Anything that can be drawn from: a picture (Texture2D) or the result of a camera (RenderTexture).
/// GPU objects exist only while a GL context does; headless they are never made.
class Texture {
  public:
    Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    virtual ~Texture() = default;

    int width() const { return width_; }
    int height() const { return height_; }

    /// Pictures loaded by path are named after their file.
    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Clamp;

    /// The GL texture to sample, uploaded first if its pixels changed; 0 without a GL context.
    virtual unsigned GlTexture() = 0;
    /// The pixels kept on the CPU (bottom row first), or null when they live only on the GPU.
    virtual const std::vector<Color32>* cpuPixels() const { return nullptr; }

  protected:
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine
