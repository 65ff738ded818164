#pragma once

namespace engine {
class Transform;
}

// Effects shown on the character while an ability lasts; built in the character root's local space.
namespace content {

/// An ice block with crystals around the character (the freeze).
void BuildFreezeEffect(engine::Transform& parent);

/// A spinning swirl in front of the face that draws food into the mouth (the magnet).
void BuildWhirlwindEffect(engine::Transform& parent);

}  // namespace content
