#pragma once
#include <vector>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSources.h"

namespace engine {

/// How the baked area is cut into tiles of at most the tile size, as equal as may be; each tile is baked
/// alone, reading a border of cells around it so that its edges meet its neighbours'.
struct NavGrid {
    float originX = 0, originZ = 0;
    int cellsX = 0, cellsZ = 0;  // of a tile
    float sizeX = 0, sizeZ = 0;  // of a tile, metres
    int tilesX = 0, tilesZ = 0;
    float border = 0;  // metres read beyond each side of a tile

    /// The grid over the ground's x, z bounds for these settings.
    static NavGrid Over(const float bmin[3], const float bmax[3], const NavMeshBuildSettings& s);
    static int BorderCells(const NavMeshBuildSettings& s);
    int tileCount() const { return tilesX * tilesZ; }
    NavRect TileRect(int tx, int tz) const;
    /// Whether `r` lies inside the tiles.
    bool Covers(const NavRect& r) const;
    /// Marks in `tiles` (one flag a tile, row by row) every tile whose bake reads part of `r`.
    void MarkTouched(const NavRect& r, std::vector<char>& tiles) const;
};

/// One tile to bake, and once baked its Detour data (null where the tile holds nothing walkable).
struct NavTile {
    int x = 0, z = 0;
    unsigned char* data = nullptr;
    int size = 0;
};

/// Bakes tiles with Recast from one gathering of the scenes.
class NavTileBuilder {
  public:
    NavTileBuilder(const NavSources& sources, const NavMeshBuildSettings& settings, const NavGrid& grid,
                   float minY, float maxY);
    /// The tile's Detour data (freed by the caller with dtFree, or by Detour once added with
    /// DT_TILE_FREE_DATA), or null where the tile holds nothing walkable or the bake failed.
    unsigned char* Build(int tx, int tz, int& size) const;
    /// Bakes every listed tile, on up to four of the machine's cores at once; the tiles only read the
    /// gathering, so the result is the same as one after the other. Returns when all are done.
    void BuildAll(std::vector<NavTile>& tiles) const;

  private:
    const NavSources& sources_;
    const NavMeshBuildSettings& settings_;
    const NavGrid& grid_;
    float minY_, maxY_;
    std::vector<unsigned char> areas_;  // walkable or not, per triangle
    std::vector<NavRect> triRects_;
};

}  // namespace engine
