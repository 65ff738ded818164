#pragma once
#include "avatar/ScreenShotCapture.h"
#include "engine/object/Transform.h"

namespace content {

/// The stage the capture screen shows after the third face: the Grumpel Mate posed in its own light, high
/// above the play field where no other camera looks, and the camera of the screenshot. Hidden until then.
game::ScreenShotCapture& BuildScreenShotStage(engine::Transform& parent);

}  // namespace content
