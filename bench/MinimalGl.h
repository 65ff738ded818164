#pragma once
#include <epoxy/gl.h>

namespace bench_support {

/// The program of a vertex and a fragment shader's sources, for the baselines that draw with the simplest GL.
inline unsigned LinkProgram(const char* vertexSource, const char* fragmentSource) {
    auto stage = [](GLenum kind, const char* source) {
        const GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        return shader;
    };
    const GLuint vertex = stage(GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = stage(GL_FRAGMENT_SHADER, fragmentSource);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return program;
}

}  // namespace bench_support
