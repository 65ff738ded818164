#pragma once
#include "engine/gfx/Shader.h"

namespace engine {

/// Uniform locations of one compiled program.
struct GlProgram {
    unsigned id = 0;
    int model = -1, viewProjection = -1, normalMatrix = -1, uvTransform = -1;
    int mainTex = -1, color = -1, lightDir = -1, lightColor = -1, ambient = -1, cameraPos = -1;
    int targetSize = -1;
    int opaque = -1;  // 1 while drawing without blending: the picture is covered there, whatever the alpha
};

/// The built-in programs of the current GL context, compiled on first use (renderer internals).
class GlPrograms {
  public:
    /// The program of a shader kind, in its form that reads the main texture or in the one that does not
    /// (for materials without a texture); id 0 when it failed to compile (logged once).
    static const GlProgram& For(ShaderKind kind, bool textured = true);
    /// A 1x1 white texture for materials without one.
    static unsigned WhiteTexture();
};

}  // namespace engine
