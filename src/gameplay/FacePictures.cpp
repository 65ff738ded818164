/*
 * Loads a face picture from the persistent data path and turns to DefaultFace when the file is
 * absent, unreadable or not decodable. The result is null only when the packed texture is missing
 * as well.
 */
#include "gameplay/FacePictures.h"

#include <set>
#include <span>

#include "engine/log/Log.h"
#include "engine/prefs/FileIO.h"
#include "engine/prefs/Paths.h"

namespace game {

namespace {
std::shared_ptr<engine::Texture2D> DefaultFace(const std::string& fileName) {
    // "/Open_Mouth.png" -> "Sprites/Faces/Open_Mouth"
    std::string stem = fileName.substr(fileName.find_first_not_of('/'));
    stem = stem.substr(0, stem.rfind('.'));
    auto texture = engine::Texture2D::Load("Sprites/Faces/" + stem);
    static std::set<std::string> reported;  // once per picture, not at every reaction
    if (!texture && reported.insert(stem).second)
        engine::Log::Error("The packed default face 'Sprites/Faces/{}' is missing", stem);
    return texture;
}
}  // namespace

std::shared_ptr<engine::Texture2D> LoadFacePicture(const std::string& fileName) {
    // The slash that fileName begins with is the separator here.
    const std::string path = engine::Paths::persistentDataPath().string() + fileName;
    if (!engine::FileExists(path)) return DefaultFace(fileName);
    auto bytes = engine::ReadFile(path);
    auto texture = std::make_shared<engine::Texture2D>(800, 800);
    // The pointer is null after a failed read; the test below then stops at bytes and does not ask
    // for its size.
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes ? bytes->data() : nullptr);
    if (!bytes || !texture->LoadImage(std::span(data, bytes->size()))) {
        engine::Log::Error("The face picture '{}' cannot be read; the default face is shown instead", path);
        return DefaultFace(fileName);
    }
    return texture;
}

}  // namespace game
