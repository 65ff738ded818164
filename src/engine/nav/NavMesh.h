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
};

/// Whether a path reaches its destination.
enum class NavMeshPathStatus { Complete, Partial, Invalid };

/// The walkable area of the loaded scenes: baked from the colliders under every active NavMeshSurface, with
/// every active NavMeshObstacle cut out (widened by the agent radius). It bakes again at the start of the
/// first frame after a surface or obstacle is switched on or off (so the first frame after a scene load), or
/// at once when Bake() is called or an agent needs it.
class NavMesh {
  public:
    static inline NavMeshBuildSettings settings;

    /// Bakes now from the loaded scenes. False when there is no surface, and with an error line when the
    /// surfaces hold nothing walkable.
    static bool Bake();
    /// Bakes if a surface or obstacle changed since the last bake; true when a mesh is there.
    static bool EnsureBaked();
    /// A surface or obstacle changed: bake again before the mesh is next used.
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
    /// The baked Detour mesh (null when none), for tools and benchmarks that query it directly.
    static const dtNavMesh* detourMesh();
};

}  // namespace engine
