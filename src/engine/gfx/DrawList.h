#pragma once
#include <cstdint>
#include <vector>

#include "engine/object/Math.h"

namespace engine {

class Mesh;
class Material;

/// One mesh to draw this frame with its material and world matrix.
struct DrawItem {
    Mesh* mesh = nullptr;
    Material* material = nullptr;
    Mat4 model{1.0f};
    float distance = 0.0f;  // from the camera, along its forward
    std::uint64_t sortKey = 0;
};

/// What one camera draws in a frame: opaque items from near to far in bands of doubling depth (1, 2, 4, 8 m
/// ...), grouped by shader and material within a band, then alpha-blended ones from far to near. Pointers are
/// valid only for the frame it was built in.
struct DrawList {
    std::vector<DrawItem> opaque;
    std::vector<DrawItem> transparent;
    int culled = 0;
    void Clear() {
        opaque.clear();
        transparent.clear();
        culled = 0;
    }
};

}  // namespace engine
