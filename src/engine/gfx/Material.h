#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/gfx/Color.h"
#include "engine/object/Math.h"

namespace engine {

class Shader;
class Texture;

/// How a surface looks: a shader, a main texture and named colour and float properties ("_Color" is
/// the main colour, white unless set).
class Material {
  public:
    /// Null shader: "Toon/Lit".
    explicit Material(std::shared_ptr<Shader> shader = nullptr);
    /// A material with the shader of that name ("Toon/Lit" when the name is unknown, with an error line).
    static std::shared_ptr<Material> Create(std::string_view shaderName = "Toon/Lit");
    /// A copy that can change on its own.
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

    /// Never null.
    std::shared_ptr<Shader> shader;
    std::shared_ptr<Texture> mainTexture;  // null: plain white
    /// Texture coordinates are scaled, then offset.
    Vec2 mainTextureScale{1, 1};
    Vec2 mainTextureOffset{0, 0};
    std::string name;

    /// Sets a named colour, making the property if it is new.
    void SetColor(std::string_view property, Color value);
    /// The colour property, or black when it was never set ("_Color" reads white).
    Color GetColor(std::string_view property) const;
    bool HasColor(std::string_view property) const;
    Color color() const { return GetColor("_Color"); }
    void SetColor(Color value) { SetColor("_Color", value); }

    /// Named numbers; an unset one reads 0.
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;

  private:
    std::vector<std::pair<std::string, Color>> colors_{{"_Color", Color::white()}};
    std::vector<std::pair<std::string, float>> floats_;
};

}  // namespace engine
