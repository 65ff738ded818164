/*
 * Reads the JSON that lies beside a picture and hands its members out as engine types.
 * ReadSpriteGeometry parses the text and notes the file's name in the result, and the accessors go
 * through Required, which uses that name in its error. A missing member therefore shows only when
 * it is asked for, not on reading.
 */
#include "content/SpriteGeometry.h"

#include "engine/scene/Resources.h"

namespace content {

namespace {
template <class T>
const T& Required(const std::optional<T>& member, const char* name, const std::string& document) {
    if (!member) throw game::DocumentError(document, std::string("member '") + name + "' is missing");
    return *member;
}

engine::Vec2 ToVec2(const PixelPoint& point) {
    return {point.X, point.Y};
}
}  // namespace

engine::Vec2 SpriteGeometry::size() const {
    return ToVec2(Required(Size, "Size", document));
}

engine::Vec4 SpriteGeometry::border() const {
    const SliceBorder& b = Required(Border, "Border", document);
    return {b.Left, b.Bottom, b.Right, b.Top};
}

engine::Vec2 SpriteGeometry::hub() const {
    return ToVec2(Required(Hub, "Hub", document));
}

float SpriteGeometry::dialScale() const {
    return Required(DialScale, "DialScale", document);
}

engine::Color SpriteGeometry::shade() const {
    const ColourValue& c = Required(Shade, "Shade", document);
    return {c.R, c.G, c.B, c.A};
}

SpriteGeometry ReadSpriteGeometry(std::string_view sprite) {
    // The name with its extension serves the error messages; LoadText gets the bare sprite path.
    const std::string document = std::string(sprite) + ".json";
    const auto text = engine::Resources::LoadText(sprite);
    if (!text) throw game::DocumentError(document, "missing from the game's assets");
    SpriteGeometry geometry = game::ParseDocument<SpriteGeometry>(text->text, document);
    // Must follow the parsing, which returns a new object whose `document` is not among the fields
    // read.
    geometry.document = document;
    return geometry;
}

}  // namespace content
