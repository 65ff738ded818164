#pragma once
#include <cstddef>
#include <vector>

#include "engine/object/Math.h"

class dtNavMesh;

namespace engine {

/// How the navigation mesh is baked; one agent size for the whole mesh.
struct NavMeshBuildSettings {
    float agentRadius = 0.3f;     ///< Clearance kept from walls and obstacles.
    float agentHeight = 1.0f;     ///< Head room needed under overhangs.
    float agentMaxClimb = 0.3f;   ///< Highest step an agent walks up.
    float agentMaxSlope = 45.0f;  ///< Steepest walkable slope, degrees.
    float cellSize = 0.1f;        ///< Horizontal resolution of the bake.
    float cellHeight = 0.05f;     ///< Vertical resolution of the bake.
    /// Most cells along a tile's edge; a change re-bakes only the tiles it touches. Chosen with
    /// engine_bench's BM_NavTileSize: paths cost less the fewer tile edges they cross and a bake is shared
    /// out over the tiles; 13.4 m tiles walk a 40 m level at about 1.2 times one tile's cost (6.4 m: 1.35),
    /// bake it as fast as smaller ones and re-bake a moved rock's tiles in a seventh of a whole bake.
    int tileSize = 134;
    bool operator==(const NavMeshBuildSettings&) const = default;
};

/// What the last bake did: every tile (a scene load, new settings, ground beyond the baked area) or only
/// the tiles that the surfaces and obstacles changed since touch, where they were and where they are.
struct NavMeshBakeReport {
    bool full = false;
    int tilesBuilt = 0;
    int tileCount = 0;
};

/// Whether a path reaches its destination.
enum class NavMeshPathStatus { Complete, Partial, Invalid };

/// The walkable area of the loaded scenes: baked from the colliders under every active NavMeshSurface, with
/// every active NavMeshObstacle cut out (widened by the agent radius), in tiles. The whole of it bakes
/// at the start of the first frame after a scene load; after that, a surface or obstacle switched on or off,
/// resized or moved (followed by MarkDirty) re-bakes only the tiles it touched and touches, at the start of
/// the next frame or at once when an agent needs the mesh.
class NavMesh {
  public:
    static inline NavMeshBuildSettings settings;

    /// Bakes every tile now from the loaded scenes. False when there is no surface, and with an error line
    /// when the surfaces hold nothing walkable.
    static bool Bake();
    /// Re-bakes the tiles of what changed since the last bake (all of them when there is no mesh yet).
    static bool Rebake();
    /// Re-bakes if a surface or obstacle changed since the last bake; true when a mesh is there.
    static bool EnsureBaked();
    /// A surface or obstacle changed (or an obstacle's object moved): re-bake before the mesh is next used.
    static void MarkDirty();
    static bool dirty();
    static bool isBaked();
    /// Drops the mesh and restores the default settings (shutdown, tests).
    static void Clear();

    /// The point on the mesh nearest to `position` within `maxDistance` (horizontally and vertically).
    static bool SamplePosition(Vec3 position, float maxDistance, Vec3& hit);
    /// Corners of the shortest path, first the start on the mesh; Partial ends as near as the mesh allows.
    static NavMeshPathStatus CalculatePath(Vec3 from, Vec3 to, std::vector<Vec3>& corners);
    /// Height of the mesh under `position`, if it is over the mesh near that height.
    static bool HeightAt(Vec3 position, float& height);
    static std::size_t polygonCount();
    static NavMeshBakeReport lastBake();
    /// The baked Detour mesh (null when none), for tools and benchmarks that query it directly.
    static const dtNavMesh* detourMesh();
};

}  // namespace engine
