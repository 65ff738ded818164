#include "engine/nav/NavMesh.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "engine/log/Log.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"

namespace engine {

namespace {

constexpr unsigned short kWalkable = 1;
constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 128;

struct Geometry {
    std::vector<float> verts;  // x, y, z
    std::vector<int> tris;

    void Add(Vec3 v) { verts.insert(verts.end(), {v.x, v.y, v.z}); }
    int count() const { return static_cast<int>(verts.size() / 3); }
};

struct Footprint {
    std::vector<float> verts;  // convex outline in x, z (y unused), as Recast wants it
    float hmin, hmax;
};

// The eight corners of a local box, in world space.
std::array<Vec3, 8> Corners(const Transform& t, Vec3 center, Vec3 size) {
    std::array<Vec3, 8> out;
    for (int i = 0; i < 8; ++i) {
        const Vec3 sign{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f};
        out[i] = t.TransformPoint(center + sign * size);
    }
    return out;
}

void AddBox(Geometry& g, const Transform& t, Vec3 center, Vec3 size) {
    const int base = g.count();
    for (Vec3 c : Corners(t, center, size)) g.Add(c);
    // Faces wound so that their normals point out (Recast reads the top faces as floor).
    static constexpr int kFaces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                         {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    for (const auto& f : kFaces) {
        g.tris.insert(g.tris.end(), {base + f[0], base + f[1], base + f[2]});
        g.tris.insert(g.tris.end(), {base + f[0], base + f[2], base + f[3]});
    }
}

void AddMesh(Geometry& g, const Transform& t, const MeshCollider& mesh) {
    const int base = g.count();
    for (Vec3 v : mesh.vertices()) g.Add(t.TransformPoint(v));
    const auto& idx = mesh.indices();
    // A triangle is floor when (b - a) x (c - a) points up.
    for (int i : idx) g.tris.push_back(base + i);
}

void Collect(Geometry& g, GameObject& go) {
    if (!go.activeInHierarchy()) return;
    const Transform& t = go.transform();
    for (BoxCollider* box : go.GetComponents<BoxCollider>())
        if (box->enabled()) AddBox(g, t, box->center(), box->size());
    for (MeshCollider* mesh : go.GetComponents<MeshCollider>())
        if (mesh->enabled()) AddMesh(g, t, *mesh);
    for (Transform* child : t.children()) Collect(g, child->gameObject());
}

float Cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The obstacle's outline seen from above: the convex hull of its corners, counter-clockwise.
Footprint Outline(const NavMeshObstacle& obstacle) {
    const auto corners = Corners(obstacle.transform(), obstacle.center(), obstacle.size());
    std::vector<Vec2> pts;
    Footprint f{{}, corners[0].y, corners[0].y};
    for (Vec3 c : corners) {
        pts.emplace_back(c.x, c.z);
        f.hmin = std::min(f.hmin, c.y);
        f.hmax = std::max(f.hmax, c.y);
    }
    std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Vec2> hull(2 * pts.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    for (std::size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    hull.resize(k > 0 ? k - 1 : 0);
    for (Vec2 p : hull) f.verts.insert(f.verts.end(), {p.x, 0.0f, p.y});
    return f;
}

struct Baked {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    ~Baked() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
};

struct State {
    std::unique_ptr<Baked> baked;
    bool dirty = false;
};

State& S() {
    static State state;
    return state;
}

template <class T, void (*Free)(T*)>
struct Owned {
    T* p;
    ~Owned() { Free(p); }
    T* operator->() { return p; }
    T& operator*() { return *p; }
};

std::unique_ptr<Baked> Build(const Geometry& g, const std::vector<Footprint>& holes) {
    const NavMeshBuildSettings& s = NavMesh::settings;
    rcContext ctx(false);
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = 6.0f * cfg.cs;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(g.verts.data(), g.count(), cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    Owned<rcHeightfield, rcFreeHeightField> solid{rcAllocHeightfield()};
    if (!rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return nullptr;
    const int triCount = static_cast<int>(g.tris.size() / 3);
    std::vector<unsigned char> areas(triCount, 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.verts.data(), g.count(), g.tris.data(), triCount,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, g.verts.data(), g.count(), g.tris.data(), areas.data(), triCount, *solid,
                              cfg.walkableClimb))
        return nullptr;
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf{rcAllocCompactHeightfield()};
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return nullptr;
    // Holes first: the erosion below then widens them by the agent radius, as it does walls.
    for (const Footprint& f : holes)
        if (f.verts.size() >= 9)
            rcMarkConvexPolyArea(&ctx, f.verts.data(), static_cast<int>(f.verts.size() / 3),
                                 f.hmin - s.agentMaxClimb, f.hmax + s.agentMaxClimb, RC_NULL_AREA, *chf);
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return nullptr;
    if (!rcBuildDistanceField(&ctx, *chf)) return nullptr;
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return nullptr;

    Owned<rcContourSet, rcFreeContourSet> contours{rcAllocContourSet()};
    if (!rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) return nullptr;
    Owned<rcPolyMesh, rcFreePolyMesh> poly{rcAllocPolyMesh()};
    if (!rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) return nullptr;
    Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> detail{rcAllocPolyMeshDetail()};
    if (!rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
        return nullptr;
    if (poly->npolys == 0) return nullptr;
    for (int i = 0; i < poly->npolys; ++i)
        poly->flags[i] = poly->areas[i] == RC_WALKABLE_AREA ? kWalkable : 0;

    // Recast puts the floor on top of its cells, up to one cell height above the ground; move it back down,
    // so that ground at a multiple of the cell height is met exactly.
    poly->bmin[1] -= cfg.ch;
    poly->bmax[1] -= cfg.ch;
    for (int i = 0; i < detail->nverts; ++i) detail->verts[3 * i + 1] -= cfg.ch;

    dtNavMeshCreateParams params{};
    params.verts = poly->verts;
    params.vertCount = poly->nverts;
    params.polys = poly->polys;
    params.polyAreas = poly->areas;
    params.polyFlags = poly->flags;
    params.polyCount = poly->npolys;
    params.nvp = poly->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, poly->bmin);
    rcVcopy(params.bmax, poly->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return nullptr;

    auto baked = std::make_unique<Baked>();
    baked->mesh = dtAllocNavMesh();
    if (dtStatusFailed(baked->mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return nullptr;
    }
    baked->query = dtAllocNavMeshQuery();
    if (dtStatusFailed(baked->query->init(baked->mesh, 4096))) return nullptr;
    baked->filter.setIncludeFlags(kWalkable);
    return baked;
}

// Nearest polygon to `p` within a box of the given half extents.
dtPolyRef Nearest(const Baked& b, Vec3 p, Vec3 halfExtents, Vec3& onMesh) {
    dtPolyRef ref = 0;
    float nearest[3];
    const float ext[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    if (dtStatusFailed(b.query->findNearestPoly(&p.x, ext, &b.filter, &ref, nearest)) || !ref) return 0;
    onMesh = {nearest[0], nearest[1], nearest[2]};
    return ref;
}

constexpr Vec3 kSearch{2.0f, 4.0f, 2.0f};

}  // namespace

bool NavMesh::Bake() {
    State& st = S();
    st.dirty = false;
    st.baked.reset();
    Geometry g;
    std::vector<Footprint> holes;
    int surfaces = 0;
    for (NavMeshSurface* surface : FindObjectsOfType<NavMeshSurface>())
        if (surface->enabled()) {
            ++surfaces;
            Collect(g, surface->gameObject());
        }
    if (surfaces == 0) return false;  // a scene without navigation, such as a menu
    for (NavMeshObstacle* obstacle : FindObjectsOfType<NavMeshObstacle>())
        if (obstacle->enabled()) holes.push_back(Outline(*obstacle));
    if (g.tris.empty()) {
        Log::Error("NavMesh: nothing to bake (no box or mesh colliders under the active NavMeshSurfaces)");
        return false;
    }
    st.baked = Build(g, holes);
    if (!st.baked) {
        Log::Error("NavMesh: baking {} triangles gave no walkable area", g.tris.size() / 3);
        return false;
    }
    Log::Info("NavMesh baked: {} triangles, {} obstacles, {} polygons", g.tris.size() / 3, holes.size(),
              polygonCount());
    return true;
}

bool NavMesh::EnsureBaked() {
    if (S().dirty) Bake();
    return S().baked != nullptr;
}

void NavMesh::MarkDirty() {
    S().dirty = true;
}

bool NavMesh::dirty() {
    return S().dirty;
}

bool NavMesh::isBaked() {
    return S().baked != nullptr;
}

void NavMesh::Clear() {
    S().baked.reset();
    S().dirty = false;
    settings = NavMeshBuildSettings{};
}

bool NavMesh::SamplePosition(Vec3 position, float maxDistance, Vec3& hit) {
    if (!EnsureBaked()) return false;
    Vec3 onMesh;
    if (!Nearest(*S().baked, position, Vec3(maxDistance), onMesh)) return false;
    if (glm::distance(onMesh, position) > maxDistance) return false;
    hit = onMesh;
    return true;
}

NavMeshPathStatus NavMesh::CalculatePath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) {
    corners.clear();
    if (!EnsureBaked()) return NavMeshPathStatus::Invalid;
    const Baked& b = *S().baked;
    Vec3 start, end;
    const dtPolyRef startRef = Nearest(b, from, kSearch, start);
    const dtPolyRef endRef = Nearest(b, to, kSearch, end);
    if (!startRef || !endRef) return NavMeshPathStatus::Invalid;
    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    const dtStatus found =
        b.query->findPath(startRef, endRef, &start.x, &end.x, &b.filter, polys, &count, kMaxPathPolys);
    if (dtStatusFailed(found) || count == 0) return NavMeshPathStatus::Invalid;
    bool partial = dtStatusDetail(found, DT_PARTIAL_RESULT) || polys[count - 1] != endRef;
    if (partial) {
        // The destination cannot be reached: end at the nearest point of the last polygon reached.
        float closest[3];
        if (dtStatusSucceed(b.query->closestPointOnPoly(polys[count - 1], &end.x, closest, nullptr)))
            end = {closest[0], closest[1], closest[2]};
    }
    float straight[kMaxCorners * 3];
    int cornerCount = 0;
    if (dtStatusFailed(b.query->findStraightPath(&start.x, &end.x, polys, count, straight, nullptr, nullptr,
                                                 &cornerCount, kMaxCorners)) ||
        cornerCount == 0)
        return NavMeshPathStatus::Invalid;
    for (int i = 0; i < cornerCount; ++i)
        corners.emplace_back(straight[3 * i], straight[3 * i + 1], straight[3 * i + 2]);
    if (cornerCount == kMaxCorners && glm::distance(corners.back(), end) > 1e-3f) partial = true;
    return partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
}

bool NavMesh::HeightAt(Vec3 position, float& height) {
    if (!isBaked()) return false;
    const Baked& b = *S().baked;
    Vec3 onMesh;
    const dtPolyRef ref = Nearest(b, position, Vec3(0.05f, 1.0f, 0.05f), onMesh);
    if (!ref) return false;
    return dtStatusSucceed(b.query->getPolyHeight(ref, &position.x, &height));
}

const dtNavMesh* NavMesh::detourMesh() {
    return isBaked() ? S().baked->mesh : nullptr;
}

std::size_t NavMesh::polygonCount() {
    if (!isBaked()) return 0;
    const dtNavMesh& mesh = *S().baked->mesh;
    std::size_t n = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i)
        if (const dtMeshTile* tile = mesh.getTile(i); tile && tile->header) n += tile->header->polyCount;
    return n;
}

}  // namespace engine
