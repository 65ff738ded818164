/*
 * Turns the scene's navigation surfaces and obstacles into plain arrays in world space for a bake.
 * Gather walks the subtree of each enabled surface, appending box and mesh triangles to one shared
 * ground, then reduces each enabled obstacle to a convex outline with a height range. Each source
 * also leaves a record with its x, z bounds and a hash, so that two gathers can be compared to
 * find what changed and where.
 */
#include "engine/nav/NavSources.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "engine/nav/NavMeshSurface.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"

namespace engine {

namespace {

// FNV-1a over the words of a source's shape: a change of any of them re-bakes its tiles.
constexpr std::size_t kHashStart = 14695981039346656037ull;

// Hashes the bit patterns, so the smallest change in a coordinate counts, and even 0 and -0
// differ. memcpy reads the bits without breaking aliasing rules.
void Mix(std::size_t& h, const float* values, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t bits;
        std::memcpy(&bits, &values[i], sizeof bits);
        h = (h ^ bits) * 1099511628211ull;
    }
}

void Mix(std::size_t& h, const int* values, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) h = (h ^ static_cast<std::uint32_t>(values[i])) * 1099511628211ull;
}

void Add(NavGeometry& g, Vec3 v) {
    g.verts.insert(g.verts.end(), {v.x, v.y, v.z});
}

// The eight corners of a local box, in world space.
std::array<Vec3, 8> Corners(const Transform& t, Vec3 center, Vec3 size) {
    std::array<Vec3, 8> out;
    // Bit 0 of the index picks the x side, bit 1 y and bit 2 z: corner 5 is +x, -y, +z. The face
    // table in AddBox depends on this numbering.
    for (int i = 0; i < 8; ++i) {
        const Vec3 sign{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f};
        out[i] = t.TransformPoint(center + sign * size);
    }
    return out;
}

void AddBox(NavGeometry& g, const Transform& t, Vec3 center, Vec3 size) {
    // Must be read before the corners are added: it is the index the first of them will get.
    const int base = g.count();
    for (Vec3 c : Corners(t, center, size)) Add(g, c);
    // Faces wound so that their normals point out (Recast reads the top faces as floor).
    static constexpr int kFaces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                         {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    // Each face is split along its first-to-third diagonal. The top face begins 2, 6, 7: the edges
    // (0, 0, 1) and (1, 0, 1) have the cross product (0, 1, 0), which points up.
    for (const auto& f : kFaces) {
        g.tris.insert(g.tris.end(), {base + f[0], base + f[1], base + f[2]});
        g.tris.insert(g.tris.end(), {base + f[0], base + f[2], base + f[3]});
    }
}

void AddMesh(NavGeometry& g, const Transform& t, const MeshCollider& mesh) {
    const int base = g.count();
    for (Vec3 v : mesh.vertices()) Add(g, t.TransformPoint(v));
    // A triangle is floor when (b - a) x (c - a) points up.
    for (int i : mesh.indices()) g.tris.push_back(base + i);
}

// An inactive object cuts off its whole subtree, while a disabled collider is skipped alone.
// Colliders under two nested enabled surfaces are gathered once for each.
void Collect(NavGeometry& g, GameObject& go) {
    if (!go.activeInHierarchy()) return;
    const Transform& t = go.transform();
    for (BoxCollider* box : go.GetComponents<BoxCollider>())
        if (box->enabled()) AddBox(g, t, box->center(), box->size());
    for (MeshCollider* mesh : go.GetComponents<MeshCollider>())
        if (mesh->enabled()) AddMesh(g, t, *mesh);
    for (Transform* child : t.children()) Collect(g, child->gameObject());
}

// Positive when o, a, b turn counter-clockwise with x to the right and y (the world's z) up; zero
// when they lie on one line or coincide.
float Cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The obstacle's outline seen from above: the convex hull of its corners, counter-clockwise.
NavFootprint Outline(const NavMeshObstacle& obstacle) {
    const auto corners = Corners(obstacle.transform(), obstacle.center(), obstacle.size());
    std::vector<Vec2> pts;
    NavFootprint f;
    f.hmin = f.hmax = corners[0].y;
    f.rect = {corners[0].x, corners[0].z, corners[0].x, corners[0].z};
    for (Vec3 c : corners) {
        pts.emplace_back(c.x, c.z);
        f.hmin = std::min(f.hmin, c.y);
        f.hmax = std::max(f.hmax, c.y);
        f.rect = {std::min(f.rect.minX, c.x), std::min(f.rect.minZ, c.z), std::max(f.rect.maxX, c.x),
                  std::max(f.rect.maxZ, c.z)};
    }
    // The hull is built as a monotone chain, which needs the points ordered by x, then by z.
    std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Room for both chains before the repeated points are dropped.
    std::vector<Vec2> hull(2 * pts.size());
    std::size_t k = 0;
    // Lower chain, left to right. Popping on zero as well removes points along an edge and
    // duplicates: an upright box projects its eight corners onto four places, and four remain.
    for (std::size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // Upper chain, back from the last point but one to the first. The bound `lower` keeps it from
    // popping points of the finished lower chain.
    for (std::size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // The upper chain ends on the point the lower one started with, so the last entry is dropped.
    hull.resize(k > 0 ? k - 1 : 0);
    for (Vec2 p : hull) f.verts.insert(f.verts.end(), {p.x, 0.0f, p.y});
    return f;
}

// The x, z bounds of the vertices from `first` on.
bool RectOf(const NavGeometry& g, std::size_t first, NavRect& r) {
    // Nothing was added since `first`: r stays as it was and the caller records that there is no
    // rectangle.
    if (first >= g.verts.size()) return false;
    r = {g.verts[first], g.verts[first + 2], g.verts[first], g.verts[first + 2]};
    for (std::size_t i = first; i < g.verts.size(); i += 3)
        r = {std::min(r.minX, g.verts[i]), std::min(r.minZ, g.verts[i + 2]), std::max(r.maxX, g.verts[i]),
             std::max(r.maxZ, g.verts[i + 2])};
    return true;
}

}  // namespace

NavSources NavSources::Gather() {
    NavSources s;
    for (NavMeshSurface* surface : FindObjectsOfType<NavMeshSurface>()) {
        if (!surface->enabled()) continue;
        ++s.surfaces;
        // Where this surface's share of the common arrays begins; its bounds and hash cover only
        // what follows.
        const std::size_t firstVert = s.ground.verts.size(), firstTri = s.ground.tris.size();
        Collect(s.ground, surface->gameObject());
        NavSourceRecord r;
        r.id = surface->GetInstanceID();
        r.hasRect = RectOf(s.ground, firstVert, r.rect);
        r.hash = kHashStart;
        // The vertices are already in world space, so moving, turning or scaling a collider
        // changes the hash as reshaping it does.
        Mix(r.hash, s.ground.verts.data() + firstVert, s.ground.verts.size() - firstVert);
        // Indices relative to the surface's first vertex, so that another surface before it changes nothing.
        std::vector<int> local(s.ground.tris.begin() + static_cast<std::ptrdiff_t>(firstTri),
                               s.ground.tris.end());
        // If 24 floats came before, the first vertex is number 8, and index 10 becomes 2.
        for (int& i : local) i -= static_cast<int>(firstVert / 3);
        Mix(r.hash, local.data(), local.size());
        s.records.push_back(r);
    }
    for (NavMeshObstacle* obstacle : FindObjectsOfType<NavMeshObstacle>()) {
        if (!obstacle->enabled()) continue;
        NavFootprint f = Outline(*obstacle);
        // An obstacle has eight corners whatever its size, so its rectangle is always set.
        NavSourceRecord r{obstacle->GetInstanceID(), f.rect, true, kHashStart};
        // Only the outline and the height range are hashed, which is all the footprint keeps of
        // the box's shape.
        Mix(r.hash, f.verts.data(), f.verts.size());
        Mix(r.hash, &f.hmin, 1);
        Mix(r.hash, &f.hmax, 1);
        s.records.push_back(r);
        // Moved last, after the record has read what it needs from f.
        s.holes.push_back(std::move(f));
    }
    // A fixed order by id lets two gathers be compared whatever order the objects were found in.
    // The holes keep the order they were found in, so their indices don't match those of the
    // records.
    std::sort(s.records.begin(), s.records.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    return s;
}

// Obstacles don't count toward the bounds. Without ground, bmin and bmax are left untouched.
bool NavSources::Bounds(float bmin[3], float bmax[3]) const {
    if (ground.verts.empty()) return false;
    for (int k = 0; k < 3; ++k) bmin[k] = bmax[k] = ground.verts[k];
    for (std::size_t i = 0; i < ground.verts.size(); i += 3)
        for (int k = 0; k < 3; ++k) {
            bmin[k] = std::min(bmin[k], ground.verts[i + k]);
            bmax[k] = std::max(bmax[k], ground.verts[i + k]);
        }
    return true;
}

}  // namespace engine
