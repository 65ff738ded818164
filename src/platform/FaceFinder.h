#pragma once
#include <optional>
#include <string>

#include "engine/gfx/Color.h"
#include "engine/gfx/Texture2D.h"

namespace platform {

/// Finds faces in a picture with the face detector of the machine's computer-vision library, when the game
/// was built with it.
class FaceFinder {
  public:
    /// Whether this build can find faces at all (the auto-frame button exists only then).
    static bool Available();
    /// The largest face in `picture`, in its pixels (x from the left, y from the bottom row); nullopt when
    /// there is none, or with `error` set when the detector cannot run.
    static std::optional<engine::Rect> LargestFace(const engine::Texture2D& picture, std::string& error);
};

}  // namespace platform
