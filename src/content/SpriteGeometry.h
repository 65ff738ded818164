#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "core/DocumentReader.h"
#include "engine/gfx/Color.h"
#include "engine/object/Math.h"

namespace content {

/// A position or a size in a picture's pixels, from its lower left corner.
struct PixelPoint {
    float X = 0, Y = 0;
};

/// How many pixels of each side of a sliced picture keep their size; the rest stretches.
struct SliceBorder {
    float Left = 0, Bottom = 0, Right = 0, Top = 0;
};

/// A colour with its opacity, each from 0 to 1.
struct ColourValue {
    float R = 0, G = 0, B = 0, A = 1;
};

/// What the sprite tools write beside a picture ("Sprites/HUD/MeterDial.json" beside its ".png"), so that the
/// screens read the picture's numbers instead of copying them. Each accessor throws game::DocumentError
/// naming the file when the file lacks that member.
struct SpriteGeometry {
    std::optional<PixelPoint> Size;
    std::optional<SliceBorder> Border;
    std::optional<PixelPoint> Hub;     // the point a needle turns about
    std::optional<float> DialScale;    // a needle's size on its dial, in units of the dial's scale
    std::optional<ColourValue> Shade;  // what a guide paints around its outline

    std::string document;  // the file's name, for errors; not one of its members

    engine::Vec2 size() const;
    /// (left, bottom, right, top), as engine::Sprite::SetBorder takes it.
    engine::Vec4 border() const;
    engine::Vec2 hub() const;
    float dialScale() const;
    engine::Color shade() const;
};

DOCUMENT_FIELDS(PixelPoint, X, Y)
DOCUMENT_FIELDS(SliceBorder, Left, Bottom, Right, Top)
DOCUMENT_FIELDS(ColourValue, R, G, B, A)
DOCUMENT_FIELDS(SpriteGeometry, Size, Border, Hub, DialScale, Shade)

/// The geometry beside the picture `sprite` ("Sprites/Menu/Card"). Throws game::DocumentError naming the file
/// when it is missing, is not JSON, or holds a member of the wrong type.
SpriteGeometry ReadSpriteGeometry(std::string_view sprite);

}  // namespace content
