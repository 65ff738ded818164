#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/GlHandle.h"
#include "engine/gfx/Ray.h"
#include "engine/object/Math.h"

namespace engine {

/// Triangles with per-vertex position, normal and texture coordinate. Front faces wind clockwise as seen
/// from outside. GPU buffers are made on first draw and refreshed after a change.
class Mesh {
  public:
    Mesh() = default;
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;
    ~Mesh();

    std::string name;

    /// A coarser stand-in, drawn instead while the mesh is seen smaller than `coarserBelow` pixels (the
    /// height of its bounding sphere in the view); it may have a coarser one of its own.
    std::shared_ptr<Mesh> coarser;
    float coarserBelow = 0.0f;

    /// The geometry: one normal and texture coordinate per vertex, three indices per triangle.
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<Vec3>& normals() const { return normals_; }
    const std::vector<Vec2>& uv() const { return uv_; }
    const std::vector<std::uint32_t>& triangles() const { return triangles_; }

    /// Replaces the geometry. Missing normals are computed, missing texture coordinates are zero; indices
    /// past the vertices are refused (false, mesh unchanged).
    bool SetGeometry(std::vector<Vec3> vertices, std::vector<std::uint32_t> triangles,
                     std::vector<Vec3> normals = {}, std::vector<Vec2> uv = {});
    /// Smooth normals from the triangles.
    void RecalculateNormals();
    Bounds bounds() const { return bounds_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    /// Binds the vertex array (uploading first when stale); returns the index count. Needs a GL context.
    int BindForDrawing();

  private:
    void RecalculateBounds();
    void ReleaseGpu();

    std::vector<Vec3> vertices_, normals_;
    std::vector<Vec2> uv_;
    std::vector<std::uint32_t> triangles_;
    Bounds bounds_;
    GlHandle vao_, vbo_, ibo_;
    bool gpuStale_ = true;
};

}  // namespace engine
