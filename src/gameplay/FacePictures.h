#pragma once
#include <memory>

#include "core/FaceFiles.h"
#include "engine/gfx/Texture2D.h"

namespace game {

/// The picture of `face` that the avatar capture wrote to the persistent data path, decoded into a fresh
/// texture. Until the player has captured a face, and when the file cannot be decoded (logged), the packed
/// default face of that reaction stands in.
std::shared_ptr<engine::Texture2D> LoadFacePicture(Face face);

}  // namespace game
