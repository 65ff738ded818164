#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Math.h"

namespace engine {

class Mesh;

/// One sample of a surface: where it is, which way it faces, where it reads the texture.
struct SurfacePoint {
    Vec3 position, normal;
    Vec2 uv;
};

/// Builds meshes from procedural shapes. Shapes are centred on the origin (planes and quads lie in it),
/// placed by the current placement, and may be combined into one mesh:
///     auto body = MeshBuilder().AddCapsule(0.5f, 2).Place({0, 1.3f, 0}).AddSphere(0.6f).Build("Body");
class MeshBuilder {
  public:
    /// Later shapes are moved by `placement` (replacing the previous one).
    MeshBuilder& Place(const Mat4& placement);
    MeshBuilder& Place(Vec3 position, Quat rotation = Quat{1, 0, 0, 0}, Vec3 scale = Vec3{1.0f});

    MeshBuilder& AddBox(Vec3 size = Vec3{1.0f});
    /// A box whose edges and corners are rounded with `radius` (clamped to half the smallest side).
    MeshBuilder& AddRoundedBox(Vec3 size, float radius, int segments = 4);
    MeshBuilder& AddSphere(float radius = 0.5f, int segments = 24, int rings = 16);
    /// Along Y; `height` is the whole length, caps included (at least 2 * radius).
    MeshBuilder& AddCapsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int rings = 8);
    /// Along Y, with flat caps.
    MeshBuilder& AddCylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
    /// In the XZ plane, facing up (+Y).
    MeshBuilder& AddPlane(Vec2 size = Vec2{10.0f}, int subdivisions = 1);
    /// In the XZ plane, facing up (+Y): one side only, for flat shapes seen from one side.
    MeshBuilder& AddDisc(float radius = 0.5f, int segments = 24);
    /// In the XY plane, facing a camera that looks along +Z.
    MeshBuilder& AddQuad(Vec2 size = Vec2{1.0f});
    /// A ring around Y: `majorRadius` from the centre to the middle of the tube, `minorRadius` of the tube.
    MeshBuilder& AddTorus(float majorRadius = 0.5f, float minorRadius = 0.2f, int segments = 24,
                          int sides = 12);
    /// Along Y with flat caps, narrowing from `bottomRadius` to `topRadius` (0 makes a cone).
    MeshBuilder& AddFrustum(float bottomRadius = 0.5f, float topRadius = 0.0f, float height = 1.0f,
                            int segments = 24);
    /// A free surface sampled on a (cols + 1) x (rows + 1) lattice over u, v in [0, 1]; each triangle faces
    /// the way its samples' normals point.
    MeshBuilder& AddSurface(int cols, int rows, const std::function<SurfacePoint(float u, float v)>& at);

    std::shared_ptr<Mesh> Build(std::string name = "Mesh") const;
    int vertexCount() const { return static_cast<int>(positions_.size()); }

    /// One shape as a mesh, named after it.
    static std::shared_ptr<Mesh> Box(Vec3 size = Vec3{1.0f});
    static std::shared_ptr<Mesh> RoundedBox(Vec3 size, float radius);
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f);
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f);
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f);
    static std::shared_ptr<Mesh> Plane(Vec2 size = Vec2{10.0f});
    static std::shared_ptr<Mesh> Quad(Vec2 size = Vec2{1.0f});

  private:
    using Sample = SurfacePoint;
    // A (cols + 1) x (rows + 1) lattice of samples joined into quads.
    void AddGrid(int cols, int rows, const std::function<Sample(float u, float v)>& at);
    struct ProfilePoint {
        float radius, y;
        Vec2 normal;  // (outward, up)
    };
    void AddLathe(const std::vector<ProfilePoint>& profile, int segments);
    void AddCap(float radius, float y, bool up, int segments);
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    std::uint32_t AddVertex(const Sample& s);

    Mat4 placement_{1.0f};
    std::vector<Vec3> positions_, normals_;
    std::vector<Vec2> uvs_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace engine
