#pragma once
#include <memory>
#include <string>

namespace engine {
class Texture2D;
}

namespace app {

/// The game's window icon, drawn from shapes: a grumpy round face.
std::shared_ptr<engine::Texture2D> MakeGameIcon(int size = 64);
/// The same icon as a scalable SVG document, for desktop icon themes.
std::string GameIconSvg();

}  // namespace app
