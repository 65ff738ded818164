#pragma once
#include <memory>
#include <string>

#include "engine/gfx/Texture2D.h"

namespace game {

/// The face picture `fileName` ("/Neutral.png", "/Open_Mouth.png" or "/Angry.png") that the avatar capture
/// wrote to the persistent data path, decoded into a fresh texture. Until the player has captured a face,
/// and when the file cannot be decoded (logged), the packed default face of that reaction stands in.
std::shared_ptr<engine::Texture2D> LoadFacePicture(const std::string& fileName);

}  // namespace game
