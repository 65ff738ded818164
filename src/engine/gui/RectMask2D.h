#pragma once
#include "engine/object/Component.h"

namespace engine {

/// Clips what is drawn below it to its rectangle (on screen, the box around it), and touches outside that
/// rectangle miss what lies below it. Scroll views put one on their viewport.
class RectMask2D : public Component {};

}  // namespace engine
