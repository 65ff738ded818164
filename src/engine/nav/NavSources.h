#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// An area seen from above, in x and z.
struct NavRect {
    float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
    bool Overlaps(const NavRect& o) const {
        return minX < o.maxX && o.minX < maxX && minZ < o.maxZ && o.minZ < maxZ;
    }
    NavRect Grown(float by) const { return {minX - by, minZ - by, maxX + by, maxZ + by}; }
};

/// Triangles of the walkable ground, in world space.
struct NavGeometry {
    std::vector<float> verts;  // x, y, z
    std::vector<int> tris;
    int count() const { return static_cast<int>(verts.size() / 3); }
};

/// An obstacle's convex outline (x, 0, z triples, counter-clockwise, as Recast wants it) and height range.
struct NavFootprint {
    std::vector<float> verts;
    float hmin = 0, hmax = 0;
    NavRect rect;
};

/// One surface or obstacle as it was baked: where it lies, and a hash of its shape and place to see whether
/// it changed since.
struct NavSourceRecord {
    std::uint64_t id = 0;
    NavRect rect;
    bool hasRect = false;  // a surface with no colliders covers nothing
    std::size_t hash = 0;
};

/// Everything a bake reads from the loaded scenes: the ground under the enabled surfaces, the enabled
/// obstacles, and a record of each, ordered by instance id.
struct NavSources {
    NavGeometry ground;
    std::vector<NavFootprint> holes;
    std::vector<NavSourceRecord> records;
    int surfaces = 0;

    static NavSources Gather();
    /// Bounds of the ground in x, y and z; false when there is none.
    bool Bounds(float bmin[3], float bmax[3]) const;
};

}  // namespace engine
