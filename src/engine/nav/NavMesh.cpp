/*
 * Builds a tiled Detour navigation mesh from the scene's sources and answers position, path and
 * height queries on it. Bake starts from nothing, while Rebake compares the sources with the
 * records of the last bake and replaces just the tiles they touch. MarkDirty only sets a flag;
 * SamplePosition and CalculatePath go through EnsureBaked, which brings the mesh up to date first.
 * Mesh, query object, grid and records live together in one Baked object, so a full bake or Clear
 * drops them as a unit.
 */
#include "engine/nav/NavMesh.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <memory>

#include "engine/log/Log.h"
#include "engine/nav/NavSources.h"
#include "engine/nav/NavTileBuilder.h"

namespace engine {

namespace {

constexpr unsigned short kWalkable = 1;
constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 128;
constexpr int kMaxTileBits = 14;  // of Detour's 22 bits for tile and polygon, the rest being the salt

// Owns the Detour objects. The query refers to the mesh and is therefore freed before it.
struct Baked {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    NavGrid grid;
    NavMeshBuildSettings settings;
    std::vector<NavSourceRecord> records;  // what the tiles were baked from
    ~Baked() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
};

struct State {
    std::unique_ptr<Baked> baked;
    bool dirty = false;
    NavMeshBakeReport report;
};

State& S() {
    static State state;
    return state;
}

// Bakes the tiles and puts them in the mesh in place of those there.
void PutTiles(Baked& b, const NavTileBuilder& builder, std::vector<NavTile> tiles) {
    builder.BuildAll(tiles);
    for (const NavTile& t : tiles) {
        // Detour refuses a tile where one already lies, so the old one must go first. If the new
        // build has no data, the place stays empty.
        if (const dtTileRef old = b.mesh->getTileRefAt(t.x, t.z, 0))
            b.mesh->removeTile(old, nullptr, nullptr);
        if (!t.data) continue;  // nothing walkable there
        // With DT_TILE_FREE_DATA the mesh owns the data once the tile is added; after a failure it
        // is still ours to free.
        if (dtStatusFailed(b.mesh->addTile(t.data, t.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(t.data);
            Log::Error("NavMesh: tile ({}, {}) does not fit in the mesh (too many polygons)", t.x, t.z);
        }
    }
}

// A new, empty mesh over the grid.
std::unique_ptr<Baked> Start(const NavGrid& grid, float minY) {
    // The bits are shared out by tile count: 100 tiles round up to 128, which takes 7 bits and
    // leaves 15, or 32768 polygons per tile. More tiles mean fewer polygons in each.
    const int tileBits = dtIlog2(dtNextPow2(static_cast<unsigned>(grid.tileCount())));
    if (tileBits > kMaxTileBits) {
        Log::Error("NavMesh: {} tiles are too many; bake with a larger tileSize", grid.tileCount());
        return nullptr;
    }
    auto b = std::make_unique<Baked>();
    dtNavMeshParams params{};
    params.orig[0] = grid.originX;
    params.orig[1] = minY;
    params.orig[2] = grid.originZ;
    params.tileWidth = grid.sizeX;
    params.tileHeight = grid.sizeZ;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << (22 - tileBits);
    b->mesh = dtAllocNavMesh();
    b->query = dtAllocNavMeshQuery();
    // On failure the unique_ptr frees whatever was allocated.
    if (dtStatusFailed(b->mesh->init(&params)) || dtStatusFailed(b->query->init(b->mesh, 4096)))
        return nullptr;
    // Queries pass over polygons whose flags lack this bit.
    b->filter.setIncludeFlags(kWalkable);
    b->grid = grid;
    return b;
}

// Marks the tiles of every source that is new, gone or changed, where it was and where it is.
std::vector<char> ChangedTiles(const NavGrid& grid, const std::vector<NavSourceRecord>& was,
                               const std::vector<NavSourceRecord>& now) {
    std::vector<char> tiles(grid.tileCount(), 0);
    auto mark = [&](const NavSourceRecord& r) {
        if (r.hasRect) grid.MarkTouched(r.rect, tiles);
    };
    // Walks both lists in step, which needs each sorted by ascending id. With ids 1, 3 before and
    // 1, 2, 3 now, 2 is marked as new, while 1 and 3 are marked only if their hashes differ.
    auto a = was.begin(), b = now.begin();
    while (a != was.end() || b != now.end()) {
        if (b == now.end() || (a != was.end() && a->id < b->id)) {
            mark(*a++);
        } else if (a == was.end() || b->id < a->id) {
            mark(*b++);
        } else {
            if (a->hash != b->hash) {
                // A moved source changes two places: the tiles it left must be rebuilt as well as
                // those it now covers.
                mark(*a);
                mark(*b);
            }
            ++a, ++b;
        }
    }
    return tiles;
}

// Nearest polygon to `p` within a box of the given half extents.
dtPolyRef Nearest(const Baked& b, Vec3 p, Vec3 halfExtents, Vec3& onMesh) {
    dtPolyRef ref = 0;
    float nearest[3];
    const float ext[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    // Detour reports success even when the box holds no polygon and then leaves the reference at
    // 0, so both are checked.
    if (dtStatusFailed(b.query->findNearestPoly(&p.x, ext, &b.filter, &ref, nearest)) || !ref) return 0;
    onMesh = {nearest[0], nearest[1], nearest[2]};
    return ref;
}

// Path ends may lie up to 2 units sideways and 4 units up or down from the mesh and still be
// snapped to it.
constexpr Vec3 kSearch{2.0f, 4.0f, 2.0f};

}  // namespace

bool NavMesh::Bake() {
    State& st = S();
    // Cleared before anything can fail, so a scene that cannot be baked is not tried again at each
    // query, only after the next MarkDirty.
    st.dirty = false;
    st.baked.reset();
    st.report = {};
    NavSources sources = NavSources::Gather();
    if (sources.surfaces == 0) return false;  // a scene without navigation, such as a menu
    float bmin[3], bmax[3];
    if (!sources.Bounds(bmin, bmax) || sources.ground.tris.empty()) {
        Log::Error("NavMesh: nothing to bake (no box or mesh colliders under the active NavMeshSurfaces)");
        return false;
    }
    const NavGrid grid = NavGrid::Over(bmin, bmax, settings);
    std::unique_ptr<Baked> b = Start(grid, bmin[1]);
    if (!b) return false;
    const NavTileBuilder builder(sources, settings, grid, bmin[1], bmax[1]);
    std::vector<NavTile> tiles;
    for (int tz = 0; tz < grid.tilesZ; ++tz)
        for (int tx = 0; tx < grid.tilesX; ++tx) tiles.push_back({tx, tz});
    PutTiles(*b, builder, std::move(tiles));
    b->settings = settings;
    b->records = std::move(sources.records);
    st.baked = std::move(b);
    // The mesh has to be stored before the check below, because polygonCount reads it from the
    // shared state.
    st.report = {true, grid.tileCount(), grid.tileCount()};
    if (polygonCount() == 0) {
        st.baked.reset();
        Log::Error("NavMesh: baking {} triangles gave no walkable area", sources.ground.tris.size() / 3);
        return false;
    }
    Log::Info("NavMesh baked: {} triangles, {} obstacles, {} polygons in {} tiles",
              sources.ground.tris.size() / 3, sources.holes.size(), polygonCount(), grid.tileCount());
    return true;
}

// Falls back to a full bake when there is no mesh, the settings changed, the sources no longer fit
// the grid or every tile is affected. If nothing changed, it bakes no tile and still succeeds.
bool NavMesh::Rebake() {
    State& st = S();
    Baked* b = st.baked.get();
    if (!b || !(b->settings == settings)) return Bake();
    NavSources sources = NavSources::Gather();
    float bmin[3], bmax[3];
    // The grid is fixed when the mesh is created, so sources reaching beyond it need a new one.
    // The rectangle passed holds x and z only.
    if (sources.surfaces == 0 || !sources.Bounds(bmin, bmax) ||
        !b->grid.Covers({bmin[0], bmin[2], bmax[0], bmax[2]}))
        return Bake();
    const std::vector<char> changed = ChangedTiles(b->grid, b->records, sources.records);
    std::vector<NavTile> tiles;
    // Tiles are numbered row by row: with 4 tiles in a row, tile (1, 2) has index 2 * 4 + 1 = 9.
    for (int tz = 0; tz < b->grid.tilesZ; ++tz)
        for (int tx = 0; tx < b->grid.tilesX; ++tx)
            if (changed[tz * b->grid.tilesX + tx]) tiles.push_back({tx, tz});
    const int count = static_cast<int>(tiles.size());
    if (count == b->grid.tileCount()) return Bake();
    st.dirty = false;
    PutTiles(*b, NavTileBuilder(sources, settings, b->grid, bmin[1], bmax[1]), std::move(tiles));
    // The next Rebake compares against these, so they must match what the tiles now contain.
    b->records = std::move(sources.records);
    st.report = {false, count, b->grid.tileCount()};
    if (count > 0) Log::Info("NavMesh re-baked {} of {} tiles", count, b->grid.tileCount());
    return true;
}

// Any number of MarkDirty calls between two queries costs one rebake. Without a mesh and without
// the dirty flag it returns false and bakes nothing.
bool NavMesh::EnsureBaked() {
    if (S().dirty) Rebake();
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

// Puts the public settings back to their defaults too, so custom ones must be set again before the
// next bake.
void NavMesh::Clear() {
    S().baked.reset();
    S().dirty = false;
    S().report = {};
    settings = NavMeshBuildSettings{};
}

NavMeshBakeReport NavMesh::lastBake() {
    return S().report;
}

bool NavMesh::SamplePosition(Vec3 position, float maxDistance, Vec3& hit) {
    if (!EnsureBaked()) return false;
    Vec3 onMesh;
    if (!Nearest(*S().baked, position, Vec3(maxDistance), onMesh)) return false;
    // The search box reaches farther at its corners than maxDistance. With a limit of 1, a point
    // off by 0.9 in both x and z lies in the box but is 1.27 away and is refused.
    if (glm::distance(onMesh, position) > maxDistance) return false;
    hit = onMesh;
    return true;
}

// Snaps both ends to the mesh, finds the chain of polygons between them and pulls a straight line
// through it to get the corners. On Invalid, corners is left empty.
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
    // Detour returns the chain to the nearest polygon it reached when the goal is out of reach, so
    // the last polygon is compared with the goal's as well.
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
    // A full corner buffer may have cut the path short; it counts as complete only if the last
    // corner lies within 0.001 of the end.
    if (cornerCount == kMaxCorners && glm::distance(corners.back(), end) > 1e-3f) partial = true;
    return partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
}

// Reads the mesh as it stands, even when it is dirty, and never starts a bake. The search column
// is narrow, 0.05 to each side and 1 up and down, so the position must be almost directly over or
// under the mesh.
bool NavMesh::HeightAt(Vec3 position, float& height) {
    if (!isBaked()) return false;
    const Baked& b = *S().baked;
    Vec3 onMesh;
    const dtPolyRef ref = Nearest(b, position, Vec3(0.05f, 1.0f, 0.05f), onMesh);
    if (!ref) return false;
    return dtStatusSucceed(b.query->getPolyHeight(ref, &position.x, &height));
}

// The pointer is valid until the next full bake or Clear, which free the mesh.
const dtNavMesh* NavMesh::detourMesh() {
    return isBaked() ? S().baked->mesh : nullptr;
}

std::size_t NavMesh::polygonCount() {
    if (!isBaked()) return 0;
    const dtNavMesh& mesh = *S().baked->mesh;
    std::size_t n = 0;
    // getMaxTiles counts slots, not tiles in use; an empty slot has no header and is skipped.
    for (int i = 0; i < mesh.getMaxTiles(); ++i)
        if (const dtMeshTile* tile = mesh.getTile(i); tile && tile->header) n += tile->header->polyCount;
    return n;
}

}  // namespace engine
