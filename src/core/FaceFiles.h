#pragma once
#include <array>
#include <string>
#include <string_view>

#include "engine/prefs/Paths.h"

namespace game {

/// The player's three faces, in the order the booth captures them; the character shows them as it reacts.
enum class Face { Neutral = 0, Open_Mouth = 1, Angry = 2 };
inline constexpr std::array<Face, 3> kFaces{Face::Neutral, Face::Open_Mouth, Face::Angry};

/// "Neutral", "Open_Mouth", "Angry": the name of the face's files (and the booth's label, "_" read as " ").
constexpr const char* FaceName(Face face) {
    switch (face) {
        case Face::Neutral:
            return "Neutral";
        case Face::Open_Mouth:
            return "Open_Mouth";
        case Face::Angry:
            return "Angry";
    }
    return "Neutral";
}

/// Where the booth writes the face called `name` and the character reads it: persistent data path + "/" +
/// `name` + ".png".
inline std::string FaceFilePath(std::string_view name) {
    return engine::Paths::persistentDataPath().string() + "/" + std::string(name) + ".png";
}
inline std::string FaceFilePath(Face face) {
    return FaceFilePath(FaceName(face));
}

/// The packed face that stands in until the player has captured one: "Sprites/Faces/" + its name.
inline std::string DefaultFaceResource(Face face) {
    return std::string("Sprites/Faces/") + FaceName(face);
}

}  // namespace game
