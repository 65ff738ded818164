#pragma once
#include <cstddef>

namespace engine {

class Transform;

/// Merges the unchanging parts of a built tree (a scene's scenery) into one mesh per material, so that a
/// garden of a hundred pieces costs a few draws. Call it once the tree is built:
///     BuildHills(scenery); BuildFences(scenery);
///     StaticBatching::Combine(scenery);
/// A renderer is merged when it is enabled and active, its material is opaque, and neither its object nor
/// any object between it and `root` holds anything but renderers: a component of any other kind (a sway,
/// a spin, a collider, a behaviour) may move or change it, so such parts are left as they are. Merged
/// renderers stay in the tree, disabled; the batches are children of `root` named "StaticBatch", and move
/// with it. Parts that are merged must not be moved, hidden or repainted afterwards.
class StaticBatching {
  public:
    /// Returns how many renderers were merged.
    static std::size_t Combine(Transform& root);
};

}  // namespace engine
