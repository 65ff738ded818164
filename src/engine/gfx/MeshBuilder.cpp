/*
 * Builds meshes by collecting vertices and triangles from simple shapes, then handing them to a
 * Mesh. Most shapes are a grid of points bent by a function: round ones turn a profile about the Y
 * axis through AddLathe, and flat ends come from AddCap. Every vertex goes through AddVertex,
 * which applies the current placement, and every triangle through AddTriangle, which settles its
 * winding from the normals. Several shapes can be added before one Build, each under its own
 * placement.
 */
#include "engine/gfx/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/gfx/Mesh.h"

namespace engine {

MeshBuilder& MeshBuilder::Place(const Mat4& placement) {
    // Replaces the earlier placement instead of adding to it, and affects only vertices added
    // afterwards.
    placement_ = placement;
    return *this;
}

MeshBuilder& MeshBuilder::Place(Vec3 position, Quat rotation, Vec3 scale) {
    // Read from right to left: a point is scaled, then rotated, then moved.
    return Place(glm::translate(Mat4{1.0f}, position) * glm::mat4_cast(rotation) *
                 glm::scale(Mat4{1.0f}, scale));
}

std::uint32_t MeshBuilder::AddVertex(const Sample& s) {
    // The inverse transpose keeps normals perpendicular under uneven scale: scaling x by 2 turns
    // the direction (1, 1, 0) into (0.5, 1, 0) before normalising. Each scale factor must be
    // non-zero for the inverse to exist.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(placement_)));
    positions_.push_back(Vec3(placement_ * Vec4(s.position, 1.0f)));
    const Vec3 n = normalMatrix * s.normal;
    const float len = glm::length(n);
    normals_.push_back(len > 0 ? n / len : kUp);
    uvs_.push_back(s.uv);
    return static_cast<std::uint32_t>(positions_.size() - 1);
}

void MeshBuilder::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // Wind every triangle clockwise seen from where its normals point, whatever order the shape gave.
    const Vec3 face = glm::cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
    // Compared after placement, so a mirroring scale, which reverses the winding, is corrected
    // here too.
    if (glm::dot(face, normals_[a] + normals_[b] + normals_[c]) < 0) std::swap(b, c);
    indices_.insert(indices_.end(), {a, b, c});
}

void MeshBuilder::AddGrid(int cols, int rows, const std::function<Sample(float u, float v)>& at) {
    cols = std::max(cols, 1);
    rows = std::max(rows, 1);
    // Indices count from the vertices already collected, which lets shapes share one builder.
    const auto first = static_cast<std::uint32_t>(positions_.size());
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= cols; ++c)
            AddVertex(at(static_cast<float>(c) / cols, static_cast<float>(r) / rows));
    const auto stride = static_cast<std::uint32_t>(cols + 1);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // With 2 columns the stride is 3, so the second cell of the first row starts at 1 and
            // gives triangles 1, 4, 5 and 1, 5, 2.
            const std::uint32_t i = first + r * stride + c;
            AddTriangle(i, i + stride, i + stride + 1);
            AddTriangle(i, i + stride + 1, i + 1);
        }
}

// Turns a profile about the Y axis. The first and last columns share positions but have u 0 and 1,
// so a texture wraps round without running backwards across the last segment.
void MeshBuilder::AddLathe(const std::vector<ProfilePoint>& profile, int segments) {
    const int rows = static_cast<int>(profile.size()) - 1;
    AddGrid(std::max(segments, 3), rows, [&](float u, float v) {
        // v is the row divided by rows, so multiplying gives the row back; rounding absorbs float
        // error that truncation would turn into the row below.
        const auto& p = profile[static_cast<std::size_t>(std::lround(v * rows))];
        const float a = u * kTau, c = std::cos(a), s = std::sin(a);
        return Sample{
            {p.radius * c, p.y, p.radius * s}, {p.normal.x * c, p.normal.y, p.normal.x * s}, {u, v}};
    });
}

// A cap has its own vertices with one flat normal, so its edge against a side wall stays sharp in
// the shading.
void MeshBuilder::AddCap(float radius, float y, bool up, int segments) {
    segments = std::max(segments, 3);
    const Vec3 n = up ? kUp : -kUp;
    const std::uint32_t centre = AddVertex({{0, y, 0}, n, {0.5f, 0.5f}});
    // The rim's first point is repeated at its end: 3 segments make rim vertices 1 to 4 after the
    // centre, and the last triangle is 0, 3, 4 without wrapping an index.
    for (int i = 0; i <= segments; ++i) {
        const float a = kTau * i / segments;
        AddVertex({{radius * std::cos(a), y, radius * std::sin(a)},
                   n,
                   {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
    }
    for (int i = 0; i < segments; ++i) AddTriangle(centre, centre + 1 + i, centre + 2 + i);
}

MeshBuilder& MeshBuilder::AddBox(Vec3 size) {
    // Radius 0 leaves one cell per face: 24 vertices and 12 triangles, with flat normals.
    return AddRoundedBox(size, 0.0f, 1);
}

MeshBuilder& MeshBuilder::AddRoundedBox(Vec3 size, float radius, int segments) {
    const Vec3 half = glm::abs(size) * 0.5f;
    // The radius can't pass half the shortest side: size (2, 1, 4) with radius 0.8 uses 0.5.
    radius = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
    const Vec3 inner = half - Vec3(radius);
    // 2 segments make 5 cells along a side: two for each rounded edge and one for the middle.
    const int n = radius > 0 ? std::max(segments, 1) * 2 + 1 : 1;
    // Each face is a grid over the cube's side; points are pulled onto the rounded surface: the nearest
    // point of the inner box, plus the radius outwards from it.
    struct Face {
        Vec3 normal, u, v;
    };
    const Face faces[] = {{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                          {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
                          {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
    // Grid lines: `segments` steps across each rounded band and one across the flat middle.
    const int seg = (n - 1) / 2;
    // Maps a grid fraction to a position along the side. For half size 1, inner half size 0.6 and
    // 2 segments, the lines fall at -1, -0.8, -0.6, 0.6, 0.8 and 1.
    auto line = [&](float t, float h, float in) {
        if (radius <= 0) return (t * 2 - 1) * h;
        const int i = static_cast<int>(std::lround(t * n));
        return i <= seg ? -h + (h - in) * i / seg : in + (h - in) * (i - seg - 1) / seg;
    };
    for (const Face& f : faces) {
        const Vec3 au = glm::abs(f.u), av = glm::abs(f.v);
        // The face axes may point backwards, so their absolute values pick out the matching
        // extents.
        const float hu = glm::dot(au, half), iu = glm::dot(au, inner);
        const float hv = glm::dot(av, half), iv = glm::dot(av, inner);
        AddGrid(n, n, [&](float u, float v) {
            const Vec3 onCube =
                f.normal * glm::abs(glm::dot(f.normal, half)) + f.u * line(u, hu, iu) + f.v * line(v, hv, iv);
            if (radius <= 0) return Sample{onCube, f.normal, {u, v}};
            // On the flat middle only the normal's axis is clamped, so the point stays where it
            // was; near edges and corners more axes are, and the offset tilts into the rounding.
            const Vec3 core = glm::clamp(onCube, -inner, inner);
            Vec3 out = onCube - core;
            const float len = glm::length(out);
            out = len > 1e-6f ? out / len : f.normal;
            return Sample{core + out * radius, out, {u, v}};
        });
    }
    return *this;
}

MeshBuilder& MeshBuilder::AddSphere(float radius, int segments, int rings) {
    // With a single ring both rows would be poles and the sphere would have no width.
    rings = std::max(rings, 2);
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= rings; ++i) {
        const float t = kPi * i / rings;  // from the bottom pole up
        const Vec2 n{std::sin(t), -std::cos(t)};
        profile.push_back({radius * n.x, radius * n.y, n});
    }
    AddLathe(profile, segments);
    return *this;
}

MeshBuilder& MeshBuilder::AddCapsule(float radius, float height, int segments, int rings) {
    rings = std::max(rings, 1);
    // The height includes both caps: height 2 and radius 0.5 put the cap centres at -0.5 and 0.5.
    // A height below twice the radius gives a sphere.
    const float straight = std::max(height - 2 * radius, 0.0f) * 0.5f;
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= rings; ++i) {  // bottom cap, pole to equator
        const float t = 0.5f * kPi * i / rings;
        const Vec2 n{std::sin(t), -std::cos(t)};
        profile.push_back({radius * n.x, -straight + radius * n.y, n});
    }
    // The equator appears in both loops, and the grid row between its two copies forms the
    // straight wall.
    for (int i = 0; i <= rings; ++i) {  // top cap, equator to pole
        const float t = 0.5f * kPi * i / rings;
        const Vec2 n{std::cos(t), std::sin(t)};
        profile.push_back({radius * n.x, straight + radius * n.y, n});
    }
    AddLathe(profile, segments);
    return *this;
}

MeshBuilder& MeshBuilder::AddCylinder(float radius, float height, int segments) {
    const float h = height * 0.5f;
    // Both profile points have level normals, so the wall is shaded round while the caps stay
    // flat.
    AddLathe({{radius, -h, {1, 0}}, {radius, h, {1, 0}}}, segments);
    AddCap(radius, h, true, segments);
    AddCap(radius, -h, false, segments);
    return *this;
}

MeshBuilder& MeshBuilder::AddPlane(Vec2 size, int subdivisions) {
    AddGrid(subdivisions, subdivisions, [&](float u, float v) {
        return Sample{{(u - 0.5f) * size.x, 0, (v - 0.5f) * size.y}, kUp, {u, v}};
    });
    return *this;
}

MeshBuilder& MeshBuilder::AddDisc(float radius, int segments) {
    AddCap(radius, 0, true, segments);
    return *this;
}

MeshBuilder& MeshBuilder::AddQuad(Vec2 size) {
    AddGrid(1, 1, [&](float u, float v) {
        // Faces against kForward, towards a viewer who looks along it.
        return Sample{{(u - 0.5f) * size.x, (v - 0.5f) * size.y, 0}, -kForward, {u, v}};
    });
    return *this;
}

MeshBuilder& MeshBuilder::AddTorus(float majorRadius, float minorRadius, int segments, int sides) {
    AddGrid(std::max(segments, 3), std::max(sides, 3), [&](float u, float v) {
        const float a = u * kTau, b = v * kTau;
        // a runs round the ring and b round the tube; at b = 0 the normal points straight away
        // from the ring's axis.
        const Vec3 n{std::cos(b) * std::cos(a), std::sin(b), std::cos(b) * std::sin(a)};
        const Vec3 centre{majorRadius * std::cos(a), 0, majorRadius * std::sin(a)};
        return Sample{centre + n * minorRadius, n, {u, v}};
    });
    return *this;
}

MeshBuilder& MeshBuilder::AddFrustum(float bottomRadius, float topRadius, float height, int segments) {
    const float h = height * 0.5f;
    // The normal leans by the slope of the wall: radii 2 and 1 with height 1 give (1, 1)
    // normalised, half outwards and half up. Equal radii give a level normal, as on a cylinder.
    const Vec2 side = glm::normalize(Vec2{height, bottomRadius - topRadius});
    AddLathe({{bottomRadius, -h, side}, {topRadius, h, side}}, segments);
    // A radius of 0 makes a pointed end, which has no opening to cap.
    if (topRadius > 0) AddCap(topRadius, h, true, segments);
    if (bottomRadius > 0) AddCap(bottomRadius, -h, false, segments);
    return *this;
}

MeshBuilder& MeshBuilder::AddSurface(int cols, int rows,
                                     const std::function<SurfacePoint(float u, float v)>& at) {
    AddGrid(cols, rows, at);
    return *this;
}

std::shared_ptr<Mesh> MeshBuilder::Build(std::string name) const {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::move(name);
    // The arrays are copied, so the builder can take more shapes and build again.
    mesh->SetGeometry(positions_, indices_, normals_, uvs_);
    return mesh;
}

std::shared_ptr<Mesh> MeshBuilder::Box(Vec3 size) {
    return MeshBuilder().AddBox(size).Build("Box");
}
std::shared_ptr<Mesh> MeshBuilder::RoundedBox(Vec3 size, float radius) {
    return MeshBuilder().AddRoundedBox(size, radius).Build("RoundedBox");
}
std::shared_ptr<Mesh> MeshBuilder::Sphere(float radius) {
    return MeshBuilder().AddSphere(radius).Build("Sphere");
}
std::shared_ptr<Mesh> MeshBuilder::Capsule(float radius, float height) {
    return MeshBuilder().AddCapsule(radius, height).Build("Capsule");
}
std::shared_ptr<Mesh> MeshBuilder::Cylinder(float radius, float height) {
    return MeshBuilder().AddCylinder(radius, height).Build("Cylinder");
}
std::shared_ptr<Mesh> MeshBuilder::Plane(Vec2 size) {
    return MeshBuilder().AddPlane(size).Build("Plane");
}
std::shared_ptr<Mesh> MeshBuilder::Quad(Vec2 size) {
    return MeshBuilder().AddQuad(size).Build("Quad");
}

}  // namespace engine
