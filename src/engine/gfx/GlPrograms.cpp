#include "engine/gfx/GlPrograms.h"

#include "engine/gfx/Gl.h"

#include <array>
#include <string>

#include "engine/gfx/Graphics.h"
#include "engine/gfx/Window.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

// Written once for GLSL 3.30 core and GLSL ES 3.00: explicit locations, no built-ins beyond ES. The version
// line and the default precision are prepended at load, for the context at hand.
constexpr const char* kUnlitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform vec4 uUvTransform;
out vec2 vUv;
void main() {
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
}
)";

// Cartoon shading: diffuse in three soft bands (shadow, half, full), ambient fill and a gentle rim. On a
// software renderer every value handed from vertex to pixel costs per triangle and per pixel, and the
// per-pixel normalising cost a fifth of the frame. So the light is taken per vertex and only banded per
// pixel. The rim needs the view's length per pixel, but its facing part, dot(normal, to eye), is linear
// across a flat face and is handed over as it is: a ground of two triangles keeps its rim.
// Shaders read the main texture only when compiled with TEXTURED: most materials have none, and on a
// software renderer the read of a white texel costs as much as the rest of the shading.
constexpr const char* kToonVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;
uniform vec3 uLightDir;
uniform vec3 uCameraPos;
#ifdef TEXTURED
out vec2 vUv;
#endif
out float vLight;
out float vFacing;
out vec3 vToEye;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 n = normalize(uNormalMatrix * aNormal);
    vToEye = uCameraPos - world.xyz;
    vLight = dot(n, -uLightDir);
    vFacing = dot(n, vToEye);
#ifdef TEXTURED
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
#endif
    gl_Position = uViewProjection * world;
}
)";

constexpr const char* kToonFragment = R"(
#ifdef TEXTURED
in vec2 vUv;
#endif
in float vLight;
in float vFacing;
in vec3 vToEye;
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uOpaque;
out vec4 fragColor;
void main() {
#ifdef TEXTURED
    vec4 base = texture(uMainTex, vUv) * uColor;
#else
    vec4 base = uColor;
#endif
    float band = 0.45 * smoothstep(-0.08, 0.08, vLight) + 0.55 * smoothstep(0.42, 0.58, vLight);
    float edge = 1.0 - clamp(vFacing * inversesqrt(dot(vToEye, vToEye)), 0.0, 1.0);
    float rim = edge * edge * edge * (0.12 + 0.18 * band);
    vec3 lit = base.rgb * (uAmbient + uLightColor * band) + uLightColor * rim;
    fragColor = vec4(lit, max(base.a, uOpaque));
}
)";

constexpr const char* kUnlitFragment = R"(
in vec2 vUv;
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform float uOpaque;
out vec4 fragColor;
void main() {
#ifdef TEXTURED
    fragColor = texture(uMainTex, vUv) * uColor;
#else
    fragColor = uColor;
#endif
    fragColor.a = max(fragColor.a, uOpaque);
}
)";

constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uTargetSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uTargetSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    fragColor = texture(uMainTex, vUv) * vColor * uColor;
}
)";

// ES fragment shaders have no default float precision: highp (which ES 3.0 guarantees) where world
// positions meet, mediump for flat UI colour.
GLuint Compile(GLenum type, const char* body, const char* precision, bool textured, const char* what) {
    std::string source = Window::isGles() ? "#version 300 es\n" : "#version 330 core\n";
    if (textured) source += "#define TEXTURED\n";
    if (Window::isGles() && type == GL_FRAGMENT_SHADER)
        source += std::string("precision ") + precision + " float;\n";
    source += body;
    const char* text = source.c_str();
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log::Error("Shader '{}' does not compile: {}", what, log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GlProgram Link(const char* vertex, const char* fragment, const char* precision, bool textured,
               const char* what) {
    GlProgram p;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, precision, textured, what);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, precision, textured, what);
    if (vs && fs) {
        p.id = glCreateProgram();
        glAttachShader(p.id, vs);
        glAttachShader(p.id, fs);
        glLinkProgram(p.id);
        GLint ok = 0;
        glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
            Log::Error("Shader '{}' does not link: {}", what, log);
            glDeleteProgram(p.id);
            p.id = 0;
        }
    }
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (!p.id) return p;
    auto at = [&](const char* name) { return glGetUniformLocation(p.id, name); };
    p.model = at("uModel");
    p.viewProjection = at("uViewProjection");
    p.normalMatrix = at("uNormalMatrix");
    p.uvTransform = at("uUvTransform");
    p.mainTex = at("uMainTex");
    p.color = at("uColor");
    p.lightDir = at("uLightDir");
    p.lightColor = at("uLightColor");
    p.ambient = at("uAmbient");
    p.cameraPos = at("uCameraPos");
    p.targetSize = at("uTargetSize");
    p.opaque = at("uOpaque");
    return p;
}

struct State {
    unsigned generation = 0;
    std::array<GlProgram, 8> programs{};  // by kind, then untextured and textured
    std::array<bool, 8> tried{};
    GLuint white = 0;
};

State& Current() {
    static State state;
    if (state.generation != Graphics::contextGeneration()) state = State{Graphics::contextGeneration()};
    return state;
}

}  // namespace

const GlProgram& GlPrograms::For(ShaderKind kind, bool textured) {
    State& s = Current();
    textured = textured || kind == ShaderKind::Ui;  // text and sprites always read their picture
    const auto i = static_cast<std::size_t>(kind) * 2 + (textured ? 1 : 0);
    if (!s.tried[i]) {
        s.tried[i] = true;
        switch (kind) {
            case ShaderKind::ToonLit:
                s.programs[i] = Link(kToonVertex, kToonFragment, "highp", textured, "Toon/Lit");
                break;
            case ShaderKind::Unlit:
            case ShaderKind::UnlitTransparent:
                s.programs[i] = Link(kUnlitVertex, kUnlitFragment, "highp", textured, "Unlit");
                break;
            case ShaderKind::Ui:
                s.programs[i] = Link(kUiVertex, kUiFragment, "mediump", true, "UI/Default");
                break;
        }
    }
    return s.programs[i];
}

unsigned GlPrograms::WhiteTexture() {
    State& s = Current();
    if (!s.white) {
        const unsigned char white[4] = {255, 255, 255, 255};
        glGenTextures(1, &s.white);
        glBindTexture(GL_TEXTURE_2D, s.white);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return s.white;
}

}  // namespace engine
