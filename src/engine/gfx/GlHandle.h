#pragma once

namespace engine {

/// A GL object name and the context it was made in; a name from a context that is gone is dead
/// and must neither be used nor deleted.
struct GlHandle {
    unsigned id = 0;
    unsigned generation = 0;
};

}  // namespace engine
