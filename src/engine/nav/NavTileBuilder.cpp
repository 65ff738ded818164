/*
 * Turns gathered ground triangles and holes into Detour navigation tiles. NavGrid decides how the
 * ground is cut up and which tiles a changed rectangle affects; NavTileBuilder classifies the
 * triangles once, then runs the Recast pipeline tile by tile. The grid and the builder must agree
 * on the border width, so both take it from BorderCells. Build is const and keeps its working data
 * local, which lets BuildAll run it from several threads over the same sources.
 */
#include "engine/nav/NavTileBuilder.h"

#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "engine/os/Os.h"

namespace engine {

namespace {

// Polygons without this bit get flags 0, which Detour's standard filter never passes.
constexpr unsigned short kWalkable = 1;

// Frees a Recast object on every way out of Build, early returns included. Don't copy one: both
// copies would free the same pointer.
template <class T, void (*Free)(T*)>
struct Owned {
    T* p;
    ~Owned() { Free(p); }
    T* operator->() { return p; }
    T& operator*() { return *p; }
};

// Rounded up so that the clearance is never less than the radius: 0.6 m at 0.25 m cells is 2.4, so
// 3 cells.
int WalkableRadius(const NavMeshBuildSettings& s) {
    return static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
}

}  // namespace

// Erosion also eats inward from the edge of the area read, by the radius in cells. The border is
// wider than that, so this false edge stays outside the tile proper.
int NavGrid::BorderCells(const NavMeshBuildSettings& s) {
    return WalkableRadius(s) + 3;
}

NavGrid NavGrid::Over(const float bmin[3], const float bmax[3], const NavMeshBuildSettings& s) {
    NavGrid g;
    g.originX = bmin[0];
    g.originZ = bmin[2];
    // As many tiles as the tile size asks for, shared out evenly: no tile reaches far past the ground.
    const int most = std::max(8, s.tileSize);
    // Both divisions round up. With 0.25 m cells and at most 64 a tile, 32.5 m is 130 cells,
    // giving 3 tiles of 44 (132 cells, 2 past the ground). A zero extent still gives one tile of
    // one cell.
    auto split = [&](float extent, int& tiles, int& cells) {
        const int all = std::max(1, static_cast<int>(std::ceil(extent / s.cellSize)));
        tiles = (all + most - 1) / most;
        cells = (all + tiles - 1) / tiles;
    };
    split(bmax[0] - bmin[0], g.tilesX, g.cellsX);
    split(bmax[2] - bmin[2], g.tilesZ, g.cellsZ);
    g.sizeX = static_cast<float>(g.cellsX) * s.cellSize;
    g.sizeZ = static_cast<float>(g.cellsZ) * s.cellSize;
    g.border = static_cast<float>(BorderCells(s)) * s.cellSize;
    return g;
}

NavRect NavGrid::TileRect(int tx, int tz) const {
    const float x = originX + static_cast<float>(tx) * sizeX, z = originZ + static_cast<float>(tz) * sizeZ;
    return {x, z, x + sizeX, z + sizeZ};
}

bool NavGrid::Covers(const NavRect& r) const {
    return r.minX >= originX && r.minZ >= originZ && r.maxX <= originX + static_cast<float>(tilesX) * sizeX &&
           r.maxZ <= originZ + static_cast<float>(tilesZ) * sizeZ;
}

// Flags are only set, so calls for several rectangles add up; `tiles` must already hold
// tileCount() entries. With 11 m tiles and a 1.25 m border, a change at x 10 to 10.5 marks tile 0
// and also tile 1, which reads from 9.75. Clamping pulls far-off rectangles onto the outer tiles,
// so the overlap test is what rejects them.
void NavGrid::MarkTouched(const NavRect& r, std::vector<char>& tiles) const {
    const NavRect read = r.Grown(border);
    auto first = [&](float v, float origin, float size, int n) {
        return std::clamp(static_cast<int>(std::floor((v - origin) / size)), 0, n - 1);
    };
    const int x0 = first(read.minX, originX, sizeX, tilesX), x1 = first(read.maxX, originX, sizeX, tilesX);
    const int z0 = first(read.minZ, originZ, sizeZ, tilesZ), z1 = first(read.maxZ, originZ, sizeZ, tilesZ);
    for (int tz = z0; tz <= z1; ++tz)
        for (int tx = x0; tx <= x1; ++tx)
            if (TileRect(tx, tz).Grown(border).Overlaps(r)) tiles[tz * tilesX + tx] = 1;
}

// Sources, settings and grid are kept by reference and must outlive the builder. Later changes to
// the triangles would not reach the areas and rectangles worked out here.
NavTileBuilder::NavTileBuilder(const NavSources& sources, const NavMeshBuildSettings& settings,
                               const NavGrid& grid, float minY, float maxY)
    : sources_(sources), settings_(settings), grid_(grid), minY_(minY), maxY_(maxY) {
    const NavGeometry& g = sources.ground;
    const int triCount = static_cast<int>(g.tris.size() / 3);
    // Recast only writes the triangles within the slope limit, so the others keep this 0, its null
    // area.
    areas_.assign(triCount, 0);
    rcContext ctx(false);
    rcMarkWalkableTriangles(&ctx, settings.agentMaxSlope, g.verts.data(), g.count(), g.tris.data(), triCount,
                            areas_.data());
    triRects_.resize(triCount);
    for (int t = 0; t < triCount; ++t) {
        const float* a = &g.verts[3 * g.tris[3 * t]];
        const float* b = &g.verts[3 * g.tris[3 * t + 1]];
        const float* c = &g.verts[3 * g.tris[3 * t + 2]];
        triRects_[t] = {std::min({a[0], b[0], c[0]}), std::min({a[2], b[2], c[2]}),
                        std::max({a[0], b[0], c[0]}), std::max({a[2], b[2], c[2]})};
    }
}

// Early returns leave `size` untouched, so only a non-null result makes it meaningful.
unsigned char* NavTileBuilder::Build(int tx, int tz, int& size) const {
    const NavMeshBuildSettings& s = settings_;
    const NavGeometry& g = sources_.ground;
    const NavRect tile = grid_.TileRect(tx, tz);
    const NavRect read = tile.Grown(grid_.border);
    rcContext ctx(false);
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height rounds up and climb rounds down, both to the cautious side: with 0.3 m cell height, 2
    // m becomes 7 cells and a 0.4 m climb becomes 1.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = WalkableRadius(s);
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region areas count cells, not metres: at 0.25 m cells, 64 cells are 4 square metres.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Detour's limit; dtCreateNavMeshData refuses more vertices per polygon.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = 6.0f * cfg.cs;
    cfg.detailSampleMaxError = cfg.ch;
    cfg.borderSize = NavGrid::BorderCells(s);
    cfg.width = grid_.cellsX + 2 * cfg.borderSize;
    cfg.height = grid_.cellsZ + 2 * cfg.borderSize;
    cfg.bmin[0] = read.minX;
    // All tiles share one height base, so their height steps line up across tile edges.
    cfg.bmin[1] = minY_;
    cfg.bmin[2] = read.minZ;
    cfg.bmax[0] = read.maxX;
    cfg.bmax[1] = maxY_;
    cfg.bmax[2] = read.maxZ;

    std::vector<int> tris;
    std::vector<unsigned char> areas;
    for (std::size_t t = 0; t < triRects_.size(); ++t)
        if (triRects_[t].Overlaps(read)) {
            // The copied indices still point into the full vertex array, so that array is passed
            // whole below; `areas` stays parallel to the kept triangles.
            tris.insert(tris.end(), g.tris.begin() + static_cast<std::ptrdiff_t>(3 * t),
                        g.tris.begin() + static_cast<std::ptrdiff_t>(3 * t + 3));
            areas.push_back(areas_[t]);
        }
    if (tris.empty()) return nullptr;

    Owned<rcHeightfield, rcFreeHeightField> solid{rcAllocHeightfield()};
    if (!rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return nullptr;
    if (!rcRasterizeTriangles(&ctx, g.verts.data(), g.count(), tris.data(), areas.data(),
                              static_cast<int>(areas.size()), *solid, cfg.walkableClimb))
        return nullptr;
    // This filter can make spans walkable again, while the next two only take walkability away.
    // Run later, it could restore what they removed.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf{rcAllocCompactHeightfield()};
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return nullptr;
    // Holes first: the erosion below then widens them by the agent radius, as it does walls.
    for (const NavFootprint& f : sources_.holes)
        if (f.verts.size() >= 9 && f.rect.Overlaps(read))
            rcMarkConvexPolyArea(&ctx, f.verts.data(), static_cast<int>(f.verts.size() / 3),
                                 f.hmin - s.agentMaxClimb, f.hmax + s.agentMaxClimb, RC_NULL_AREA, *chf);
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return nullptr;
    if (!rcBuildDistanceField(&ctx, *chf)) return nullptr;
    // Border cells get regions of their own that yield no contours, so the polygons end at the
    // tile's sides.
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return nullptr;

    Owned<rcContourSet, rcFreeContourSet> contours{rcAllocContourSet()};
    if (!rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) return nullptr;
    if (contours->nconts == 0) return nullptr;
    Owned<rcPolyMesh, rcFreePolyMesh> poly{rcAllocPolyMesh()};
    if (!rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) return nullptr;
    if (poly->npolys == 0) return nullptr;
    Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> detail{rcAllocPolyMeshDetail()};
    if (!rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
        return nullptr;
    for (int i = 0; i < poly->npolys; ++i)
        poly->flags[i] = poly->areas[i] == RC_WALKABLE_AREA ? kWalkable : 0;

    // Recast puts the floor on top of its cells, up to one cell height above the ground; move it back down,
    // so that ground at a multiple of the cell height is met exactly.
    poly->bmin[1] -= cfg.ch;
    poly->bmax[1] -= cfg.ch;
    // Polygon vertices are cell offsets from bmin and moved with it; detail vertices are absolute
    // heights and each need the shift.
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
    params.tileX = tx;
    // Detour's tile y runs along world z.
    params.tileY = tz;
    params.tileLayer = 0;
    rcVcopy(params.bmin, poly->bmin);
    rcVcopy(params.bmax, poly->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    if (!dtCreateNavMeshData(&params, &data, &size)) return nullptr;
    return data;
}

// Threads draw indices from one atomic counter, so each tile is baked once and written by one
// thread only.
void NavTileBuilder::BuildAll(std::vector<NavTile>& tiles) const {
    if (tiles.empty()) return;
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next++) < tiles.size();)
            tiles[i].data = Build(tiles[i].x, tiles[i].z, tiles[i].size);
    };
    // The calling thread works too, hence one helper fewer than tiles. The empty check above keeps
    // this unsigned subtraction from wrapping.
    const std::size_t helpers = std::min<std::size_t>({tiles.size() - 1, os::HelperThreads(), 3});
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < helpers; ++i) threads.emplace_back(work);
    work();
    // The threads use `next`, `work` and `tiles` by reference, so they must finish before this
    // returns.
    for (std::thread& thread : threads) thread.join();
}

}  // namespace engine
