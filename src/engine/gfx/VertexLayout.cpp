/*
 * Describes interleaved float vertices to GL in two passes over the sizes, a sum for the stride
 * and then running offsets: {3, 2} gives stride 20, attribute 0 at byte 0, attribute 1 at 12.
 */
#include "engine/gfx/VertexLayout.h"

#include "engine/gfx/Gl.h"

#include <cstdint>
#include <numeric>

namespace engine {

void SetInterleavedFloatAttributes(std::initializer_list<int> floatsPerAttribute) {
    const auto stride = static_cast<GLsizei>(
        std::accumulate(floatsPerAttribute.begin(), floatsPerAttribute.end(), 0) * sizeof(float));
    GLuint index = 0;
    std::uintptr_t offset = 0;
    for (int floats : floatsPerAttribute) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, floats, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
        offset += static_cast<std::uintptr_t>(floats) * sizeof(float);
        ++index;
    }
}

}  // namespace engine
