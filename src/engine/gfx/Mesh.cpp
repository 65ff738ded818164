/*
 * Holds a mesh's geometry on the CPU and mirrors it to GL buffers only when it is drawn. Changes
 * to vertices or normals just mark the GPU copy stale; BindForDrawing then uploads it, and also
 * rebuilds everything after a context change.
 */
#include "engine/gfx/Mesh.h"

#include "engine/gfx/Gl.h"

#include <algorithm>

#include "engine/gfx/Graphics.h"
#include "engine/gfx/VertexLayout.h"
#include "engine/log/Log.h"

namespace engine {

Mesh::~Mesh() {
    ReleaseGpu();
}

void Mesh::ReleaseGpu() {
    // GL may give the same number to another object in a newer context, so only names from the
    // current one are deleted.
    if (Graphics::Live(vao_)) glDeleteVertexArrays(1, &vao_.id);
    if (Graphics::Live(vbo_)) glDeleteBuffers(1, &vbo_.id);
    if (Graphics::Live(ibo_)) glDeleteBuffers(1, &ibo_.id);
    vao_ = vbo_ = ibo_ = {};
}

bool Mesh::SetGeometry(std::vector<Vec3> vertices, std::vector<std::uint32_t> triangles,
                       std::vector<Vec3> normals, std::vector<Vec2> uv) {
    const auto count = vertices.size();
    // Checked before any member changes, so a rejected call keeps the previous geometry. With 3
    // vertices, an index of 3 fails.
    if (triangles.size() % 3 != 0 ||
        std::any_of(triangles.begin(), triangles.end(), [&](std::uint32_t i) { return i >= count; })) {
        Log::Error("Mesh '{}': triangle list does not fit {} vertices", name, count);
        return false;
    }
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    uv_ = std::move(uv);
    // Pads missing coordinates with zero and cuts surplus ones, because the upload reads one per
    // vertex.
    uv_.resize(count, Vec2{0.0f});
    normals_ = std::move(normals);
    // Normals of the wrong count, including none, are replaced by computed ones.
    if (normals_.size() != count) RecalculateNormals();
    RecalculateBounds();
    gpuStale_ = true;
    return true;
}

void Mesh::RecalculateNormals() {
    normals_.assign(vertices_.size(), Vec3{0.0f});
    for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        const auto a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
        // With clockwise front faces this cross product points outwards (area-weighted).
        const Vec3 n = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        normals_[a] += n;
        normals_[b] += n;
        normals_[c] += n;
    }
    for (Vec3& n : normals_) {
        const float len = glm::length(n);
        // A vertex in no triangle, or only in flat ones, sums to zero; dividing would give NaN.
        n = len > 0 ? n / len : kUp;
    }
    gpuStale_ = true;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    Vec3 lo = vertices_[0], hi = vertices_[0];
    for (const Vec3& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    // Centre, then half the size: x from 1 to 5 gives 3 and 2.
    bounds_ = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

int Mesh::BindForDrawing() {
    if (!Graphics::hasContext()) return 0;
    // The three names are made and released together, so checking one covers all.
    if (!Graphics::Live(vao_)) {
        const unsigned gen = Graphics::contextGeneration();
        glGenVertexArrays(1, &vao_.id);
        glGenBuffers(1, &vbo_.id);
        glGenBuffers(1, &ibo_.id);
        vao_.generation = vbo_.generation = ibo_.generation = gen;
        gpuStale_ = true;
    }
    // Bound before the upload because the vertex array records the index buffer and attribute
    // layout, which later draws reuse.
    glBindVertexArray(vao_.id);
    if (gpuStale_) {
        // Interleaved: position, normal, uv.
        std::vector<float> data;
        data.reserve(vertices_.size() * 8);
        for (std::size_t i = 0; i < vertices_.size(); ++i) {
            const Vec3 &p = vertices_[i], &n = normals_[i];
            const Vec2& t = uv_[i];
            data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y});
        }
        glBindBuffer(GL_ARRAY_BUFFER, vbo_.id);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_.id);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(triangles_.size() * sizeof(std::uint32_t)), triangles_.data(),
                     GL_STATIC_DRAW);
        SetInterleavedFloatAttributes({3, 3, 2});  // position, normal, uv
        gpuStale_ = false;
    }
    // Counts indices, not triangles: a quad of two triangles returns 6.
    return static_cast<int>(triangles_.size());
}

}  // namespace engine
