/*
 * Loads the picture for one facial reaction: the captured file if it exists and decodes, otherwise
 * the packed default. Every failure ends in the same fallback, so the result is null only when the
 * packed picture is missing too.
 */
#include "gameplay/FacePictures.h"

#include <set>
#include <span>

#include "engine/log/Log.h"
#include "engine/prefs/FileIO.h"

namespace game {

namespace {
std::shared_ptr<engine::Texture2D> DefaultFace(Face face) {
    const std::string resource = DefaultFaceResource(face);
    auto texture = engine::Texture2D::Load(resource);
    static std::set<Face> reported;  // once per picture, not at every reaction
    if (!texture && reported.insert(face).second)
        engine::Log::Error("The packed default face '{}' is missing", resource);
    return texture;
}
}  // namespace

std::shared_ptr<engine::Texture2D> LoadFacePicture(Face face) {
    const std::string path = FaceFilePath(face);
    if (!engine::FileExists(path)) return DefaultFace(face);
    auto bytes = engine::ReadFile(path);
    auto texture = std::make_shared<engine::Texture2D>(800, 800);
    // A failed read leaves data null; the condition below tests bytes first, so size() is not
    // called on an empty result.
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes ? bytes->data() : nullptr);
    if (!bytes || !texture->LoadImage(std::span(data, bytes->size()))) {
        engine::Log::Error("The face picture '{}' cannot be read; the default face is shown instead", path);
        return DefaultFace(face);
    }
    return texture;
}

}  // namespace game
